/*
 * Holds the documentation's example and the demo script to the record text that the install step's
 * template produces. Both sides are parsed as registry files and compared value by value, so
 * layout and comments may differ while names, types and data may not. InstallPath is the
 * exception, as it depends on where the files are, and is compared with a folder given by the
 * test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "packaging/InstallRecordTemplate.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

namespace {

using namespace platform::registry;
namespace fs = std::filesystem;

const std::string Key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin";
constexpr const char* Names[] = {"VenderName",  "VenderStyle", "InstallPath",
                                 "WindowsPath", "SystemPath",  "HardwareID"};

// Reports a parse error without ending the test, so callers must check the optional before they
// dereference it.
std::optional<RegistryFile> Parsed(const std::string& text) {
    std::string error;
    std::optional<RegistryFile> file = RegistryFile::Parse(text, &error);
    EXPECT_TRUE(file.has_value()) << error << "\n" << text;
    return file;
}

// Every place that writes the record down by hand or by script says what the
// install step writes.
void ExpectSameRecord(const RegistryFile& shipped, const RegistryFile& other,
                      const std::string& installPath) {
    for (const char* name : Names) {
        SCOPED_TRACE(name);
        const RegistryValue* a = shipped.FindValue(Key, name);
        const RegistryValue* b = other.FindValue(Key, name);
        // These ASSERTs leave only this function; the calling test goes on, already marked as
        // failed.
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Type, REG_SZ);
        if (std::string(name) == "InstallPath") {
            const std::string text(b->Data.begin(), b->Data.end());
            // Cuts the data at its first NUL to compare the bare path. The other values are
            // compared whole, terminator included.
            EXPECT_EQ(text.substr(0, text.find('\0')), installPath);
        } else {
            EXPECT_EQ(std::string(a->Data.begin(), a->Data.end()),
                      std::string(b->Data.begin(), b->Data.end()));
        }
    }
}

TEST(ShippedRecord, TheDocumentedExampleIsTheShippedRecord) {
    const std::string doc = ReadText(TOUCHSCREEN_SOURCE_DIR "/docs/installation-record.md");
    const std::size_t start = doc.find("```\nWindows Registry Editor Version 5.00");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = doc.find("```", start + 3);
    ASSERT_NE(end, std::string::npos);
    // Skips the opening fence and its newline, four characters, and stops before the closing one:
    // with start 100 and end 500 it takes 396 characters from 104 on.
    const auto example = Parsed(doc.substr(start + 4, end - start - 4));
    const auto shipped = Parsed(packaging::InstallRecordText("/usr/share/touchscreen"));
    ASSERT_TRUE(example && shipped);
    ExpectSameRecord(*shipped, *example, "/usr/share/touchscreen");
}

// Without a display the demo stops before the control panel, with the record
// already in its own folder.
TEST(ShippedRecord, TheDemoWritesTheShippedRecord) {
    TempDir dir;
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TOUCHSCREEN_DEMO_DIR='" +
        dir.Path().string() +
        "' TOUCHSCREEN_DEMO_BUILD='" TOUCHSCREEN_BUILD_DIR "' '" TOUCHSCREEN_SOURCE_DIR
        "/scripts/demo.sh' >'" +
        dir.File("demo.log") + "' 2>&1";
    // A failing exit status is expected here, so the message in the log is what tells the intended
    // stop from some other failure.
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_NE(ReadText(dir.File("demo.log")).find("There is no display here"), std::string::npos)
        << ReadText(dir.File("demo.log"));
    const auto demo = Parsed(ReadText(dir.File("machine.reg")));
    // The folder given here does not matter, since ExpectSameRecord takes InstallPath from its
    // last argument and not from the shipped record.
    const auto shipped = Parsed(packaging::InstallRecordText("unused"));
    ASSERT_TRUE(demo && shipped);
    ExpectSameRecord(*shipped, *demo, dir.File("data"));
}

TEST(ShippedRecord, TheFolderIsWrittenAsTheFileFormatWantsIt) {
    // Quotes and backslashes are special inside a quoted registry string, so the template has to
    // escape them for the parser to give back the same folder.
    const auto file = Parsed(packaging::InstallRecordText("/opt/a \"b\"\\c"));
    ASSERT_TRUE(file);
    const RegistryValue* path = file->FindValue(Key, "InstallPath");
    ASSERT_NE(path, nullptr);
    const std::string text(path->Data.begin(), path->Data.end());
    EXPECT_EQ(text.substr(0, text.find('\0')), "/opt/a \"b\"\\c");
}

}  // namespace
