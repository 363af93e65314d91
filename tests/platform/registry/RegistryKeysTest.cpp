/*
 * Checks the calls a program makes on the Registry: how handles are given out and closed, which
 * roots exist, how key paths and names are matched, and how a query reports sizes and errors. Most
 * tests open keys in the temporary machine file and then look at the return codes, the values read
 * back or the file's text. The last test covers how the two file locations are chosen from
 * environment variables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "RegistryFixture.h"

namespace registry_test {
namespace {

using RegistryKeys = RegistryTest;

TEST_F(RegistryKeys, HandlesAreSmallDistinctAndCloseOnce) {
    std::set<HKEY> handles;
    for (int i = 0; i < 5; ++i) {
        const HKEY key = Open("SOFTWARE\\Morvane");
        EXPECT_NE(key, 0u);
        // Values from 0x80000000 up are for the predefined roots, so a handle for an opened key
        // must stay below them.
        EXPECT_LT(key, 0x80000000u);
        handles.insert(key);
    }
    // Opening the same key five times gives five handles, and each is closed on its own.
    EXPECT_EQ(handles.size(), 5u);
    const HKEY key = *handles.begin();
    EXPECT_EQ(registry_.RegCloseKey(key), ERROR_SUCCESS);
    // A closed handle is refused from then on, for a second close as well as for the read and the
    // write below.
    EXPECT_EQ(registry_.RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(registry_.RegCloseKey(12345), ERROR_INVALID_HANDLE);
    EXPECT_EQ(Get(key, "x").Result, ERROR_INVALID_HANDLE);
    EXPECT_EQ(Set(key, "x", REG_DWORD, {0, 0, 0, 0}), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryKeys, OnlyTheTwoRootsAreOpen) {
    // Starts at a value other than 0, so the check below shows that a failed call sets the handle
    // to 0.
    HKEY key = 99;
    constexpr HKEY ClassesRoot = 0x80000000;
    EXPECT_EQ(registry_.RegCreateKey(ClassesRoot, "x", key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(registry_.RegCreateKey(0, "x", key), ERROR_INVALID_HANDLE);

    // Each root is its own file.
    HKEY user = 0;
    ASSERT_EQ(registry_.RegCreateKey(HKEY_CURRENT_USER, "Control Panel\\Mouse", user),
              ERROR_SUCCESS);
    ASSERT_EQ(Set(user, "DoubleClickSpeed", REG_SZ, {'5', '0', '0', 0}), ERROR_SUCCESS);
    EXPECT_NE(ReadText(dir_.File("user.reg"))
                  .find("[HKEY_CURRENT_USER\\Control Panel\\Mouse]\n"
                        "\"DoubleClickSpeed\"=\"500\"\n"),
              std::string::npos);
    // The same path under the machine root is a different key. Open creates it there, so the
    // missing piece is the value and not the key.
    EXPECT_EQ(Get(Open("Control Panel\\Mouse"), "DoubleClickSpeed").Result, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKeys, NamesCompareWithoutCaseAndKeepTheirSpelling) {
    const HKEY first = Open("SOFTWARE\\Morvane");
    ASSERT_EQ(Set(first, "VenderName", REG_SZ, {'a', 0}), ERROR_SUCCESS);
    const HKEY second = Open("software\\MORVANE");
    EXPECT_EQ(Get(second, "vendername").Data, (std::vector<std::uint8_t>{'a', 0}));
    // The name matches the stored one apart from case, so this replaces the value instead of
    // adding a second one.
    ASSERT_EQ(Set(second, "VENDERNAME", REG_SZ, {'b', 0}), ERROR_SUCCESS);

    // Key and value keep the spelling they were first created with.
    EXPECT_EQ(ReadText(MachineFile()),
              "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane]\n\"VenderName\"=\"b\"\n\n");
}

TEST_F(RegistryKeys, PathsAsTheRegistryTakesThem) {
    struct Case {
        const char* Path;
        long Result;
    };
    // One backslash at the end is accepted, but an empty part at the start or in the middle is
    // not. A line break is refused as well; a key has to fit on one line of the file.
    for (const Case& c : {Case{"A\\B\\", ERROR_SUCCESS}, Case{"\\A", ERROR_BAD_PATHNAME},
                          Case{"A\\\\B", ERROR_BAD_PATHNAME}, Case{"A\nB", ERROR_BAD_PATHNAME}}) {
        HKEY key = 0;
        EXPECT_EQ(registry_.RegCreateKey(HKEY_LOCAL_MACHINE, c.Path, key), c.Result) << c.Path;
    }
    // Only the first path left anything behind, and A is written before the key below it.
    EXPECT_EQ(ReadText(MachineFile()),
              "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n\n"
              "[HKEY_LOCAL_MACHINE\\A\\B]\n\n");

    // A key opens below an open key, and the empty path is the key itself.
    const HKEY a = Open("A");
    HKEY b = 0;
    // Opens A\B by a path relative to the handle, and in the other letter case.
    ASSERT_EQ(registry_.RegCreateKey(a, "b", b), ERROR_SUCCESS);
    ASSERT_EQ(Set(b, "v", REG_DWORD, {7, 0, 0, 0}), ERROR_SUCCESS);
    EXPECT_EQ(Get(Open("A\\B"), "v").Result, ERROR_SUCCESS);
    HKEY same = 0;
    ASSERT_EQ(registry_.RegCreateKey(b, "", same), ERROR_SUCCESS);
    EXPECT_EQ(Get(same, "v").Result, ERROR_SUCCESS);
}

TEST_F(RegistryKeys, KeyImpliedByAKeyBelowItExists) {
    WriteText(MachineFile(),
              "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A\\B\\C]\n");
    // Without write permission a key could not be added, so the two opens below succeed only if A
    // and A\B count as existing and nothing has to be written.
    std::filesystem::permissions(MachineFile(), std::filesystem::perms::owner_read);
    EXPECT_NE(Open("A\\B"), 0u);
    EXPECT_NE(Open("A"), 0u);
}

TEST_F(RegistryKeys, QueryReportsSizeAndRefusesShortBuffers) {
    const HKEY key = Open("K");
    ASSERT_EQ(Set(key, "Text", REG_SZ, {'a', 'b', 'c', 0}), ERROR_SUCCESS);

    std::uint32_t type = 0;
    std::uint32_t size = 0;
    EXPECT_EQ(registry_.RegQueryValueEx(key, "Text", &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 4u);

    std::uint8_t buffer[4] = {9, 9, 9, 9};
    // One byte too few. The call must fail, yet still report the full size 4 and the type, so the
    // caller can try again with enough room.
    size = 3;
    type = 0;
    EXPECT_EQ(registry_.RegQueryValueEx(key, "Text", &type, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(type, REG_SZ);

    size = 4;
    EXPECT_EQ(registry_.RegQueryValueEx(key, "Text", nullptr, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(buffer, buffer + 4), std::string("abc\0", 4));

    // A buffer without a size gives no way to know how much fits, so it is refused.
    EXPECT_EQ(registry_.RegQueryValueEx(key, "Text", nullptr, buffer, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(registry_.RegQueryValueEx(key, "Missing", &type, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKeys, KeyRemovedByAnotherProgramIsGone) {
    const HKEY key = Open("SOFTWARE\\Gone");
    const std::string other = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\X]\n";
    WriteText(MachineFile(), other);
    // The handle is still open, but its key is no longer in the file. That has its own error,
    // different from a closed handle and from a missing value.
    EXPECT_EQ(Get(key, "v").Result, ERROR_KEY_DELETED);
    // A write must not bring the removed key back; the file is compared next to show that it stays
    // as the other program left it.
    EXPECT_EQ(Set(key, "v", REG_DWORD, {1, 0, 0, 0}), ERROR_KEY_DELETED);
    EXPECT_EQ(ReadText(MachineFile()), other);
    EXPECT_EQ(registry_.RegCloseKey(key), ERROR_SUCCESS);
}

TEST(RegistryLocations, FromVariablesElseSystemAndXdgFolders) {
    struct Case {
        const char* Machine;
        const char* User;
        const char* XdgConfigHome;
        const char* Home;
        const char* MachineFile;
        const char* UserFile;
    };
    // Rows in order: the two variables win over everything; without them the user file goes below
    // XDG_CONFIG_HOME; without that below .config in HOME; and a relative XDG_CONFIG_HOME counts
    // as not set.
    const Case cases[] = {
        {"/tmp/m.reg", "/tmp/u.reg", "/x", "/h", "/tmp/m.reg", "/tmp/u.reg"},
        {nullptr, nullptr, "/x", "/h", "/etc/touchscreen/machine.reg", "/x/touchscreen/user.reg"},
        {nullptr, nullptr, nullptr, "/h", "/etc/touchscreen/machine.reg",
         "/h/.config/touchscreen/user.reg"},
        {nullptr, nullptr, "relative", "/h", "/etc/touchscreen/machine.reg",
         "/h/.config/touchscreen/user.reg"},
    };
    auto put = [](const char* name, const char* value) {
        // A null value removes the variable. Every row puts all four names, so nothing from the
        // row before shines through.
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    };
    for (const Case& c : cases) {
        put("TOUCHSCREEN_MACHINE_REGISTRY", c.Machine);
        put("TOUCHSCREEN_USER_REGISTRY", c.User);
        put("XDG_CONFIG_HOME", c.XdgConfigHome);
        put("HOME", c.Home);
        const RegistryLocations locations = RegistryLocations::FromEnvironment();
        EXPECT_EQ(locations.MachineFile, c.MachineFile);
        EXPECT_EQ(locations.UserFile, c.UserFile);
    }
}

}  // namespace
}  // namespace registry_test
