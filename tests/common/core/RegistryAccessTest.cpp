/*
 * Tests the helpers that open and close registry keys and read and write numbers and strings,
 * along with CutAtNul. The fixture opens one key through Registry itself; tests then store raw
 * bytes under it to see what the helpers accept, or write through the helpers and inspect the raw
 * result. Output arguments are preset to marker values, which a refused read must leave as they
 * were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/core/RegistryAccess.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

namespace {

using namespace platform::registry;
using common::CutAtNul;

class RegistryAccess : public ::testing::Test {
protected:
    RegistryAccess()
        : registry_(RegistryLocations{dir_.File("machine.reg"), dir_.File("user.reg")}) {}

    // Goes to Registry directly, so the key does not depend on the helpers under test. EXPECT is
    // used because ASSERT would return without a value, which does not compile here.
    HKEY OpenDirect(const std::string& path) {
        HKEY key = 0;
        EXPECT_EQ(registry_.RegCreateKey(HKEY_LOCAL_MACHINE, path, key), ERROR_SUCCESS);
        return key;
    }
    // Stores the bytes as they are, without adding a NUL, so that values of a wrong size or type
    // can be set up.
    void Store(const std::string& name, std::uint32_t type, const std::string& bytes) {
        ASSERT_EQ(registry_.RegSetValueEx(key_, name, type,
                                          reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                          static_cast<std::uint32_t>(bytes.size())),
                  ERROR_SUCCESS);
    }
    std::string MachineFile() const { return dir_.File("machine.reg"); }

    TempDir dir_;
    Registry registry_;
    // Must stay below registry_, since OpenDirect runs as this member is initialised and uses it.
    HKEY key_ = OpenDirect("SOFTWARE\\Morvane\\TouchScreen\\Ulvin");
};

TEST_F(RegistryAccess, EmptyKeyNameTouchesNoRegistry) {
    Registry fresh(RegistryLocations{dir_.File("none/machine.reg"), ""});
    std::string subkey = "\\Ulvin";
    HKEY key = 42;
    EXPECT_FALSE(common::OpenRegKey(fresh, HKEY_LOCAL_MACHINE, "", subkey, key));
    // Unlike in the next test, where a key name is given, the leading backslash is not taken off.
    EXPECT_EQ(subkey, "\\Ulvin");
    EXPECT_EQ(key, 42u);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("none")));
}

TEST_F(RegistryAccess, OpenJoinsKeyAndSubkeyAndForgivesOneLeadingBackslash) {
    // Missing keys are created on opening, so success alone proves little; this value tells
    // whether the key reached is the one the fixture made.
    Store("Marker", REG_DWORD, std::string("\x01\0\0\0", 4));
    struct Case {
        const char* KeyName;
        const char* Subkey;
        const char* SubkeyAfter;
        bool Opens;
    };
    // Exactly one backslash is taken off the subkey, even when the open then fails. A second one,
    // or one at the end of the key name, leaves an empty part in the joined path, and that is
    // refused. An empty subkey adds no separator.
    const Case cases[] = {
        {"SOFTWARE\\Morvane\\TouchScreen", "Ulvin", "Ulvin", true},
        {"SOFTWARE\\Morvane\\TouchScreen", "\\Ulvin", "Ulvin", true},
        {"SOFTWARE\\Morvane\\TouchScreen", "\\\\Ulvin", "\\Ulvin", false},
        {"SOFTWARE\\Morvane\\TouchScreen\\Ulvin", "", "", true},
        {"SOFTWARE\\Morvane\\TouchScreen\\", "\\Ulvin", "Ulvin", false},
    };
    for (const Case& c : cases) {
        std::string subkey = c.Subkey;
        HKEY key = 0;
        EXPECT_EQ(common::OpenRegKey(registry_, HKEY_LOCAL_MACHINE, c.KeyName, subkey, key),
                  c.Opens)
            << c.KeyName << " + " << c.Subkey;
        EXPECT_EQ(subkey, c.SubkeyAfter);
        if (c.Opens) {
            std::int32_t marker = 0;
            EXPECT_TRUE(common::ReadRegDword(registry_, key, "Marker", marker));
            EXPECT_EQ(marker, 1);
            EXPECT_TRUE(common::CloseRegKey(registry_, key));
            EXPECT_FALSE(common::CloseRegKey(registry_, key));
        }
    }
}

TEST_F(RegistryAccess, OpenCreatesAMissingKey) {
    std::string subkey;
    HKEY key = 0;
    ASSERT_TRUE(common::OpenRegKey(registry_, HKEY_LOCAL_MACHINE, "SOFTWARE\\New", subkey, key));
    EXPECT_NE(ReadText(MachineFile()).find("\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\New]\n"),
              std::string::npos);
}

TEST_F(RegistryAccess, ReadDwordTakesOnlyFourByteNumbers) {
    struct Case {
        const char* What;
        std::uint32_t Type;
        std::string Bytes;
        bool Reads;
        std::int32_t Value;
    };
    // The bytes F4 01 00 00 are 0x1F4, which is 500, with the lowest byte first. All bits set is
    // read as signed, hence -1. The rest must leave 77 in place, even eight bytes whose first four
    // would make a valid 1.
    const Case cases[] = {
        {"number", REG_DWORD, std::string("\xf4\x01\0\0", 4), true, 500},
        {"all bits set", REG_DWORD, "\xff\xff\xff\xff", true, -1},
        {"text", REG_SZ, std::string("1\0", 2), false, 77},
        {"binary", REG_BINARY, std::string("\x01\0\0\0", 4), false, 77},
        {"short number", REG_DWORD, std::string("\x01\0", 2), false, 77},
        {"long number", REG_DWORD, std::string("\x01\0\0\0\0\0\0\0", 8), false, 77},
    };
    for (const Case& c : cases) {
        Store("Value", c.Type, c.Bytes);
        std::int32_t value = 77;
        EXPECT_EQ(common::ReadRegDword(registry_, key_, "Value", value), c.Reads) << c.What;
        EXPECT_EQ(value, c.Value) << c.What;
    }
    std::int32_t value = 77;
    EXPECT_FALSE(common::ReadRegDword(registry_, key_, "Missing", value));
    EXPECT_EQ(value, 77);
}

TEST_F(RegistryAccess, WriteDwordStoresFourLittleEndianBytes) {
    ASSERT_TRUE(common::WriteRegDword(registry_, key_, "Speed", -2));
    std::uint32_t type = 0;
    std::uint8_t data[8] = {};
    // Goes in as the room in the buffer and comes back as the number of bytes stored. Room for
    // eight lets a value longer than four show up in the comparison.
    std::uint32_t size = sizeof data;
    ASSERT_EQ(registry_.RegQueryValueEx(key_, "Speed", &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    // -2 is 0xFFFFFFFE, so its low byte FE comes first.
    EXPECT_EQ(std::string(data, data + size), "\xfe\xff\xff\xff");
    EXPECT_FALSE(common::WriteRegDword(registry_, 0, "Speed", 1));
}

TEST_F(RegistryAccess, ReadStringReturnsTheTextUpToItsNul) {
    struct Case {
        const char* What;
        std::uint32_t Type;
        std::string Bytes;
        bool Reads;
        std::string Text;
    };
    // Explicit lengths keep the zero bytes, as in the path's 22 characters plus one. Text ends at
    // the first NUL or, without one, at the end of the data. An expandable string is refused
    // although it is text too.
    const Case cases[] = {
        {"path", REG_SZ, std::string("/usr/share/touchscreen\0", 23), true,
         "/usr/share/touchscreen"},
        {"own spaces", REG_SZ, std::string("  1 3 20  \0", 11), true, "  1 3 20  "},
        {"lone NUL", REG_SZ, std::string("\0", 1), true, ""},
        {"no NUL", REG_SZ, "abc", true, "abc"},
        {"inner NUL", REG_SZ, std::string("ab\0cd\0", 6), true, "ab"},
        {"no bytes", REG_SZ, "", true, ""},
        {"expandable", REG_EXPAND_SZ, std::string("x\0", 2), false, "before"},
        {"number", REG_DWORD, std::string("1\0\0\0", 4), false, "before"},
    };
    for (const Case& c : cases) {
        Store("Value", c.Type, c.Bytes);
        std::string text = "before";
        EXPECT_EQ(common::ReadRegString(registry_, key_, "Value", text), c.Reads) << c.What;
        EXPECT_EQ(text, c.Text) << c.What;
    }
    std::string text = "before";
    EXPECT_FALSE(common::ReadRegString(registry_, key_, "Missing", text));
    EXPECT_EQ(text, "before");
}

TEST_F(RegistryAccess, WriteStringStoresTheTextAndItsNul) {
    ASSERT_TRUE(common::WriteRegString(registry_, key_, "DoubleClickSpeed", "500"));
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // With no buffer the call reports only type and size; the 4 expected below is three digits and
    // the NUL.
    ASSERT_EQ(registry_.RegQueryValueEx(key_, "DoubleClickSpeed", &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 4u);
    std::string text;
    EXPECT_TRUE(common::ReadRegString(registry_, key_, "DoubleClickSpeed", text));
    EXPECT_EQ(text, "500");
    EXPECT_NE(ReadText(MachineFile()).find("\"DoubleClickSpeed\"=\"500\"\n"), std::string::npos);
}

TEST_F(RegistryAccess, WriteStringWithoutHandleMakesNoCall) {
    Registry fresh(RegistryLocations{dir_.File("none/machine.reg"), ""});
    EXPECT_FALSE(common::WriteRegString(fresh, 0, "DoubleClickSpeed", "500"));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("none")));
}

TEST(CutAtNul, KeepsWhatComesBeforeTheFirstNul) {
    // A leading NUL gives an empty text, only the first of two counts, and 40,000 characters
    // before one come back whole.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc"},
        {std::string("\0abc", 4), ""},
        {std::string("ab\0c\0", 5), "ab"},
        {"", ""},
        {std::string(40000, 'x') + '\0' + "y", std::string(40000, 'x')},
    };
    for (const auto& [text, cut] : cases) {
        EXPECT_EQ(CutAtNul(text), cut);
    }
}

}  // namespace
