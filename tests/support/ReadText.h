#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The whole file as it is on disk; empty when it is missing.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
