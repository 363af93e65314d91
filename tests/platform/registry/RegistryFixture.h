/*
 * Gives the registry tests a Registry over two files in a temporary folder, and short ways to open
 * keys, store values and read them back. Tests put text into the files with WriteText and look at
 * them directly, so they can check what the registry stored and also play another program that
 * changes the files.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

namespace registry_test {

using namespace platform::registry;

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A registry whose machine file lives in a fresh folder.
class RegistryTest : public ::testing::Test {
protected:
    RegistryTest()
        : registry_(RegistryLocations{dir_.File("machine.reg"), dir_.File("user.reg")}) {}

    std::string MachineFile() const { return dir_.File("machine.reg"); }

    // Creates the key if it is missing, so it may write to the machine file. A failure marks the
    // test as failed but does not end it.
    HKEY Open(const std::string& path) {
        HKEY key = 0;
        EXPECT_EQ(registry_.RegCreateKey(HKEY_LOCAL_MACHINE, path, key), ERROR_SUCCESS) << path;
        return key;
    }

    long Set(HKEY key, const std::string& name, std::uint32_t type,
             const std::vector<std::uint8_t>& data) {
        return registry_.RegSetValueEx(key, name, type, data.data(),
                                       static_cast<std::uint32_t>(data.size()));
    }

    // The value's type and bytes, or the error code with no bytes.
    struct Read {
        long Result;
        std::uint32_t Type;
        std::vector<std::uint8_t> Data;
    };
    Read Get(HKEY key, const std::string& name) {
        Read read{0, 0, {}};
        std::uint32_t size = 0;
        // The first call has no buffer and asks for the size alone; the second fetches the bytes
        // into a buffer of that size.
        read.Result = registry_.RegQueryValueEx(key, name, &read.Type, nullptr, &size);
        if (read.Result != ERROR_SUCCESS) {
            return read;
        }
        read.Data.resize(size);
        read.Result = registry_.RegQueryValueEx(key, name, &read.Type, read.Data.data(), &size);
        return read;
    }

    // Must stand before registry_: members are built in this order, and the registry's locations
    // come from this folder.
    TempDir dir_;
    Registry registry_;
};

}  // namespace registry_test
