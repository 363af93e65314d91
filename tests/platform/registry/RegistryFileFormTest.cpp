/*
 * Checks that registry text goes through parsing and writing without losing its encoding, byte
 * order mark or line ends. Expected texts are written once with plain "\n", and InForm turns them
 * into the bytes of a given form, so one parameterised test covers six forms. That test goes
 * through the Registry and its machine file on disk. The others hand text straight to
 * RegistryFile::Parse, in part change values in memory, and compare the outcome of Serialise or
 * the line number in the error.
 */
#include <gtest/gtest.h>

#include <optional>

#include "RegistryFixture.h"
#include "platform/registry/RegistryFile.h"

namespace registry_test {
namespace {

// The bytes of a text in one of the forms registry files come in. Written
// apart from the code under test: ASCII, plus the two-byte UTF-8 sequences
// the fixtures use.
struct Form {
    // In the parameterised suite this also becomes the end of the test's name, so it holds letters
    // and digits and no blanks.
    const char* What;
    bool Utf16;
    bool Mark;
    const char* End;
};

void PrintTo(const Form& form, std::ostream* out) {
    *out << form.What;
}

std::string InForm(const std::string& lfText, const Form& form) {
    std::string text;
    for (const char c : lfText) {
        text += c == '\n' ? std::string(form.End) : std::string(1, c);
    }
    if (!form.Utf16) {
        return (form.Mark ? "\xEF\xBB\xBF" : "") + text;
    }
    std::string bytes = form.Mark ? "\xFF\xFE" : "";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        unsigned code = c;
        // A byte from 0xC0 up takes exactly one more byte with it, so sequences of three or four
        // bytes must not come in. For C3 B6 the code is 0x03 << 6 | 0x36 = 0xF6, which goes out as
        // F6 00.
        if (c >= 0xC0) {
            code = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(text[++i]) & 0x3Fu);
        }
        bytes += static_cast<char>(code & 0xFF);
        bytes += static_cast<char>(code >> 8);
    }
    return bytes;
}

// As regedit exports a key, with a comment and a wrapped value.
const std::string Exported =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "; Gr\xC3\xBC\xC3\x9F"
    "e\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin]\n"
    "\"VenderName\"=\"M\xC3\xB6rvane\"\n"
    "\"CalibrationMode\"=dword:00000000\n"
    "\"Path\"=hex(2):25,00,41,00,\\\n"
    "  25,00,00,00\n"
    "\n";

class RegistryFileForm : public RegistryTest, public ::testing::WithParamInterface<Form> {};

// A change rewrites the changed line and adds the new ones in the file's own
// form; every other byte stays.
TEST_P(RegistryFileForm, AWriteKeepsTheEncodingTheMarkAndTheLineEnds) {
    const Form& form = GetParam();
    WriteText(MachineFile(), InForm(Exported, form));
    const std::optional<RegistryFile> parsed = RegistryFile::Parse(InForm(Exported, form));
    ASSERT_TRUE(parsed);
    // Parsing and writing without a change must give the input back byte for byte, before the
    // changes below are judged.
    EXPECT_EQ(parsed->Serialise(), InForm(Exported, form)) << "not even an unchanged file";
    const HKEY key = Open("SOFTWARE\\Morvane\\TouchScreen\\Ulvin");

    HKEY unused = 0;
    std::uint32_t type = 0;
    std::uint8_t name[16] = {};
    std::uint32_t size = sizeof name;
    ASSERT_EQ(registry_.RegQueryValueEx(key, "VenderName", &type, name, &size), ERROR_SUCCESS);
    // The length 9 counts the letter C3 B6 as two bytes and takes in the closing NUL. Callers get
    // UTF-8 with a NUL whatever encoding the file has.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name), size), std::string("M\xC3\xB6rvane\0", 9));

    ASSERT_EQ(Set(key, "CalibrationMode", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
    // The bytes are little-endian: 0xf4 + 1 * 256 = 500, written as dword:000001f4.
    ASSERT_EQ(Set(key, "DoubleClickSpeed", REG_DWORD, {0xf4, 1, 0, 0}), ERROR_SUCCESS);
    ASSERT_EQ(registry_.RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\New", unused), ERROR_SUCCESS);

    std::string expected = Exported;
    expected.replace(expected.find("dword:00000000"), 14, "dword:00000001");
    // The + 1 steps past the end of the last value line, so the new value lands before the blank
    // line that closes the key.
    expected.insert(expected.find("\n\n", expected.find("25,00,00,00")) + 1,
                    "\"DoubleClickSpeed\"=dword:000001f4\n");
    // Until now SOFTWARE existed only as part of a longer path. Creating the key below it gives it
    // a line of its own first.
    expected += "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\New]\n\n";
    EXPECT_EQ(ReadText(MachineFile()), InForm(expected, form));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RegistryFileForm,
    ::testing::Values(Form{"regedit", true, true, "\r\n"}, Form{"UTF16NoMark", true, false, "\r\n"},
                      Form{"UTF16LF", true, true, "\n"}, Form{"UTF8MarkCRLF", false, true, "\r\n"},
                      Form{"UTF8CRLF", false, false, "\r\n"}, Form{"UTF8", false, false, "\n"}),
    [](const auto& test) { return std::string(test.param.What); });

// The text mixes both line ends on purpose. The changed line must keep its "\r\n", and the
// untouched "\n" lines must not be brought into step with the first line.
TEST(RegistryFileParse, EachLineKeepsItsOwnEnd) {
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n\n[HKEY_LOCAL_MACHINE\\A]\n\"a\"=\"b\"\r\n"
        "\"w\"=hex:01,\\\n  02\r\n";
    std::optional<RegistryFile> file = RegistryFile::Parse(text);
    ASSERT_TRUE(file);
    file->SetValue("HKEY_LOCAL_MACHINE\\A", "a",
                   RegistryValue{REG_SZ, Bytes(std::string("c\0", 2))});
    // New lines take the first line's end.
    file->SetValue("HKEY_LOCAL_MACHINE\\A", "n", RegistryValue{REG_DWORD, {1, 0, 0, 0}});
    std::string expected = text;
    expected.replace(expected.find("\"b\""), 3, "\"c\"");
    expected += "\"n\"=dword:00000001\r\n";
    EXPECT_EQ(file->Serialise(), expected);
}

TEST(RegistryFileParse, ALastLineWithoutEndKeepsItUnlessALineFollows) {
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"a\"=\"b\"";
    std::optional<RegistryFile> file = RegistryFile::Parse(text);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Serialise(), text);
    file->SetValue("HKEY_LOCAL_MACHINE\\A", "c", RegistryValue{REG_DWORD, {2, 0, 0, 0}});
    // The old last line gets an end because a line now follows it, and the new line is closed as
    // well.
    EXPECT_EQ(file->Serialise(), text + "\r\n\"c\"=dword:00000002\r\n");
}

// regedit writes the type words in lower case but takes any.
TEST(RegistryFileParse, TypeWordsInAnyLetterCaseAndIndentedComments) {
    const std::string text =
        "Windows Registry Editor Version 5.00\n"
        "[HKEY_LOCAL_MACHINE\\A]\n"
        "\"Upper\"=DWORD:000001F4\n"
        "  ; indented comment\n"
        ";\"Hidden\"=dword:00000001\n"
        "\"Mixed\"=Dword:2\n"
        "\"Blob\"=HEX:01,02\n"
        "\"Path\"=Hex(2):41,00,00,00\n";
    std::string error;
    const std::optional<RegistryFile> file = RegistryFile::Parse(text, &error);
    ASSERT_TRUE(file) << error;
    const std::vector<std::pair<const char*, RegistryValue>> expected = {
        {"Upper", {REG_DWORD, {0xf4, 0x01, 0, 0}}},
        {"Mixed", {REG_DWORD, {2, 0, 0, 0}}},
        {"Blob", {REG_BINARY, {1, 2}}},
        {"Path", {REG_EXPAND_SZ, {0x41, 0, 0, 0}}},
    };
    for (const auto& [name, value] : expected) {
        const RegistryValue* found = file->FindValue("HKEY_LOCAL_MACHINE\\A", name);
        ASSERT_NE(found, nullptr) << name;
        // Compares type and bytes together, so a type word read in the wrong case handling would
        // show even where the bytes agree.
        EXPECT_EQ(*found, value) << name;
    }
    // A value behind a semicolon is a comment and must not be found.
    EXPECT_EQ(file->FindValue("HKEY_LOCAL_MACHINE\\A", "Hidden"), nullptr);
    // Spellings such as DWORD: or Dword:2 come out as they went in; they are not brought into
    // regedit's own style.
    EXPECT_EQ(file->Serialise(), text);
}

// The line an error names is the file's own line, also in UTF-16 and for a
// value that spans lines.
TEST(RegistryFileParse, AnErrorNamesTheLine) {
    const Form regedit{"regedit", true, true, "\r\n"};
    const std::string head = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n";
    struct Case {
        const char* What;
        std::string Bytes;
        const char* Line;
    };
    const Case cases[] = {
        {"bad value", head + "\"a\"=\"b\"\n\"c\"=dword:xyz\n", "line 5:"},
        {"bad value in UTF-16", InForm(head + "\"a\"=\"b\"\n\"c\"=dword:xyz\n", regedit),
         "line 5:"},
        {"wrapped value", head + "\"a\"=hex:01,\\\n  zz\n", "line 4:"},
        {"no header", "[HKEY_LOCAL_MACHINE\\A]\n", "line 1:"},
        {"UTF-16 cut in half", InForm(head, regedit) + "\"", "line 4:"},
        {"lone surrogate", InForm(head, regedit) + std::string("\x00\xDC", 2), "line 4:"},
        {"UTF-16 big-endian", "\xFE\xFF" + std::string("\0W", 2), "line 1:"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(RegistryFile::Parse(c.Bytes, &error)) << c.What;
        EXPECT_TRUE(error.starts_with(c.Line)) << c.What << ": " << error;
    }
}

// Nothing is left out when regedit's form goes out again: a text beyond the
// 16-bit plane travels as a surrogate pair.
TEST(RegistryFileParse, TextOutsideTheBasicPlaneSurvivesUtf16) {
    // InForm cannot encode this character, so the surrogate pair is put in by hand between two
    // pieces without a mark. 0x1F600 - 0x10000 = 0xF600; its upper ten bits give 0xD83D and its
    // lower ten 0xDE00, each stored low byte first.
    const std::string bytes =
        std::string("\xFF\xFE", 2) +
        InForm(
            "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n"
            "\"a\"=\"",
            Form{"", true, false, "\n"}) +
        std::string("\x3D\xD8\x00\xDE", 4) +  // U+1F600
        InForm("\"\n", Form{"", true, false, "\n"});
    const std::optional<RegistryFile> file = RegistryFile::Parse(bytes);
    ASSERT_TRUE(file);
    const RegistryValue* value = file->FindValue("HKEY_LOCAL_MACHINE\\A", "a");
    ASSERT_NE(value, nullptr);
    // In memory the pair has become one four-byte UTF-8 sequence, followed by the NUL.
    EXPECT_EQ(value->Data, Bytes(std::string("\xF0\x9F\x98\x80\0", 5)));
    EXPECT_EQ(file->Serialise(), bytes);
}

}  // namespace
}  // namespace registry_test
