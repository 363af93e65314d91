/*
 * Puts the escaped installation folder in place of each placeholder in the built-in record text.
 */
#include "packaging/InstallRecordTemplate.h"

#include <string_view>

#include "packaging/InstallRecordTemplateText.h"

namespace packaging {

namespace {

constexpr std::string_view Placeholder = "@InstallPath@";

std::string Quoted(const std::string& text) {
    std::string quoted;
    for (const char c : text) {
        // C:\Touch becomes C:\\Touch.
        if (c == '\\' || c == '"') {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
    }
    return quoted;
}

}  // namespace

std::string InstallRecordText(const std::string& installPath) {
    std::string text(InstallRecordTemplateText);
    const std::string path = Quoted(installPath);
    // The search resumes behind the inserted path, so a path that itself contains the placeholder
    // is not expanded again.
    for (std::size_t at = text.find(Placeholder); at != std::string::npos;
         at = text.find(Placeholder, at + path.size())) {
        text.replace(at, Placeholder.size(), path);
    }
    return text;
}

}  // namespace packaging
