/*
 * Runs the install step into a temporary folder and checks what becomes of the machine record,
 * etc/touchscreen/machine.reg. The tests install, then read the file back either as raw text or
 * through LoadInstallRecord, the loader behind the shared Load helper. Raw text shows that
 * existing content survived byte for byte, while the loader shows that the record is usable. A
 * test that needs an earlier file puts it in place before the install, since the starting state
 * decides whether the step creates, extends, keeps or refuses the record.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "common/core/InstallRecord.h"
#include "common/core/TitleStyle.h"
#include "install/RunInstall.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

namespace {

using namespace platform::registry;
namespace fs = std::filesystem;

// Runs the real installation of this build tree.
class InstallRecordInstall : public ::testing::Test {
protected:
    // RunInstall redirects its output with a plain >, so install.log holds the latest run and
    // nothing of an earlier one.
    bool Install(const std::string& prefix, const std::string& destdir = "") {
        return install_test::RunInstall(prefix, destdir, Log());
    }
    std::string Log() const { return dir_.File("install.log"); }
    std::string Prefix() const { return dir_.File("root"); }
    fs::path RecordFile() const { return fs::path(Prefix()) / "etc/touchscreen/machine.reg"; }

    // Returns a copy of the record, because the registry and the installation it was read through
    // end with this call. Callers must look at loaded before they rely on the fields.
    common::InstallRecord Load(const fs::path& file, bool& loaded) {
        Registry registry(RegistryLocations{file.string(), ""});
        common::Installation installation(registry);
        loaded = common::LoadInstallRecord(installation);
        return installation.Record;
    }

    TempDir dir_;
};

TEST_F(InstallRecordInstall, LeavesTheRecordTheProgramsLoad) {
    ASSERT_TRUE(Install(Prefix()));
    bool loaded = false;
    const common::InstallRecord record = Load(RecordFile(), loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(record.VenderName, "Morvane");
    EXPECT_EQ(record.InstallPath, Prefix() + "/share/touchscreen");
    EXPECT_EQ(record.WindowsPath, "/");
    EXPECT_EQ(record.SystemPath, "/usr/lib");
    EXPECT_EQ(record.HardwareID, "HID\\VID_16FD&PID_5453");

    // The header every window shows: bold italic Times New Roman of 20
    // points, a blue title over a red version label.
    const std::optional<common::TitleStyle> style = common::ParseTitleStyle(record.VenderStyle);
    // Must be an ASSERT: the lines below dereference the optional, which is undefined when the
    // style did not parse.
    ASSERT_TRUE(style.has_value()) << record.VenderStyle;
    EXPECT_EQ(style->Family, "Times New Roman");
    EXPECT_TRUE(style->Bold);
    EXPECT_TRUE(style->Italic);
    EXPECT_EQ(style->Size, 20);
    EXPECT_EQ(style->TitleColour, 9);
    EXPECT_EQ(style->SystemColour, 12);

    const std::string rules =
        ReadText(fs::path(Prefix()) / "lib/udev/rules.d/70-touchscreen.rules");
    EXPECT_NE(rules.find("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"16fd\", "
                         "ATTRS{idProduct}==\"5453\", TAG+=\"uaccess\""),
              std::string::npos);
}

TEST_F(InstallRecordInstall, InstallingAgainKeepsTheRecordAsItIs) {
    ASSERT_TRUE(Install(Prefix()));
    {
        // The inner scope ends the registry object before the file is read for comparison and
        // installed over.
        Registry registry(RegistryLocations{RecordFile().string(), ""});
        HKEY key = 0;
        ASSERT_EQ(
            registry.RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvane\\TouchScreen\\Ulvin", key),
            ERROR_SUCCESS);
        const std::string name = "Changed by the administrator";
        // The size counts the terminating NUL, as REG_SZ data does: the 28 characters of the name
        // are stored as 29 bytes.
        ASSERT_EQ(registry.RegSetValueEx(key, "VenderName", REG_SZ,
                                         reinterpret_cast<const std::uint8_t*>(name.c_str()),
                                         static_cast<std::uint32_t>(name.size() + 1)),
                  ERROR_SUCCESS);
    }
    const std::string before = ReadText(RecordFile());
    ASSERT_TRUE(Install(Prefix()));
    EXPECT_EQ(ReadText(RecordFile()), before);
}

TEST_F(InstallRecordInstall, AddsTheRecordToAnExistingFileAndKeepsTheRest) {
    const std::string existing =
        "Windows Registry Editor Version 5.00\n\n; local settings\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n\"Kept\"=dword:00000001\n";
    // An ofstream creates a file but no folders, so the parent has to exist first.
    fs::create_directories(RecordFile().parent_path());
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the install step starts.
    std::ofstream(RecordFile(), std::ios::binary) << existing;

    ASSERT_TRUE(Install(Prefix()));
    // Compares only the leading existing.size() bytes: the old text must stand unchanged at the
    // start, and whatever the step adds may follow it.
    EXPECT_EQ(ReadText(RecordFile()).substr(0, existing.size()), existing);
    bool loaded = false;
    Load(RecordFile(), loaded);
    EXPECT_TRUE(loaded);
}

// A file the programs would refuse fails the installation, says which value
// is wrong, and is left for the administrator to mend.
TEST_F(InstallRecordInstall, RecordTheProgramsRefuseFailsTheInstallationAndStaysAsItWas) {
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    };
    const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin]\n";
    const Case cases[] = {
        {"not a registry file", "this is not a registry\n", ""},
        {"style as a number",
         "Windows Registry Editor Version 5.00\n\n" + key + "\"VenderStyle\"=dword:0c9400d1\n",
         "VenderStyle in HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin is stored "
         "as dword, not as text"},
        {"folder as expandable text",
         "Windows Registry Editor Version 5.00\n\n" + key +
             "\"InstallPath\"=hex(2):2f,00,6f,00,70,00,74,00,00,00\n",
         "InstallPath in HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin is stored "
         "as expandable text, not as text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(RecordFile().parent_path());
        // Opening for output truncates, so the text of the case before does not leak into this
        // one.
        std::ofstream(RecordFile(), std::ios::binary) << c.text;
        EXPECT_FALSE(Install(Prefix()));
        EXPECT_NE(ReadText(Log()).find(c.said), std::string::npos) << ReadText(Log());
        // Starts as the opposite of what is expected, so a false below can only have come from
        // Load.
        bool loaded = true;
        Load(RecordFile(), loaded);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(ReadText(RecordFile()), c.text);
    }
}

// A package build stages into DESTDIR; the record points where the package
// puts the files, and lies where the programs installed under /usr look.
TEST_F(InstallRecordInstall, StagedInstallationPointsIntoThePrefix) {
    const std::string stage = dir_.File("stage");
    ASSERT_TRUE(Install("/usr", stage));
    // The record is in etc directly under the stage, not in usr/etc: for the prefix /usr the
    // configuration folder is /etc.
    const fs::path file = fs::path(stage) / "etc/touchscreen/machine.reg";
    bool loaded = false;
    const common::InstallRecord record = Load(file, loaded);
    ASSERT_TRUE(loaded);
    // The stage folder must not show up in the value, since it does not exist on the machine the
    // package is installed on.
    EXPECT_EQ(record.InstallPath, "/usr/share/touchscreen");
    EXPECT_TRUE(fs::exists(fs::path(stage) / "usr/lib/udev/rules.d/70-touchscreen.rules"));
    EXPECT_FALSE(fs::exists(file.string() + ".lock"));
}

}  // namespace
