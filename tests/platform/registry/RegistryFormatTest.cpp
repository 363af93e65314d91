/*
 * Checks how values are spelled in a registry file and which spellings are accepted. A table of
 * cases stores each value through the Registry, compares the whole machine file with the expected
 * text, and reads the value back through a second Registry. The remaining tests work on
 * RegistryFile in memory: wrapping of long hex values, files written by hand, blank input, and
 * texts that must be refused.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>

#include "RegistryFixture.h"
#include "platform/registry/RegistryFile.h"

namespace registry_test {
namespace {

// One value and the line it must become. Line carries no line end, and an empty Name stands for
// the key's default value, written as @.
struct FormatCase {
    const char* What;
    const char* Name;
    std::uint32_t Type;
    std::vector<std::uint8_t> Data;
    const char* Line;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.What;
}

class RegistryFormat : public RegistryTest, public ::testing::WithParamInterface<FormatCase> {};

// Each value is written as the line regedit would write, and reads back to
// exactly the bytes that were stored.
TEST_P(RegistryFormat, WritesTheLineAndReadsBackTheBytes) {
    const FormatCase& c = GetParam();
    const HKEY key = Open("SOFTWARE\\Morvane");
    ASSERT_EQ(Set(key, c.Name, c.Type, c.Data), ERROR_SUCCESS);

    // The whole file is compared, so the parent key SOFTWARE, which was created on the way, and
    // the blank line after each key are checked too.
    EXPECT_EQ(ReadText(MachineFile()),
              "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane]\n" +
                  std::string(c.Line) + "\n\n");

    // A second registry object reads the file afresh.
    Registry other(registry_.Locations());
    HKEY again = 0;
    ASSERT_EQ(other.RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvane", again), ERROR_SUCCESS);
    std::uint32_t type = 0;
    // The buffer is eight bytes larger than the value and filled with 0xEE. If the returned size
    // were too large, filler bytes would stay in the data and the comparison would fail.
    std::vector<std::uint8_t> data(c.Data.size() + 8, 0xEE);
    // Goes in as the room in the buffer and comes out as the number of bytes stored.
    auto size = static_cast<std::uint32_t>(data.size());
    ASSERT_EQ(other.RegQueryValueEx(again, c.Name, &type, data.data(), &size), ERROR_SUCCESS);
    data.resize(size);
    EXPECT_EQ(type, c.Type);
    EXPECT_EQ(data, c.Data);
}

// Text values are stored with their closing NUL. The quoted form leaves it out and reading adds it
// again.
std::vector<std::uint8_t> WithNul(const std::string& text) {
    std::vector<std::uint8_t> data = Bytes(text);
    data.push_back(0);
    return data;
}

// The cases mark where the readable forms end. Text is quoted if it is UTF-8, closes with its one
// NUL and has no line break; otherwise its bytes go out as hex(1), so "500" without a NUL becomes
// 35,30,30. A REG_DWORD needs exactly four bytes for the dword form, and two bytes become
// hex(4):01,02. Types without a form of their own are written as hex with the type number.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryFormat,
    ::testing::Values(
        FormatCase{"text", "VenderName", REG_SZ, WithNul("Morvane"), R"("VenderName"="Morvane")"},
        FormatCase{"escapes", "Say \"hi\"", REG_SZ, WithNul("C:\\dir \"x\""),
                   R"("Say \"hi\""="C:\\dir \"x\"")"},
        FormatCase{"spaces and UTF-8", "Name", REG_SZ, WithNul(" Gr\xC3\xBC\xC3\x9F "),
                   "\"Name\"=\" Gr\xC3\xBC\xC3\x9F \""},
        FormatCase{"empty text", "Empty", REG_SZ, WithNul(""), R"("Empty"="")"},
        FormatCase{"default value", "", REG_SZ, WithNul("x"), R"(@="x")"},
        FormatCase{"dword", "Speed", REG_DWORD, {0xf4, 0x01, 0, 0}, R"("Speed"=dword:000001f4)"},
        FormatCase{"dword all bits",
                   "All",
                   REG_DWORD,
                   {0xff, 0xff, 0xff, 0xff},
                   R"("All"=dword:ffffffff)"},
        FormatCase{"short dword", "Odd", REG_DWORD, {1, 2}, R"("Odd"=hex(4):01,02)"},
        FormatCase{"expandable text",
                   "Path",
                   REG_EXPAND_SZ,
                   {'%', 0, 'A', 0, '%', 0, 0, 0},
                   R"("Path"=hex(2):25,00,41,00,25,00,00,00)"},
        FormatCase{"binary", "Blob", REG_BINARY, {0x00, 0xab, 0x10}, R"("Blob"=hex:00,ab,10)"},
        FormatCase{"empty binary", "None", REG_BINARY, {}, R"("None"=hex:)"},
        FormatCase{"text without NUL", "Bare", REG_SZ, Bytes("500"), R"("Bare"=hex(1):35,30,30)"},
        FormatCase{
            "text with inner NUL", "Two", REG_SZ, {'a', 0, 'b', 0}, R"("Two"=hex(1):61,00,62,00)"},
        FormatCase{"text with line break", "Lines", REG_SZ, WithNul("a\nb"),
                   R"("Lines"=hex(1):61,0a,62,00)"},
        FormatCase{"text not UTF-8", "Latin", REG_SZ, WithNul("\xE9"), R"("Latin"=hex(1):e9,00)"},
        FormatCase{"other type", "Multi", 7, {'a', 0, 0}, R"("Multi"=hex(7):61,00,00)"}),
    [](const auto& test) {
        std::string name;
        for (const char c : std::string(test.param.What)) {
            // Test names may not hold blanks or hyphens, so "spaces and UTF-8" becomes
            // spaces_and_UTF_8. The names must still differ after this. The cast matters because
            // isalnum is undefined for negative values.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(RegistryFileParse, LongHexWrapsUnder80ColumnsAndReadsBack) {
    std::vector<std::uint8_t> data(200);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Multiplying by 7 and keeping the low eight bits gives 200 different bytes (index 37
        // gives 259 - 256 = 3), so a byte lost or swapped at a line break shows.
        data[i] = static_cast<std::uint8_t>(i * 7);
    }
    RegistryFile file;
    file.CreateKey("HKEY_LOCAL_MACHINE\\A");
    file.SetValue("HKEY_LOCAL_MACHINE\\A", "Blob", RegistryValue{REG_BINARY, data});
    const std::string text = file.Serialise();

    std::istringstream lines(text);
    std::string line;
    int continued = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 80u) << line;
        continued += !line.empty() && line.back() == '\\';
    }
    // 200 bytes take about 600 characters, which needs at least eight lines of 80 and so seven
    // continuations. The looser bound leaves the exact place of the breaks open.
    EXPECT_GT(continued, 5);

    const std::optional<RegistryFile> parsed = RegistryFile::Parse(text);
    ASSERT_TRUE(parsed);
    const RegistryValue* value = parsed->FindValue("HKEY_LOCAL_MACHINE\\A", "Blob");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Data, data);
    // Writing the parsed text again must also keep the breaks where they were.
    EXPECT_EQ(parsed->Serialise(), text);
}

// What people and regedit put into such files, apart from what we write.
TEST(RegistryFileParse, ReadsHandWrittenFiles) {
    const std::string text =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; written by hand\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane]\r\n"
        "\"Path\"=hex(2):25,00,41,00,\\\r\n"
        "  25,00,00,00\r\n"
        "\"Short\"=dword:1f4\r\n"
        "\"Spaced\" = \"a b\"  \r\n"
        "\"Upper\"=hex:AB,Cd\r\n";
    std::string error;
    const std::optional<RegistryFile> file = RegistryFile::Parse(text, &error);
    ASSERT_TRUE(file) << error;
    const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane";
    // The wrapped Path joins to eight bytes. The short dword 1f4 is filled up to four bytes, f4 01
    // 00 00, and the quoted text gets its NUL. Blanks around the equals sign and after the value
    // do not count.
    const std::vector<std::pair<const char*, RegistryValue>> expected = {
        {"Path", {REG_EXPAND_SZ, {0x25, 0, 0x41, 0, 0x25, 0, 0, 0}}},
        {"Short", {REG_DWORD, {0xf4, 0x01, 0, 0}}},
        {"Spaced", {REG_SZ, {'a', ' ', 'b', 0}}},
        {"Upper", {REG_BINARY, {0xab, 0xcd}}},
    };
    for (const auto& [name, value] : expected) {
        const RegistryValue* found = file->FindValue(key, name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(*found, value) << name;
    }
}

// Text with nothing but blanks needs no header line. As soon as there is other content, the header
// is required, as the next test shows.
TEST(RegistryFileParse, EmptyOrBlankTextIsAnEmptyRegistry) {
    for (const char* text : {"", "\n\n", "  \r\n"}) {
        const std::optional<RegistryFile> file = RegistryFile::Parse(text);
        ASSERT_TRUE(file) << text;
        EXPECT_FALSE(file->HasKey("HKEY_LOCAL_MACHINE\\SOFTWARE"));
    }
}

TEST(RegistryFileParse, RefusesWhatItCannotRead) {
    const std::string header = "Windows Registry Editor Version 5.00\n\n";
    const std::string key = "[HKEY_LOCAL_MACHINE\\A]\n";
    // Header and key are sound in themselves, so nearly every case comes down to one bad spot.
    // Removal entries, which regedit would carry out, are refused instead of being passed over.
    // The long dword has nine digits where eight fill 32 bits, and the missing continuation ends
    // the text right after a backslash.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no header", key + "\"a\"=\"b\"\n"},
        {"older format", "REGEDIT4\n\n" + key},
        {"value outside a key", header + "\"a\"=\"b\"\n" + key},
        {"unclosed key", header + "[HKEY_LOCAL_MACHINE\\A\n"},
        {"key removal", header + "[-HKEY_LOCAL_MACHINE\\A]\n"},
        {"unknown escape", header + key + R"("a"="C:\dir")" + "\n"},
        {"unclosed text", header + key + "\"a\"=\"b\n"},
        {"text after text", header + key + "\"a\"=\"b\" c\n"},
        {"no equals sign", header + key + "\"a\" \"b\"\n"},
        {"value removal", header + key + "\"a\"=-\n"},
        {"long dword", header + key + "\"a\"=dword:123456789\n"},
        {"bad dword", header + key + "\"a\"=dword:12g4\n"},
        {"bad hex byte", header + key + "\"a\"=hex:1,234\n"},
        {"bad hex type", header + key + "\"a\"=hex(z):00\n"},
        {"missing continuation", header + key + "\"a\"=hex:00,\\\n"},
        {"unknown line", header + key + "a=b\n"},
        // Only spaces and tabs are blanks; a CR that is no line end is not.
        {"stray CR after a value", header + key + "\"a\"=\"b\"\r\r\n"},
        {"stray CR after the header", "Windows Registry Editor Version 5.00\r\r\n\n" + key},
    };
    for (const auto& [what, text] : cases) {
        EXPECT_FALSE(RegistryFile::Parse(text)) << what;
    }
}

}  // namespace
}  // namespace registry_test
