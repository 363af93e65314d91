#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "common/InstallRecord.h"
#include "support/TempDir.h"

namespace {

using namespace platform::registry;
namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the real installation of this build tree.
class InstallRecordInstall : public ::testing::Test {
protected:
    bool Install(const std::string& prefix, const std::string& destdir = "") {
        const std::string log = dir_.File("install.log");
        std::string command = destdir.empty() ? "" : "DESTDIR='" + destdir + "' ";
        command += "'" TOUCHSCREEN_CMAKE "' --install '" TOUCHSCREEN_BUILD_DIR "' --prefix '" +
                   prefix + "' >'" + log + "' 2>&1";
        const bool ok = std::system(command.c_str()) == 0;
        if (!ok) {
            std::cerr << ReadText(log);
        }
        return ok;
    }
    std::string Prefix() const { return dir_.File("root"); }
    fs::path RecordFile() const { return fs::path(Prefix()) / "etc/touchscreen/machine.reg"; }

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
    EXPECT_EQ(record.VenderStyle, "1 3 20 09 12");
    EXPECT_EQ(record.InstallPath, Prefix() + "/share/touchscreen");
    EXPECT_EQ(record.WindowsPath, "/");
    EXPECT_EQ(record.SystemPath, "/usr/lib");
    EXPECT_EQ(record.HardwareID, "HID\\VID_16FD&PID_5453");

    const std::string rules =
        ReadText(fs::path(Prefix()) / "lib/udev/rules.d/70-touchscreen.rules");
    EXPECT_NE(rules.find("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"16fd\", "
                         "ATTRS{idProduct}==\"5453\", TAG+=\"uaccess\""),
              std::string::npos);
}

TEST_F(InstallRecordInstall, InstallingAgainKeepsTheRecordAsItIs) {
    ASSERT_TRUE(Install(Prefix()));
    {
        Registry registry(RegistryLocations{RecordFile().string(), ""});
        HKEY key = 0;
        ASSERT_EQ(
            registry.RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvane\\TouchScreen\\Ulvin", key),
            ERROR_SUCCESS);
        const std::string name = "Changed by the administrator";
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
    fs::create_directories(RecordFile().parent_path());
    std::ofstream(RecordFile(), std::ios::binary) << existing;

    ASSERT_TRUE(Install(Prefix()));
    EXPECT_EQ(ReadText(RecordFile()).substr(0, existing.size()), existing);
    bool loaded = false;
    Load(RecordFile(), loaded);
    EXPECT_TRUE(loaded);
}

TEST_F(InstallRecordInstall, UnreadableFileFailsTheInstallationAndStaysAsItWas) {
    const std::string damaged = "this is not a registry\n";
    fs::create_directories(RecordFile().parent_path());
    std::ofstream(RecordFile(), std::ios::binary) << damaged;
    EXPECT_FALSE(Install(Prefix()));
    EXPECT_EQ(ReadText(RecordFile()), damaged);
}

// A package build stages into DESTDIR; the record points where the package
// puts the files.
TEST_F(InstallRecordInstall, StagedInstallationPointsIntoThePrefix) {
    const std::string stage = dir_.File("stage");
    ASSERT_TRUE(Install("/usr", stage));
    const fs::path file = fs::path(stage) / "etc/touchscreen/machine.reg";
    bool loaded = false;
    const common::InstallRecord record = Load(file, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(record.InstallPath, "/usr/share/touchscreen");
    EXPECT_TRUE(fs::exists(fs::path(stage) / "usr/lib/udev/rules.d/70-touchscreen.rules"));
    EXPECT_FALSE(fs::exists(file.string() + ".lock"));
}

}  // namespace
