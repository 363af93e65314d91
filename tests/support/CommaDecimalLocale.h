#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

// Makes the C library read and write numbers with a decimal comma while it
// lives, as a German desktop does. The machine's de_DE.UTF-8 is taken when
// it has one; otherwise it is compiled with localedef (libc-bin) from the
// `locales` package's sources into a temporary folder that LOCPATH names.
// Active() is false, and Why() says why, when neither can be had.
class CommaDecimalLocale {
public:
    CommaDecimalLocale() {
        const char* current = std::setlocale(LC_ALL, nullptr);
        saved_ = current != nullptr ? current : "C";
        if (Take()) {
            return;
        }
        const std::string sources = "/usr/share/i18n/locales/de_DE";
        if (!std::filesystem::exists(sources)) {
            why_ = "no comma-decimal locale, and no " + sources +
                   " to make one from (Debian: locales)";
            return;
        }
        const std::string made = (folder_.Path() / "de_DE.UTF-8").string();
        const std::string command = "localedef -c -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1";
        [[maybe_unused]] const int ignored = std::system(command.c_str());
        if (!std::filesystem::exists(std::filesystem::path(made) / "LC_NUMERIC")) {
            why_ = "localedef could not make de_DE.UTF-8";
            return;
        }
        const char* old = std::getenv("LOCPATH");
        hadLocpath_ = old != nullptr;
        oldLocpath_ = old != nullptr ? old : "";
        setenv("LOCPATH", folder_.Path().c_str(), 1);
        if (!Take()) {
            why_ = "the made de_DE.UTF-8 has no decimal comma";
        }
    }
    ~CommaDecimalLocale() {
        std::setlocale(LC_ALL, saved_.c_str());
        if (hadLocpath_) {
            setenv("LOCPATH", oldLocpath_.c_str(), 1);
        } else {
            unsetenv("LOCPATH");
        }
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool Active() const { return active_; }
    const std::string& Why() const { return why_; }

private:
    bool Take() {
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr &&
                  std::string(std::localeconv()->decimal_point) == ",";
        if (!active_) {
            std::setlocale(LC_ALL, saved_.c_str());
        }
        return active_;
    }

    TempDir folder_;
    std::string saved_;
    bool hadLocpath_ = false;
    std::string oldLocpath_;
    bool active_ = false;
    std::string why_;
};
