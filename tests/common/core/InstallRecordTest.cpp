/*
 * Exercises loading the installation record and reading and writing the calibration mode, using
 * registry files that the tests write as text. The text constants are joined into a machine.reg in
 * a temporary directory, which a Registry and an Installation on top of it then work with.
 * LoadInstallRecord has to run first, because the calibration calls fail until the key is known.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/core/InstallRecord.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

namespace {

using namespace platform::registry;
namespace fs = std::filesystem;

const std::string Header = "Windows Registry Editor Version 5.00\n\n";
const std::string Key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin]\n";
// HardwareID is left out so that tests can append a good line, a wrong one or none.
const std::string FirstFive =
    "\"VenderName\"=\"Morvane \"\n"
    "\"VenderStyle\"=\"1 3 20 09 12\"\n"
    "\"InstallPath\"=\"/usr/share/touchscreen\"\n"
    "\"WindowsPath\"=\"/\"\n"
    "\"SystemPath\"=\"/usr/lib\"\n";
// Backslashes are escaped twice, once for C++ and once for the .reg format: four here are two in
// the file and one in the loaded text.
const std::string HardwareId = "\"HardwareID\"=\"HID\\\\VID_16FD&PID_5453\"\n";

class InstallRecordTest : public ::testing::Test {
protected:
    InstallRecordTest()
        : registry_(RegistryLocations{dir_.File("machine.reg"), dir_.File("user.reg")}),
          installation_(registry_) {}

    void WriteMachineFile(const std::string& text) {
        std::ofstream(dir_.File("machine.reg"), std::ios::binary) << text;
    }
    std::string MachineFile() const { return dir_.File("machine.reg"); }

    // The order of these members matters: registry_ is built from paths in dir_, and installation_
    // from registry_, and members are initialised in the order of declaration.
    TempDir dir_;
    Registry registry_;
    common::Installation installation_;
};

TEST_F(InstallRecordTest, LoadsAllSixTextsExactly) {
    WriteMachineFile(Header + Key + FirstFive + HardwareId);
    ASSERT_TRUE(common::LoadInstallRecord(installation_));

    const common::InstallRecord& record = installation_.Record;
    EXPECT_EQ(record.VenderName, "Morvane ");
    EXPECT_EQ(record.VenderStyle, "1 3 20 09 12");
    EXPECT_EQ(record.InstallPath, "/usr/share/touchscreen");
    EXPECT_EQ(record.WindowsPath, "/");
    EXPECT_EQ(record.SystemPath, "/usr/lib");
    EXPECT_EQ(record.HardwareID, "HID\\VID_16FD&PID_5453");
    EXPECT_EQ(installation_.Key.Root, HKEY_LOCAL_MACHINE);
    EXPECT_EQ(installation_.Key.KeyName, "SOFTWARE\\Morvane\\TouchScreen");
    EXPECT_EQ(installation_.Key.SubkeyName, "Ulvin");
}

// The result is all or nothing; the fields keep every value that was read.
TEST_F(InstallRecordTest, OneBadValueFailsTheLoadButTheOthersAreStored) {
    struct Case {
        const char* What;
        std::string Values;
    };
    const Case cases[] = {
        {"HardwareID missing", FirstFive},
        {"HardwareID as a number", FirstFive + "\"HardwareID\"=dword:00000001\n"},
    };
    for (const Case& c : cases) {
        WriteMachineFile(Header + Key + c.Values);
        common::Installation installation(registry_);
        // A value set beforehand shows that a missing or mistyped entry leaves the field alone
        // rather than clearing it.
        installation.Record.HardwareID = "kept";
        EXPECT_FALSE(common::LoadInstallRecord(installation)) << c.What;
        EXPECT_EQ(installation.Record.VenderName, "Morvane ") << c.What;
        EXPECT_EQ(installation.Record.SystemPath, "/usr/lib") << c.What;
        EXPECT_EQ(installation.Record.HardwareID, "kept") << c.What;
    }

    std::string styleAsNumber = FirstFive + HardwareId;
    // 14 is the length of the quoted text, 12 characters and two quotation marks. HardwareID comes
    // after this bad value and must still be loaded.
    styleAsNumber.replace(styleAsNumber.find("\"1 3 20 09 12\""), 14, "dword:00000001");
    WriteMachineFile(Header + Key + styleAsNumber);
    EXPECT_FALSE(common::LoadInstallRecord(installation_));
    EXPECT_EQ(installation_.Record.VenderStyle, "");
    EXPECT_EQ(installation_.Record.HardwareID, "HID\\VID_16FD&PID_5453");
}

// What a failed load says beyond the programs' box: the file, the key and
// every value that keeps the record from loading, and nothing after a good load.
TEST_F(InstallRecordTest, AFailedLoadNamesEveryValueThatIsMissingOrUnusable) {
    const std::string where =
        MachineFile() + ": the installation record in " +
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin is incomplete: ";
    std::string styleAsNumber = FirstFive;
    styleAsNumber.replace(styleAsNumber.find("\"1 3 20 09 12\""), 14, "dword:00000001");
    struct Case {
        const char* What;
        std::string Text;
        std::string Problem;
    };
    // An empty Problem also stands for a load that succeeds. Missing values are listed in the
    // order of the record, joined by semicolons, while a file that cannot be parsed yields one
    // message about the key and names no values.
    const Case cases[] = {
        {"complete", Header + Key + FirstFive + HardwareId, ""},
        {"HardwareID missing", Header + Key + FirstFive, where + "HardwareID is missing"},
        {"VenderStyle a number", Header + Key + styleAsNumber + HardwareId,
         where + "VenderStyle is stored as dword, not as text"},
        {"key empty", Header + Key,
         where + "VenderName is missing; VenderStyle is missing; InstallPath is missing; "
                 "WindowsPath is missing; SystemPath is missing; HardwareID is missing"},
        {"file unparsable", "not a registry file\n",
         MachineFile() + ": the installation key "
                         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin cannot be "
                         "opened (error 1009, the file cannot be parsed)"},
    };
    for (const Case& c : cases) {
        // registry_ outlives the cases, so a load has to take in the rewritten file instead of
        // answering from what it read before.
        WriteMachineFile(c.Text);
        common::Installation installation(registry_);
        installation.RecordProblem = "from before";
        EXPECT_EQ(common::LoadInstallRecord(installation), c.Problem.empty()) << c.What;
        EXPECT_EQ(installation.RecordProblem, c.Problem) << c.What;
    }
}

TEST_F(InstallRecordTest, MissingKeyFailsAndIsLeftBehindWhereItMayBeCreated) {
    // Opening creates the missing key, so the load fails for want of values yet leaves the key's
    // line in a new file.
    EXPECT_FALSE(common::LoadInstallRecord(installation_));
    EXPECT_NE(ReadText(MachineFile()).find(Key), std::string::npos);

    fs::remove(MachineFile());
    // Without write permission on the directory the file cannot be created, so this load leaves
    // nothing behind. The step relies on permission bits being enforced, which they are not for
    // root.
    fs::permissions(dir_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(common::LoadInstallRecord(installation_));
    EXPECT_FALSE(fs::exists(MachineFile()));
    fs::permissions(dir_.Path(), fs::perms::owner_all);
}

// No load has run, so the Installation has no key yet. The mode must stay 1 and no file may
// appear, whereas opening a key would create one.
TEST_F(InstallRecordTest, BeforeTheKeyIsKnownNothingTouchesTheRegistry) {
    installation_.CalibrationMode = 1;
    EXPECT_FALSE(common::ReadInstallRecord(installation_));
    EXPECT_FALSE(common::ReadCalibrationMode(installation_));
    EXPECT_FALSE(common::WriteCalibrationMode(installation_));
    EXPECT_EQ(installation_.CalibrationMode, 1);
    EXPECT_FALSE(fs::exists(MachineFile()));
}

TEST_F(InstallRecordTest, ReadCalibrationModeTakesOnlyANumber) {
    struct Case {
        const char* What;
        std::string Value;
        bool Reads;
        std::int32_t Mode;
    };
    const Case cases[] = {
        {"missing", "", false, 0},
        {"as text", "\"CalibrationMode\"=\"1\"\n", false, 0},
        {"as number", "\"CalibrationMode\"=dword:00000001\n", true, 1},
    };
    for (const Case& c : cases) {
        // The mode is not part of the record, so the load succeeds in all three cases and only the
        // mode's own read differs.
        WriteMachineFile(Header + Key + FirstFive + HardwareId + c.Value);
        common::Installation installation(registry_);
        ASSERT_TRUE(common::LoadInstallRecord(installation));
        EXPECT_EQ(common::ReadCalibrationMode(installation), c.Reads) << c.What;
        EXPECT_EQ(installation.CalibrationMode, c.Mode) << c.What;
    }
}

TEST_F(InstallRecordTest, WrittenCalibrationModeReadsBack) {
    WriteMachineFile(Header + Key + FirstFive + HardwareId);
    ASSERT_TRUE(common::LoadInstallRecord(installation_));
    installation_.CalibrationMode = 1;
    ASSERT_TRUE(common::WriteCalibrationMode(installation_));
    EXPECT_EQ(ReadText(MachineFile()),
              Header + Key + FirstFive + HardwareId + "\"CalibrationMode\"=dword:00000001\n");

    // A second Registry on the same files has to get the value from disk, not from anything the
    // first one holds in memory.
    Registry again(registry_.Locations());
    common::Installation later(again);
    ASSERT_TRUE(common::LoadInstallRecord(later));
    ASSERT_TRUE(common::ReadCalibrationMode(later));
    EXPECT_EQ(later.CalibrationMode, 1);

    // Where the user may not write, the choice lives in memory only.
    fs::permissions(MachineFile(), fs::perms::owner_read);
    // The directory is still writable, so the read-only file by itself has to make the write fail.
    // The other Installation then still reads the stored 1, not 0.
    installation_.CalibrationMode = 0;
    EXPECT_FALSE(common::WriteCalibrationMode(installation_));
    ASSERT_TRUE(common::ReadCalibrationMode(later));
    EXPECT_EQ(later.CalibrationMode, 1);
}

// As regedit exports: UTF-16LE with its byte-order mark and CRLF line ends.
std::string AsRegeditExport(const std::string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char c : text) {
        if (c == '\n') {
            // The length is given because a plain literal would end at its first zero byte. With
            // the lines below, a line end becomes 0D 00 0A 00.
            bytes += std::string("\r\0", 2);
        }
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

TEST_F(InstallRecordTest, ARegeditExportIsLoadedAndKeepsItsFormWhenWritten) {
    // The mode is already present as 0, so the write has to change it in place, before the closing
    // blank line.
    const std::string exported =
        Header + Key + FirstFive + HardwareId + "\"CalibrationMode\"=dword:00000000\n\n";
    WriteMachineFile(AsRegeditExport(exported));
    ASSERT_TRUE(common::LoadInstallRecord(installation_));
    EXPECT_EQ(installation_.Record.VenderStyle, "1 3 20 09 12");
    EXPECT_EQ(installation_.Record.HardwareID, "HID\\VID_16FD&PID_5453");

    installation_.CalibrationMode = 1;
    ASSERT_TRUE(common::WriteCalibrationMode(installation_));
    std::string expected = exported;
    expected.replace(expected.find("dword:00000000"), 14, "dword:00000001");
    EXPECT_EQ(ReadText(MachineFile()), AsRegeditExport(expected));
}

}  // namespace
