#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "common/core/InstallRecord.h"
#include "support/Processes.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Ran {
    int status = -1;
    std::string output;  // standard output and error together
};

Ran Shell(const std::string& command) {
    Ran r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return r;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        r.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// One package for all the tests, built from this tree and unpacked.
class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        const Ran built =
            Shell("cd " + Quoted(dir_->Path().string()) + " && " + Quoted(TOUCHSCREEN_CPACK) +
                  " -G DEB --config " + Quoted(TOUCHSCREEN_BUILD_DIR "/CPackConfig.cmake") +
                  " -B " + Quoted(dir_->Path().string()));
        deb_ = (dir_->Path() / ("touchscreen_" TOUCHSCREEN_VERSION "_amd64.deb")).string();
        buildLog_ = built.output;
        if (built.status == 0 && fs::exists(deb_)) {
            Shell("dpkg-deb -x " + Quoted(deb_) + " " + Quoted(Root().string()));
            Shell("dpkg-deb -e " + Quoted(deb_) + " " + Quoted(Control().string()));
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(fs::exists(deb_)) << buildLog_; }

    static fs::path Root() { return dir_->Path() / "root"; }
    static fs::path Control() { return dir_->Path() / "control"; }
    static std::string Field(const std::string& name) {
        std::string value = Shell("dpkg-deb -f " + Quoted(deb_) + " " + name).output;
        while (!value.empty() && value.back() == '\n') {
            value.pop_back();
        }
        return value;
    }
    // The unpacked program, on a simulated bus of one controller, in an
    // environment of its own: whatever it keeps between runs stays in the
    // test's folder.
    static Ran Ctl(const std::string& arguments, const std::string& environment = "") {
        const fs::path home = dir_->Path() / "ctl-home";
        const fs::path scenario = dir_->Path() / "one-controller.ini";
        if (!fs::exists(scenario)) {
            fs::create_directories(home);
            std::ofstream(scenario) << "[controller]\nport = 1-1\n";
        }
        return Shell("env -i PATH=/usr/bin:/bin HOME=" + Quoted(home.string()) +
                     " XDG_RUNTIME_DIR=" + Quoted(home.string()) + " XDG_STATE_HOME=" +
                     Quoted(home.string()) + " XDG_CONFIG_HOME=" + Quoted(home.string()) +
                     " TOUCHSCREEN_HID=sim TOUCHSCREEN_SIM=" + Quoted(scenario.string()) + " " +
                     environment + " " + Quoted((Root() / "usr/bin/touchscreenctl").string()) +
                     " " + arguments);
    }
    // A maintainer script of the package, run on the unpacked tree.
    static Ran Script(const std::string& name, const std::string& argument) {
        return Shell("DPKG_ROOT=" + Quoted(Root().string()) + " sh " +
                     Quoted((Control() / name).string()) + " " + argument);
    }

    static TempDir* dir_;
    static std::string deb_;
    static std::string buildLog_;
};

TempDir* Package::dir_ = nullptr;
std::string Package::deb_;
std::string Package::buildLog_;

TEST_F(Package, NamesItselfAndItsDependencies) {
    EXPECT_EQ(Field("Package"), "touchscreen");
    EXPECT_EQ(Field("Version"), TOUCHSCREEN_VERSION);
    EXPECT_EQ(Field("Architecture"), "amd64");
    EXPECT_NE(Field("Maintainer").find('@'), std::string::npos);
    // Computed from the binaries: each library they link, with a version.
    const std::string depends = Field("Depends");
    for (const char* library : {"libc6 (>=", "libstdc++6 (>=", "libqt6core6 (>=",
                                "libqt6widgets6 (>=", "libudev1 (>=", "libxcb1"}) {
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
    }
    // Loaded at run time, so no link shows them.
    for (const char* loaded : {"qt6-qpa-plugins", "libglib2.0-0 (>= 2.39.4)"}) {
        EXPECT_NE(depends.find(loaded), std::string::npos) << loaded << " in " << depends;
    }
}

TEST_F(Package, HoldsTheProgramsTheRuleTheEntriesAndTheManualPages) {
    for (const char* program : {"usr/bin/ctlpanel", "usr/bin/autoapply", "usr/bin/touchscreenctl",
                                "usr/libexec/touchscreen/touchscreen-install-record"}) {
        SCOPED_TRACE(program);
        struct stat info {};
        ASSERT_EQ(::stat((Root() / program).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0755u);
        // Stripped: no debugging sections left.
        const Ran sections = Shell("objdump -h " + Quoted((Root() / program).string()));
        ASSERT_EQ(sections.status, 0) << sections.output;
        EXPECT_NE(sections.output.find(" .text "), std::string::npos);
        EXPECT_EQ(sections.output.find(".debug_"), std::string::npos);
    }
    EXPECT_NE(ReadText(Root() / "usr/lib/udev/rules.d/70-touchscreen.rules")
                  .find("ATTRS{idVendor}==\"16fd\", ATTRS{idProduct}==\"5453\", TAG+=\"uaccess\""),
              std::string::npos);
    for (const char* page : {"ctlpanel", "autoapply", "touchscreenctl"}) {
        SCOPED_TRACE(page);
        const Ran man =
            Shell("zcat " +
                  Quoted((Root() / "usr/share/man/man1" / (std::string(page) + ".1.gz")).string()));
        EXPECT_EQ(man.status, 0);
        EXPECT_EQ(man.output.find(".TH "), 0u);
    }
    for (const char* doc : {"copyright", "changelog.gz", "README.md", "installation-record.md"}) {
        EXPECT_TRUE(fs::exists(Root() / "usr/share/doc/touchscreen" / doc)) << doc;
    }
    EXPECT_NE(Shell("zcat " + Quoted((Root() / "usr/share/doc/touchscreen/changelog.gz").string()))
                  .output.find("touchscreen (" TOUCHSCREEN_VERSION ")"),
              std::string::npos);

    // The record is written on the target machine, never shipped.
    EXPECT_FALSE(fs::exists(Root() / "etc/touchscreen"));
    EXPECT_EQ(ReadText(Control() / "conffiles"),
              "/etc/xdg/autostart/touchscreen-autoapply.desktop\n");
}

TEST_F(Package, EntriesStartTheInstalledProgramsWithTheirIcon) {
    struct Case {
        const char* entry;
        const char* exec;
        bool shown;
    };
    const Case cases[] = {
        {"etc/xdg/autostart/touchscreen-autoapply.desktop", "/usr/bin/autoapply", false},
        {"usr/share/applications/touchscreen-ctlpanel.desktop", "/usr/bin/ctlpanel", true},
        {"usr/share/applications/touchscreen-doubleclick.desktop", "/usr/bin/autoapply /SDC", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string text = ReadText(Root() / c.entry);
        EXPECT_EQ(text.find("[Desktop Entry]\nType=Application\n"), 0u) << text;
        EXPECT_NE(text.find("\nExec=" + std::string(c.exec) + "\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("NoDisplay=true") == std::string::npos, c.shown);
        std::smatch icon;
        ASSERT_TRUE(std::regex_search(text, icon, std::regex("\nIcon=([^\n]+)\n")));
        const fs::path file =
            Root() / "usr/share/icons/hicolor/scalable/apps" / (icon[1].str() + ".svg");
        EXPECT_NE(ReadText(file).find("<svg"), std::string::npos) << file;
    }
}

// The desktop's own checker accepts every entry as installed.
TEST_F(Package, EntriesPassTheDesktopEntryValidator) {
    if (Shell("command -v desktop-file-validate").status != 0) {
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian: desktop-file-utils)";
    }
    for (const char* entry : {"etc/xdg/autostart/touchscreen-autoapply.desktop",
                              "usr/share/applications/touchscreen-ctlpanel.desktop",
                              "usr/share/applications/touchscreen-doubleclick.desktop"}) {
        const Ran validated = Shell("desktop-file-validate " + Quoted((Root() / entry).string()));
        EXPECT_EQ(validated.status, 0) << entry << "\n" << validated.output;
        EXPECT_EQ(validated.output, "") << entry;
    }
}

// postinst writes the record only where there is none; removal keeps it,
// purge takes away what postinst wrote and nothing else.
TEST_F(Package, MaintainerScriptsWriteTheRecordOnceAndPurgeRemovesIt) {
    const fs::path record = Root() / "etc/touchscreen/machine.reg";
    fs::remove_all(Root() / "etc/touchscreen");
    fs::remove_all(Root() / "var");

    const Ran configured = Script("postinst", "configure");
    ASSERT_EQ(configured.status, 0) << configured.output;
    platform::registry::Registry registry({record.string(), ""});
    common::Installation installation(registry);
    ASSERT_TRUE(common::LoadInstallRecord(installation)) << ReadText(record);
    EXPECT_EQ(installation.Record.InstallPath, "/usr/share/touchscreen");
    EXPECT_EQ(installation.Record.VenderStyle, "13200912");

    // An administrator's change survives an upgrade and a removal.
    const std::string edited = ReadText(record) + "\"CalibrationMode\"=dword:00000000\n";
    std::ofstream(record, std::ios::binary) << edited;
    ASSERT_EQ(Script("postinst", "configure").status, 0);
    EXPECT_EQ(ReadText(record), edited);
    ASSERT_EQ(Script("postrm", "remove").status, 0);
    EXPECT_EQ(ReadText(record), edited);

    ASSERT_EQ(Script("postrm", "purge").status, 0);
    EXPECT_FALSE(fs::exists(Root() / "etc/touchscreen"));
    EXPECT_FALSE(fs::exists(Root() / "var/lib/touchscreen"));

    // A record that was there before the package is the administrator's.
    fs::create_directories(record.parent_path());
    const std::string own = "Windows Registry Editor Version 5.00\n\n; kept\n";
    std::ofstream(record, std::ios::binary) << own;
    ASSERT_EQ(Script("postinst", "configure").status, 0);
    ASSERT_EQ(Script("postrm", "purge").status, 0);
    EXPECT_EQ(ReadText(record), own);
    fs::remove_all(Root() / "etc/touchscreen");
}

// The scripts tell udev of the rule only where it runs, never in a chroot or
// when dpkg installs into another root, and a udevadm that fails never fails
// them. Each runs with a /run of its own, with or without udev's control
// socket, so the machine's own is left alone; in that mount namespace
// ischroot would always answer yes, so it answers as the case says.
TEST_F(Package, MaintainerScriptsCallUdevOnlyWhereItRunsAndNeverFailOnIt) {
    if (Shell("unshare --mount --propagation private true").status != 0) {
        GTEST_SKIP() << "a mount namespace of its own needs root (unshare --mount)";
    }
    const fs::path bin = dir_->Path() / "stand-ins";
    const fs::path calls = dir_->Path() / "udevadm.calls";
    fs::create_directories(bin);
    std::ofstream(bin / "udevadm")
        << "#!/bin/sh\necho \"$*\" >> " << Quoted(calls.string()) << "\nexit 1\n";
    std::ofstream(bin / "ischroot") << "#!/bin/sh\n[ \"$IN_CHROOT\" = yes ]\n";
    for (const char* tool : {"udevadm", "ischroot"}) {
        fs::permissions(bin / tool, fs::perms::owner_all);
    }
    const fs::path privateRun = dir_->Path() / "private-run";
    std::ofstream(privateRun)
        << "set -e\nmount -t tmpfs tmpfs /run\nif [ \"$1\" = udev ]; then\n  mkdir /run/udev\n"
           "  perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => \"/run/udev/control\", "
           "Listen => 1) or die \"$!\\n\"'\nfi\nshift\nexec \"$@\"\n";

    enum Where { Here, OtherRoot, Chroot };
    struct Case {
        const char* script;
        const char* argument;
        bool udevRuns;
        Where where;
        const char* calls;
    };
    // Only removal writes nothing on this machine, so only it runs without
    // DPKG_ROOT.
    const Case cases[] = {
        {"postinst", "configure", true, OtherRoot, ""},
        {"postrm", "remove", true, OtherRoot, ""},
        {"postrm", "purge", true, OtherRoot, ""},
        {"postrm", "remove", true, Here, "control --reload-rules\n"},
        {"postrm", "remove", false, Here, ""},
        {"postrm", "remove", true, Chroot, ""},
    };
    fs::remove_all(Root() / "etc/touchscreen");
    fs::remove_all(Root() / "var");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " " + c.argument + (c.udevRuns ? ", udev" : "") +
                     (c.where == OtherRoot ? ", DPKG_ROOT"
                      : c.where == Chroot  ? ", chroot"
                                           : ""));
        fs::remove(calls);
        const std::string environment =
            "PATH=" + Quoted(bin.string()) +
            ":/usr/bin:/bin IN_CHROOT=" + (c.where == Chroot ? "yes" : "no") +
            (c.where == OtherRoot ? " DPKG_ROOT=" + Quoted(Root().string()) : "");
        const Ran ran =
            Shell("unshare --mount --propagation private sh " + Quoted(privateRun.string()) +
                  (c.udevRuns ? " udev" : " none") + " env -u DPKG_ROOT " + environment + " sh " +
                  Quoted((Control() / c.script).string()) + " " + c.argument);
        EXPECT_EQ(ran.status, 0) << ran.output;
        EXPECT_EQ(ReadText(calls), c.calls);
    }
    EXPECT_FALSE(fs::exists(Root() / "etc/touchscreen"));
}

TEST_F(Package, UnpackedTouchscreenctlWorksOnTheSimulatedBus) {
    const std::string log = (dir_->Path() / "reports.log").string();
    const std::string logged = "TOUCHSCREEN_SIM_LOG=" + Quoted(log);

    const Ran list = Ctl("list --json");
    ASSERT_EQ(list.status, 0) << list.output;
    const QJsonArray devices =
        QJsonDocument::fromJson(QByteArray::fromStdString(list.output))["devices"].toArray();
    ASSERT_EQ(devices.size(), 1) << list.output;
    EXPECT_EQ(devices[0].toObject()["path"].toString(), "sim:1-1:0");
    const QJsonDocument shown =
        QJsonDocument::fromJson(QByteArray::fromStdString(Ctl("show --json").output));
    EXPECT_EQ(shown["sections"]["feedback_sound"]["summary"].toString(), "Touch Down Only");

    // One bad value among good ones: nothing reaches the controller.
    fs::remove(log);
    const Ran bad = Ctl("set sound=both tone=100 mode=stream", logged);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("tone: \"100\" is not allowed; allowed: 200 to 5000"),
              std::string::npos)
        << bad.output;
    EXPECT_EQ(ReadText(log).find(" set "), std::string::npos) << ReadText(log);

    // A good set: the feedback section with its own command, then a read back.
    const Ran good = Ctl("set sound=both", logged);
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_EQ(good.output, "feedback sound: Both Touch Down & Lift Off\n");
    const std::string reports = ReadText(log);
    const auto set = reports.find("sim:1-1:0 set 0004");
    ASSERT_NE(set, std::string::npos) << reports;
    EXPECT_NE(reports.find("sim:1-1:0 get 00", set), std::string::npos) << reports;

    // A file from export imports into the controller it came from as nothing to do.
    const std::string file = (dir_->Path() / "panel.conf").string();
    ASSERT_EQ(Ctl("export " + Quoted(file)).status, 0);
    EXPECT_NE(Ctl("import " + Quoted(file)).output.find("nothing to change"), std::string::npos);

    for (const auto& [arguments, status] : std::vector<std::pair<std::string, int>>{
             {"show -d 9", 3}, {"bogus", 2}, {"set", 2}, {"show --help", 0}}) {
        EXPECT_EQ(Ctl(arguments).status, status) << arguments;
    }
    // A bus with a controller this user may not open.
    const std::string scenario = (dir_->Path() / "refused.ini").string();
    std::ofstream(scenario) << "[controller]\nfault-open-write = 13\n";
    const Ran refused = Ctl("show", "TOUCHSCREEN_SIM=" + Quoted(scenario));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("udev rule 70-touchscreen.rules"), std::string::npos)
        << refused.output;
}

// The unpacked control panel starts on the record the package's script
// writes, and waits in its device dialog.
TEST_F(Package, UnpackedControlPanelStartsOnThePackagesRecord) {
    fs::remove_all(Root() / "etc/touchscreen");
    fs::remove_all(Root() / "var");
    ASSERT_EQ(Script("postinst", "configure").status, 0);
    const fs::path record = Root() / "etc/touchscreen/machine.reg";
    const fs::path session = dir_->Path() / "session";
    fs::create_directories(session);
    fs::permissions(session, fs::perms::owner_all);
    const std::string boxes = (dir_->Path() / "boxes").string();

    std::vector<std::string> env = {
        "PATH=/usr/bin:/bin",
        "HOME=" + (dir_->Path() / "home").string(),
        "QT_QPA_PLATFORM=offscreen",
        "TOUCHSCREEN_HID=sim",
        "TOUCHSCREEN_MACHINE_REGISTRY=" + record.string(),
        "TOUCHSCREEN_USER_REGISTRY=" + (dir_->Path() / "user.reg").string(),
        "TOUCHSCREEN_SESSION_DIR=" + session.string(),
        "TOUCHSCREEN_BOXES=" + boxes,
        "XDG_RUNTIME_DIR=" + session.string(),
    };
    Processes processes;
    const pid_t pid = processes.Start((Root() / "usr/bin/ctlpanel").string(), {}, env);
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (ReadText(record).find("\"CalibrationMode\"=dword:00000001") == std::string::npos &&
           std::chrono::steady_clock::now() < until && processes.WaitFor(pid, 50ms) == -1) {
    }
    EXPECT_NE(ReadText(record).find("\"CalibrationMode\"=dword:00000001"), std::string::npos);
    EXPECT_EQ(processes.WaitFor(pid, 300ms), -1) << "ctlpanel ended: " << ReadText(boxes);
    EXPECT_EQ(ReadText(boxes), "");
    processes.KillAll();
    fs::remove_all(Root() / "etc/touchscreen");
}

// Debian's own checker finds no error and no warning in the package.
TEST_F(Package, LintianFindsNoErrorOrWarning) {
    if (Shell("command -v lintian").status != 0) {
        GTEST_SKIP() << "lintian is not installed";
    }
    const Ran lintian = Shell("lintian --fail-on error,warning " + Quoted(deb_));
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    // The first line of the report is a line too.
    const std::string lines = "\n" + lintian.output;
    EXPECT_EQ(lines.find("\nE: "), std::string::npos) << lintian.output;
    EXPECT_EQ(lines.find("\nW: "), std::string::npos) << lintian.output;
}

}  // namespace
