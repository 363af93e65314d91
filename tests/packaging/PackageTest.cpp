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
#include <sstream>

#include "common/core/InstallRecord.h"
#include "support/Processes.h"
#include "support/ReadText.h"
#include "support/TempDir.h"
#include "support/hidraw/FakeSysfs.h"
#include "support/hidraw/HidrawNodes.h"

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

// One word for sh, whatever the text holds.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

const std::string Tools = "touchscreen-tools";
const std::string Desktop = "touchscreen";

// Both packages for all the tests, built from this tree and unpacked: each
// alone, and both together as an installation has them.
class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        const Ran built =
            Shell("cd " + Quoted(dir_->Path().string()) + " && " + Quoted(TOUCHSCREEN_CPACK) +
                  " -G DEB --config " + Quoted(TOUCHSCREEN_BUILD_DIR "/CPackConfig.cmake") +
                  " -B " + Quoted(dir_->Path().string()));
        buildLog_ = built.output;
        built_ = built.status == 0;
        for (const std::string& package : {Tools, Desktop}) {
            const std::string deb = Deb(package);
            built_ = built_ && fs::exists(deb);
            if (fs::exists(deb)) {
                fs::create_directories(Own(package));
                fs::create_directories(Control(package).parent_path());
                Shell("dpkg-deb -x " + Quoted(deb) + " " + Quoted(Root().string()));
                Shell("dpkg-deb -x " + Quoted(deb) + " " + Quoted(Own(package).string()));
                Shell("dpkg-deb -e " + Quoted(deb) + " " + Quoted(Control(package).string()));
            }
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(built_) << buildLog_; }

    static std::string Deb(const std::string& package) {
        return (dir_->Path() / (package + "_" TOUCHSCREEN_PACKAGE_VERSION "_amd64.deb")).string();
    }
    static fs::path Root() { return dir_->Path() / "root"; }
    static fs::path Own(const std::string& package) { return dir_->Path() / "alone" / package; }
    static fs::path Control(const std::string& package) {
        return dir_->Path() / "control" / package;
    }
    static std::string Field(const std::string& package, const std::string& name) {
        std::string value = Shell("dpkg-deb -f " + Quoted(Deb(package)) + " " + name).output;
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
    // A maintainer script of a package, run on the unpacked tree.
    static Ran Script(const std::string& package, const std::string& name,
                      const std::string& argument) {
        return Shell("DPKG_ROOT=" + Quoted(Root().string()) + " sh " +
                     Quoted((Control(package) / name).string()) + " " + argument);
    }

    static TempDir* dir_;
    static bool built_;
    static std::string buildLog_;
};

TempDir* Package::dir_ = nullptr;
bool Package::built_ = false;
std::string Package::buildLog_;

TEST_F(Package, NamesItselfAndItsDependencies) {
    for (const std::string& package : {Tools, Desktop}) {
        SCOPED_TRACE(package);
        EXPECT_EQ(Field(package, "Package"), package);
        EXPECT_EQ(Field(package, "Source"), "touchscreen");
        EXPECT_EQ(Field(package, "Version"), TOUCHSCREEN_PACKAGE_VERSION);
        EXPECT_EQ(Field(package, "Version").rfind(TOUCHSCREEN_VERSION "-", 0), 0u);
        EXPECT_EQ(Field(package, "Architecture"), "amd64");
        EXPECT_NE(Field(package, "Maintainer").find('@'), std::string::npos);
    }
    // Computed from the binaries: each library they link, with a version.
    struct Case {
        std::string package;
        std::vector<std::string> depends;
    };
    const Case cases[] = {
        {Tools, {"libc6 (>=", "libstdc++6 (>=", "libxcb1", "libxcb-randr0", "libxcb-xinput0"}},
        {Desktop,
         {"libc6 (>=", "libstdc++6 (>=", "libqt6core6 (>=", "libqt6widgets6 (>=", "libudev1 (>=",
          "libxcb1",
          // Loaded at run time, so no link shows them.
          "qt6-qpa-plugins", "libglib2.0-0 (>= 2.39.4)",
          // The command line and the rule come from the tools, of this very build.
          "touchscreen-tools (= " TOUCHSCREEN_PACKAGE_VERSION ")"}},
    };
    for (const Case& c : cases) {
        const std::string depends = Field(c.package, "Depends");
        for (const std::string& library : c.depends) {
            EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
        }
    }
    // The command line runs where no desktop is: nothing of Qt or GLib, and
    // of X only the protocol's three small C libraries.
    const std::string tools = Field(Tools, "Depends");
    for (const char* desktop : {"qt", "glib", "libudev", "libgl", "libx11", "libxcb-xkb",
                                "libxcb-icccm", "libxcb-util"}) {
        EXPECT_EQ(tools.find(desktop), std::string::npos) << desktop << " in " << tools;
    }
    // Up to 1.0.0 one package held the command line and the rule.
    EXPECT_EQ(Field(Tools, "Breaks"), "touchscreen (<< 1.0.0-1)");
    EXPECT_EQ(Field(Tools, "Replaces"), "touchscreen (<< 1.0.0-1)");
}

TEST_F(Package, EachFileIsInItsOwnPackageOnly) {
    struct Case {
        const char* path;
        const std::string& package;
    };
    const Case cases[] = {
        {"usr/bin/touchscreenctl", Tools},
        {"usr/lib/udev/rules.d/70-touchscreen.rules", Tools},
        {"usr/lib/systemd/system/touchscreen-provision@.service", Tools},
        {"usr/share/bash-completion/completions/touchscreenctl", Tools},
        {"usr/share/man/man1/touchscreenctl.1.gz", Tools},
        {"usr/share/doc/touchscreen-tools/copyright", Tools},
        {"usr/share/doc/touchscreen-tools/changelog.Debian.gz", Tools},
        {"usr/share/doc/touchscreen-tools/README.md.gz", Tools},
        {"usr/bin/ctlpanel", Desktop},
        {"usr/bin/autoapply", Desktop},
        {"usr/libexec/touchscreen/touchscreen-install-record", Desktop},
        {"etc/xdg/autostart/touchscreen-autoapply.desktop", Desktop},
        {"usr/share/applications/touchscreen-ctlpanel.desktop", Desktop},
        {"usr/share/applications/touchscreen-check.desktop", Desktop},
        {"usr/share/applications/touchscreen-doubleclick.desktop", Desktop},
        {"usr/share/icons/hicolor/scalable/apps/touchscreen-control.svg", Desktop},
        {"usr/share/man/man1/ctlpanel.1.gz", Desktop},
        {"usr/share/man/man1/autoapply.1.gz", Desktop},
        {"usr/share/doc/touchscreen/copyright", Desktop},
        {"usr/share/doc/touchscreen/changelog.Debian.gz", Desktop},
        {"usr/share/doc/touchscreen/README.md.gz", Desktop},
        {"usr/share/doc/touchscreen/installation-record.md.gz", Desktop},
    };
    for (const Case& c : cases) {
        const std::string& other = c.package == Tools ? Desktop : Tools;
        EXPECT_TRUE(fs::exists(Own(c.package) / c.path)) << c.path << " in " << c.package;
        EXPECT_FALSE(fs::exists(Own(other) / c.path)) << c.path << " in " << other;
    }
    // Nothing is in both: dpkg would refuse to install the second.
    for (const auto& entry : fs::recursive_directory_iterator(Own(Tools))) {
        if (!entry.is_directory()) {
            const fs::path path = fs::relative(entry.path(), Own(Tools));
            EXPECT_FALSE(fs::exists(Own(Desktop) / path)) << path;
        }
    }
    // The record is written on the target machine, never shipped.
    EXPECT_FALSE(fs::exists(Root() / "etc/touchscreen"));
    EXPECT_EQ(ReadText(Control(Desktop) / "conffiles"),
              "/etc/xdg/autostart/touchscreen-autoapply.desktop\n");
    EXPECT_FALSE(fs::exists(Control(Tools) / "conffiles"));
}

TEST_F(Package, HoldsStrippedProgramsVersionedPagesAndTheRule) {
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
    // The version the windows show is the project's.
    for (const char* program : {"usr/bin/ctlpanel", "usr/bin/autoapply"}) {
        EXPECT_NE(ReadText(Root() / program).find(TOUCHSCREEN_VERSION "-USB"), std::string::npos)
            << program;
    }
    const std::string rule = ReadText(Root() / "usr/lib/udev/rules.d/70-touchscreen.rules");
    EXPECT_NE(rule.find("ATTRS{idVendor}==\"16fd\", ATTRS{idProduct}==\"5453\", TAG+=\"uaccess\""),
              std::string::npos);
    for (const char* page : {"ctlpanel", "autoapply", "touchscreenctl"}) {
        SCOPED_TRACE(page);
        const Ran man =
            Shell("zcat " +
                  Quoted((Root() / "usr/share/man/man1" / (std::string(page) + ".1.gz")).string()));
        EXPECT_EQ(man.status, 0);
        EXPECT_EQ(man.output.find(".TH "), 0u);
        EXPECT_NE(man.output.substr(0, man.output.find('\n'))
                      .find("\"touchscreen " TOUCHSCREEN_VERSION "\""),
                  std::string::npos)
            << man.output.substr(0, 80);
    }
    for (const std::string& package : {Tools, Desktop}) {
        const fs::path changelog = Own(package) / "usr/share/doc" / package / "changelog.Debian.gz";
        EXPECT_EQ(Shell("zcat " + Quoted(changelog.string()))
                      .output.find("touchscreen (" TOUCHSCREEN_PACKAGE_VERSION ") "),
                  0u)
            << package;
    }
}

// As policy wants them: a document over 4 kB compressed with gzip -9n (no
// name, no time), the copyright never; and every link in a document leads to
// a file that the package or one it depends on installs.
TEST_F(Package, DocumentsAreCompressedAsPolicySaysAndLinkOnlyShippedFiles) {
    const std::regex link(R"(\[[^\]]*\]\(([^)#]*)(#[^)]*)?\))");
    for (const std::string& package : {Tools, Desktop}) {
        SCOPED_TRACE(package);
        const fs::path folder = Own(package) / "usr/share/doc" / package;
        // The desktop package's documents may link the tools', which it depends on.
        const fs::path installed = package == Tools ? Own(Tools) : Root();
        int links = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            const std::string bytes = ReadText(entry.path());
            SCOPED_TRACE(name);
            if (name.ends_with(".gz")) {
                ASSERT_GE(bytes.size(), 10u);
                EXPECT_EQ(bytes.substr(0, 3), std::string("\x1f\x8b\x08"));
                EXPECT_EQ(bytes[3] & 0x08, 0) << "a file name is stored";
                EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << "a time is stored";
                EXPECT_EQ(bytes[8], 2) << "not compressed with -9";
            } else {
                EXPECT_LE(bytes.size(), 4096u);
            }
            if (!name.starts_with("README") && !name.ends_with(".md") &&
                !name.ends_with(".md.gz")) {
                continue;
            }
            const std::string text = name.ends_with(".gz")
                                         ? Shell("zcat " + Quoted(entry.path().string())).output
                                         : bytes;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), link);
                 it != std::sregex_iterator(); ++it) {
                const std::string target = (*it)[1].str();
                if (target.empty() || std::regex_search(target, std::regex("^[a-z]+:"))) {
                    continue;
                }
                ++links;
                const fs::path resolved =
                    installed / fs::relative(folder / target, Own(package)).lexically_normal();
                EXPECT_TRUE(fs::exists(resolved)) << (*it)[0].str() << " -> " << resolved;
            }
        }
        EXPECT_FALSE(fs::exists(folder / "copyright.gz"));
        EXPECT_TRUE(fs::exists(folder / "copyright"));
        // Each README links at least one document beside it.
        EXPECT_GT(links, 0);
    }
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
        {"usr/share/applications/touchscreen-check.desktop", "/usr/bin/ctlpanel --check", true},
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
                              "usr/share/applications/touchscreen-check.desktop",
                              "usr/share/applications/touchscreen-doubleclick.desktop"}) {
        const Ran validated = Shell("desktop-file-validate " + Quoted((Root() / entry).string()));
        EXPECT_EQ(validated.status, 0) << entry << "\n" << validated.output;
        EXPECT_EQ(validated.output, "") << entry;
    }
}

// The desktop package's postinst writes the record only where there is none; removal keeps it,
// purge takes away what postinst wrote and nothing else.
TEST_F(Package, MaintainerScriptsWriteTheRecordOnceAndPurgeRemovesIt) {
    const fs::path record = Root() / "etc/touchscreen/machine.reg";
    fs::remove_all(Root() / "etc/touchscreen");
    fs::remove_all(Root() / "var");

    const Ran configured = Script(Desktop, "postinst", "configure");
    ASSERT_EQ(configured.status, 0) << configured.output;
    platform::registry::Registry registry({record.string(), ""});
    common::Installation installation(registry);
    ASSERT_TRUE(common::LoadInstallRecord(installation)) << ReadText(record);
    EXPECT_EQ(installation.Record.InstallPath, "/usr/share/touchscreen");
    EXPECT_EQ(installation.Record.VenderStyle, "13200912");

    // An administrator's change survives an upgrade and a removal.
    const std::string edited = ReadText(record) + "\"CalibrationMode\"=dword:00000000\n";
    std::ofstream(record, std::ios::binary) << edited;
    ASSERT_EQ(Script(Desktop, "postinst", "configure").status, 0);
    EXPECT_EQ(ReadText(record), edited);
    ASSERT_EQ(Script(Desktop, "postrm", "remove").status, 0);
    EXPECT_EQ(ReadText(record), edited);

    ASSERT_EQ(Script(Desktop, "postrm", "purge").status, 0);
    EXPECT_FALSE(fs::exists(Root() / "etc/touchscreen"));
    EXPECT_FALSE(fs::exists(Root() / "var/lib/touchscreen"));

    // A record that was there before the package is the administrator's.
    fs::create_directories(record.parent_path());
    const std::string own = "Windows Registry Editor Version 5.00\n\n; kept\n";
    std::ofstream(record, std::ios::binary) << own;
    ASSERT_EQ(Script(Desktop, "postinst", "configure").status, 0);
    ASSERT_EQ(Script(Desktop, "postrm", "purge").status, 0);
    EXPECT_EQ(ReadText(record), own);
    fs::remove_all(Root() / "etc/touchscreen");
}

// The scripts tell udev and systemd of the rule and the unit only where they
// run, never in a chroot or when dpkg installs into another root, and a
// udevadm or systemctl that fails never fails them. Each runs with a /run of
// its own, with or without udev's control socket and systemd's folder, so the
// machine's own is left alone; in that mount namespace ischroot would always
// answer yes, so it answers as the case says.
TEST_F(Package, MaintainerScriptsCallUdevAndSystemdOnlyWhereTheyRunAndNeverFailOnThem) {
    if (Shell("unshare --mount --propagation private true").status != 0) {
        GTEST_SKIP() << "a mount namespace of its own needs root (unshare --mount)";
    }
    const fs::path bin = dir_->Path() / "stand-ins";
    const fs::path calls = dir_->Path() / "stand-in.calls";
    fs::create_directories(bin);
    for (const char* tool : {"udevadm", "systemctl"}) {
        std::ofstream(bin / tool) << "#!/bin/sh\necho \"" << tool << " $*\" >> "
                                  << Quoted(calls.string()) << "\nexit 1\n";
    }
    std::ofstream(bin / "ischroot") << "#!/bin/sh\n[ \"$IN_CHROOT\" = yes ]\n";
    for (const char* tool : {"udevadm", "systemctl", "ischroot"}) {
        fs::permissions(bin / tool, fs::perms::owner_all);
    }
    const fs::path privateRun = dir_->Path() / "private-run";
    std::ofstream(privateRun)
        << "set -e\nmount -t tmpfs tmpfs /run\ncase $1 in *udev*)\n  mkdir /run/udev\n"
           "  perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => \"/run/udev/control\", "
           "Listen => 1) or die \"$!\\n\"'\nesac\n"
           "case $1 in *systemd*) mkdir -p /run/systemd/system ;; esac\nshift\nexec \"$@\"\n";

    enum Where { Here, OtherRoot, Chroot };
    struct Case {
        const std::string& package;
        const char* script;
        const char* argument;
        const char* running;  // udev, systemd, both or none
        Where where;
        const char* calls;
    };
    const char* const reloadBoth =
        "systemctl daemon-reload\nudevadm control --reload-rules\n"
        "udevadm trigger --subsystem-match=hidraw --action=change\n";
    // The desktop package writes on this machine when it configures or
    // purges, so those run with DPKG_ROOT only.
    const Case cases[] = {
        {Tools, "postinst", "configure", "udev+systemd", Here, reloadBoth},
        {Tools, "postinst", "configure", "udev", Here,
         "udevadm control --reload-rules\nudevadm trigger --subsystem-match=hidraw "
         "--action=change\n"},
        {Tools, "postinst", "configure", "systemd", Here, "systemctl daemon-reload\n"},
        {Tools, "postinst", "configure", "none", Here, ""},
        {Tools, "postinst", "configure", "udev+systemd", OtherRoot, ""},
        {Tools, "postinst", "configure", "udev+systemd", Chroot, ""},
        {Tools, "postrm", "remove", "udev+systemd", Here,
         "systemctl daemon-reload\nudevadm control --reload-rules\n"},
        {Tools, "postrm", "remove", "none", Here, ""},
        {Tools, "postrm", "remove", "udev+systemd", OtherRoot, ""},
        {Tools, "postrm", "remove", "udev+systemd", Chroot, ""},
        {Tools, "postrm", "purge", "udev+systemd", Here, ""},
        {Desktop, "postinst", "configure", "udev+systemd", OtherRoot, ""},
        {Desktop, "postrm", "remove", "udev+systemd", Here, ""},
        {Desktop, "postrm", "purge", "udev+systemd", OtherRoot, ""},
    };
    fs::remove_all(Root() / "etc/touchscreen");
    fs::remove_all(Root() / "var");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package + " " + c.script + " " + c.argument + ", " + c.running +
                     (c.where == OtherRoot ? ", DPKG_ROOT"
                      : c.where == Chroot  ? ", chroot"
                                           : ""));
        fs::remove(calls);
        const std::string environment =
            "PATH=" + Quoted(bin.string()) +
            ":/usr/bin:/bin IN_CHROOT=" + (c.where == Chroot ? "yes" : "no") +
            (c.where == OtherRoot ? " DPKG_ROOT=" + Quoted(Root().string()) : "");
        const Ran ran =
            Shell("unshare --mount --propagation private sh " + Quoted(privateRun.string()) + " " +
                  c.running + " env -u DPKG_ROOT " + environment + " sh " +
                  Quoted((Control(c.package) / c.script).string()) + " " + c.argument);
        EXPECT_EQ(ran.status, 0) << ran.output;
        EXPECT_EQ(ReadText(calls), c.calls);
    }
    fs::remove_all(Root() / "etc/touchscreen");
    fs::remove_all(Root() / "var");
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
    ASSERT_EQ(Script(Desktop, "postinst", "configure").status, 0);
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

// A record written by hand before the installation is the administrator's,
// and the package's script leaves it as it is. When a value is missing from it
// or unusable, either program ends with its one box, as designed, and says
// on standard error which value.
TEST_F(Package, AnIncompleteRecordWrittenByHandStopsBothProgramsAndStandardErrorNamesTheValue) {
    const std::string start =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin]\n"
        "\"VenderName\"=\"Morvane\"\n\"VenderStyle\"=\"13200912\"\n";
    const std::string end = "\"WindowsPath\"=\"/\"\n\"SystemPath\"=\"/usr/lib\"\n";
    struct Case {
        const char* what;
        std::string record;
        const char* says;
    };
    const Case cases[] = {
        {"InstallPath missing", start + end + "\"HardwareID\"=\"HID\\\\VID_16FD&PID_5453\"\n",
         "InstallPath is missing"},
        {"HardwareID a number",
         start + "\"InstallPath\"=\"/usr/share/touchscreen\"\n" + end +
             "\"HardwareID\"=dword:00000001\n",
         "HardwareID is stored as dword, not as text"},
    };
    struct Program {
        const char* name;
        const char* title;
    };
    const Program programs[] = {{"ctlpanel", "Tactilis Console"},
                                {"autoapply", "Tactilis Autoload"}};
    const fs::path record = Root() / "etc/touchscreen/machine.reg";
    const fs::path session = dir_->Path() / "session";
    fs::create_directories(session);
    fs::permissions(session, fs::perms::owner_all);
    const std::string boxes = (dir_->Path() / "boxes").string();
    const std::string errors = (dir_->Path() / "errors").string();
    for (const Case& c : cases) {
        for (const Program& program : programs) {
            SCOPED_TRACE(std::string(program.name) + ", " + c.what);
            fs::remove_all(Root() / "etc/touchscreen");
            fs::remove_all(Root() / "var");
            fs::create_directories(record.parent_path());
            std::ofstream(record, std::ios::binary) << c.record;
            ASSERT_EQ(Script(Desktop, "postinst", "configure").status, 0);
            ASSERT_EQ(ReadText(record), c.record);
            fs::remove(boxes);
            fs::remove(errors);

            Processes processes;
            const pid_t pid = processes.Start(
                (Root() / "usr/bin" / program.name).string(), {},
                {"PATH=/usr/bin:/bin", "HOME=" + (dir_->Path() / "home").string(),
                 "QT_QPA_PLATFORM=offscreen", "TOUCHSCREEN_HID=sim",
                 "TOUCHSCREEN_MACHINE_REGISTRY=" + record.string(),
                 "TOUCHSCREEN_USER_REGISTRY=" + (dir_->Path() / "user.reg").string(),
                 "TOUCHSCREEN_SESSION_DIR=" + session.string(), "TOUCHSCREEN_BOXES=" + boxes,
                 "XDG_RUNTIME_DIR=" + session.string(), "GSETTINGS_BACKEND=memory"},
                errors);
            EXPECT_EQ(processes.WaitFor(pid, 20s), 1);
            EXPECT_EQ(ReadText(boxes), std::string("beep\nbox\t") + program.title +
                                           "\tFail to load data from Register File!\t4112\t1\n");
            const std::string said = ReadText(errors);
            EXPECT_NE(said.find(std::string(program.name) + ": " + record.string() + ": "),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
        }
    }
    fs::remove_all(Root() / "etc/touchscreen");
    fs::remove_all(Root() / "var");
}

// The completion as bash runs it: the file that bash-completion loads for the
// command, its function called with the words typed so far.
TEST_F(Package, BashCompletesTheCommandsOptionsAndSettings) {
    const fs::path completion = Root() / "usr/share/bash-completion/completions/touchscreenctl";
    ASSERT_TRUE(fs::exists(completion));
    const auto complete = [&](const std::string& words) {
        // The last word is the one being completed; a trailing space starts a new one.
        const Ran ran = Shell("bash --norc --noprofile -c " +
                              Quoted(". " + completion.string() + " && COMP_WORDS=(" + words +
                                     ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && "
                                     "_touchscreenctl; printf \"%s\\n\" \"${COMPREPLY[@]}\""));
        EXPECT_EQ(ran.status, 0) << words << ": " << ran.output;
        return ran.output;
    };
    struct Case {
        std::string words;
        std::string offered;  // every line, in order
    };
    const Case cases[] = {
        {"touchscreenctl \"\"",
         "list\nshow\nset\nexport\nimport\nbeep\nmonitors\nmap\nkeep-mapped\n"
         "help\n--help\n--version\n"},
        {"touchscreenctl ex", "export\n"},
        {"touchscreenctl import --d", "--device\n--dry-run\n"},
        {"touchscreenctl list -", "--help\n--json\n"},
        {"touchscreenctl set --d", "--device\n--dry-run\n"},
        {"touchscreenctl export --w", "\n"},
        {"touchscreenctl import -- --d", "\n"},
        {"touchscreenctl beep --t", "--tone\n"},
        {"touchscreenctl help s", "show\nset\n"},
        {"touchscreenctl set po", "power-down=\n"},
        {"touchscreenctl set t", "tone=\ntoggle-on=\ntoggle-off=\n"},
        {"touchscreenctl set sound = \"\"", "silence\ntouch-down\nlift-off\nboth\n"},
        {"touchscreenctl set -d 1 mode = d", "drag-drop\n"},
        {"touchscreenctl set right-button =", "off\non\n"},
        {"touchscreenctl beep --tone \"\"", "\n"},
        {"touchscreenctl map --w", "--wait\n"},
        // Without a display no connector can be offered, only the word that clears.
        {"touchscreenctl map -d 1 n", "none\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(complete(c.words), c.offered) << c.words;
    }

    // Whatever the program's help names is offered: a command or option the
    // program gains and the completion lacks fails here.
    // An option's own line in the help: "  -d, --device ADDRESS ..." or "  --json ...".
    const std::regex option(R"((^|\n) +(-[a-z-]+)(, (--[a-z-]+))?)");
    const std::string usage = Ctl("--help").output;
    const std::string commandList =
        usage.substr(usage.find("Commands:"),
                     usage.find("\n\n", usage.find("Commands:")) - usage.find("Commands:"));
    const std::regex command(R"(\n  ([a-z-]+) )");
    int commands = 0;
    for (auto it = std::sregex_iterator(commandList.begin(), commandList.end(), command);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1].str();
        ++commands;
        EXPECT_NE(("\n" + complete("touchscreenctl \"\"")).find("\n" + name + "\n"),
                  std::string::npos)
            << name;
        if (name == "help") {
            continue;
        }
        const std::string help = Ctl(name + " --help").output;
        const std::string offered = "\n" + complete("touchscreenctl " + name + " -");
        for (auto o = std::sregex_iterator(help.begin(), help.end(), option);
             o != std::sregex_iterator(); ++o) {
            for (const int group : {2, 4}) {
                const std::string named = (*o)[group].str();
                EXPECT_TRUE(named.empty() || offered.find("\n" + named + "\n") != std::string::npos)
                    << name << " " << named << " in " << offered;
            }
        }
    }
    EXPECT_GE(commands, 6) << usage;
}

// This machine's / with every change kept in a folder of the test (an
// overlay), entered in a mount namespace of its own: dpkg installs and purges
// there for real and the machine stays as it was. /dev, /run and /sys are the
// root's own (udevadm test writes in /dev), or stand-in folders.
class ThrowAwayRoot {
public:
    explicit ThrowAwayRoot(fs::path folder) : folder_(std::move(folder)) {
        fs::create_directories(folder_);
        std::ofstream(folder_ / "enter")
            << "set -e\nchanges=$1 sys=$2 dev=$3\nshift 3\nroot=$changes/root\n"
               "mkdir -p \"$changes/upper\" \"$changes/work\" \"$root\"\n"
               "mount -t overlay overlay -o "
               "\"lowerdir=/,upperdir=$changes/upper,workdir=$changes/work\" \"$root\"\n"
               "mount -t proc proc \"$root/proc\"\nmount -t tmpfs tmpfs \"$root/run\"\n"
               "mount -t tmpfs tmpfs \"$root/dev\"\n"
               "for node in null zero full random urandom; do\n"
               "  touch \"$root/dev/$node\"\n  mount --bind \"/dev/$node\" \"$root/dev/$node\"\n"
               "done\n"
               "if [ -n \"$dev\" ]; then for node in \"$dev\"/*; do\n"
               "  touch \"$root/dev/${node##*/}\"\n  mount --bind \"$node\" "
               "\"$root/dev/${node##*/}\"\ndone; fi\n"
               "if [ -n \"$sys\" ]; then mount --bind \"$sys\" \"$root/sys\"\n"
               "else mount -t tmpfs tmpfs \"$root/sys\"; fi\n"
               "exec chroot \"$root\" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "
               "LC_ALL=C.UTF-8 sh -c \"$1\"\n";
    }
    // Nothing, or why this machine cannot have one.
    std::string Unavailable() const {
        const Ran ran = Run("true");
        return ran.status == 0 ? "" : ran.output;
    }
    Ran Run(const std::string& command, const fs::path& sys = {}, const fs::path& dev = {}) const {
        return Shell("unshare --mount --propagation private sh " +
                     Quoted((folder_ / "enter").string()) + " " + Quoted(folder_.string()) + " " +
                     Quoted(sys.string()) + " " + Quoted(dev.string()) + " " + Quoted(command));
    }
    // Every file the root has that the machine has not.
    fs::path Changes() const { return folder_ / "upper"; }

private:
    fs::path folder_;
};

#define SKIP_WITHOUT_A_THROW_AWAY_ROOT(root)                                                     \
    if (const std::string why = (root).Unavailable(); !why.empty()) {                            \
        GTEST_SKIP() << "no overlay root in a mount namespace of its own (needs root): " << why; \
    }

// Paths of the changes that name the package, but for dpkg's own records.
std::vector<std::string> Leftovers(const fs::path& changes) {
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator(changes);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string path = fs::relative(it->path(), changes).string();
        if (path == "var/lib/dpkg" || path == "var/log" || path == "var/cache" || path == "tmp") {
            it.disable_recursion_pending();
        } else if (path.find("touchscreen") != std::string::npos) {
            found.push_back(path);
        }
    }
    return found;
}

TEST_F(Package, InstalledAndPurgedInAThrowAwayRootTheyLeaveOnlyTheAdministratorsFile) {
    const ThrowAwayRoot root(dir_->Path() / "throw-away");
    SKIP_WITHOUT_A_THROW_AWAY_ROOT(root);
    const std::string debs = Quoted(Deb(Tools)) + " " + Quoted(Deb(Desktop));
    const Ran installed = root.Run("dpkg -i " + debs);
    ASSERT_EQ(installed.status, 0) << installed.output;
    for (const std::string& package : {Tools, Desktop}) {
        EXPECT_EQ(root.Run("dpkg-query -W -f '${Version} ${Status}' " + package).output,
                  TOUCHSCREEN_PACKAGE_VERSION " install ok installed")
            << package;
    }
    // The configuration script ran for real: the record is there.
    EXPECT_NE(ReadText(root.Changes() / "etc/touchscreen/machine.reg").find("\"InstallPath\""),
              std::string::npos);

    // The command line as installed, and what its files load: no Qt.
    const Ran listed = root.Run("TOUCHSCREEN_HID=sim touchscreenctl list");
    EXPECT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find("sim:1-1:0"), std::string::npos) << listed.output;
    const Ran needed = root.Run(
        "dpkg -L touchscreen-tools | while read -r f; do [ -f \"$f\" ] && "
        "readelf -d \"$f\" 2>/dev/null | grep NEEDED; done; true");
    EXPECT_NE(needed.output.find("[libc.so.6]"), std::string::npos) << needed.output;
    for (const char* library : {"libQt", "libudev", "libglib", "libGL", "libX11"}) {
        EXPECT_EQ(needed.output.find(library), std::string::npos) << needed.output;
    }
    // Of xcb only the protocol, RandR and XInput, for the monitor commands.
    std::istringstream lines(needed.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("[libxcb") != std::string::npos) {
            EXPECT_TRUE(line.find("[libxcb.so.1]") != std::string::npos ||
                        line.find("[libxcb-randr.so.0]") != std::string::npos ||
                        line.find("[libxcb-xinput.so.0]") != std::string::npos)
                << line;
        }
    }
    // bash-completion's own loader finds the completion by the command's name.
    EXPECT_EQ(root.Run("bash -c '. /usr/share/bash-completion/bash_completion && "
                       "__load_completion touchscreenctl && complete -p touchscreenctl'")
                  .output,
              "complete -F _touchscreenctl touchscreenctl\n");
    // systemd's checker reads the unit as systemd would for a node, and
    // finds its program and its manual page.
    const Ran verified = root.Run("systemd-analyze verify touchscreen-provision@hidraw0.service");
    EXPECT_EQ(verified.status, 0) << verified.output;
    EXPECT_EQ(verified.output.find("touchscreen"), std::string::npos) << verified.output;

    // The administrator's settings for the controllers plugged in.
    const Ran written = root.Run(
        "mkdir -p /etc/touchscreen && echo 'sound = both' > /etc/touchscreen/settings.conf");
    ASSERT_EQ(written.status, 0) << written.output;
    const Ran removed = root.Run("dpkg -r touchscreen touchscreen-tools");
    ASSERT_EQ(removed.status, 0) << removed.output;
    EXPECT_FALSE(fs::exists(root.Changes() / "usr/bin/touchscreenctl"));
    // Removal keeps the record and the conffile.
    EXPECT_TRUE(fs::exists(root.Changes() / "etc/touchscreen/machine.reg"));
    EXPECT_TRUE(fs::exists(root.Changes() / "etc/xdg/autostart/touchscreen-autoapply.desktop"));
    const Ran purged = root.Run("dpkg --purge touchscreen touchscreen-tools");
    ASSERT_EQ(purged.status, 0) << purged.output;
    for (const std::string& package : {Tools, Desktop}) {
        EXPECT_NE(root.Run("dpkg-query -W " + package).output.find("no packages found"),
                  std::string::npos)
            << package;
    }
    // What the packages and their scripts wrote is gone; the settings stay.
    EXPECT_EQ(Leftovers(root.Changes()),
              (std::vector<std::string>{"etc/touchscreen", "etc/touchscreen/settings.conf"}));
    ASSERT_EQ(root.Run("rm -r /etc/touchscreen").status, 0);
    EXPECT_EQ(Leftovers(root.Changes()), std::vector<std::string>{});
}

// Earlier releases were one package, touchscreen, with the command line and
// the rule in it: the split packages take those files over on an upgrade.
TEST_F(Package, TheSplitPackagesUpgradeTheSinglePackageOfEarlierReleases) {
    const ThrowAwayRoot root(dir_->Path() / "upgrade");
    SKIP_WITHOUT_A_THROW_AWAY_ROOT(root);
    const fs::path old = dir_->Path() / "old";
    fs::create_directories(old / "DEBIAN");
    fs::create_directories(old / "usr/bin");
    fs::create_directories(old / "usr/lib/udev/rules.d");
    std::ofstream(old / "DEBIAN/control")
        << "Package: touchscreen\nVersion: 1.0.0\nArchitecture: amd64\n"
           "Maintainer: Touchscreen developers <touchscreen@example.org>\n"
           "Description: the single package of earlier releases\n";
    std::ofstream(old / "usr/bin/touchscreenctl") << "#!/bin/sh\necho old\n";
    fs::permissions(old / "usr/bin/touchscreenctl", fs::perms::owner_all);
    std::ofstream(old / "usr/lib/udev/rules.d/70-touchscreen.rules") << "# old\n";
    const fs::path oldDeb = dir_->Path() / "touchscreen_1.0.0_amd64.deb";
    ASSERT_EQ(Shell("dpkg-deb --root-owner-group -b " + Quoted(old.string()) + " " +
                    Quoted(oldDeb.string()))
                  .status,
              0);
    const Ran first = root.Run("dpkg -i " + Quoted(oldDeb.string()));
    ASSERT_EQ(first.status, 0) << first.output;
    // As apt unpacks: the old package is deconfigured while the tools, which
    // break it, come in.
    const Ran upgraded =
        root.Run("dpkg -i --auto-deconfigure " + Quoted(Deb(Tools)) + " " + Quoted(Deb(Desktop)));
    ASSERT_EQ(upgraded.status, 0) << upgraded.output;
    EXPECT_EQ(root.Run("dpkg -S /usr/bin/touchscreenctl").output,
              "touchscreen-tools: /usr/bin/touchscreenctl\n");
    EXPECT_EQ(root.Run("TOUCHSCREEN_HID=sim touchscreenctl list >/dev/null").status, 0);
    EXPECT_NE(ReadText(root.Changes() / "usr/lib/udev/rules.d/70-touchscreen.rules")
                  .find("SYSTEMD_WANTS"),
              std::string::npos);
}

// A stand-in for the part of /sys that udev reads for a hidraw node: the node,
// its HID device, the USB interface and the USB device with its IDs, each
// with its uevent and subsystem as the kernel has them.
void AddUdevSysfsNode(const fs::path& sys, unsigned node, const std::string& port,
                      const std::string& vendor, const std::string& product) {
    const fs::path usb = sys / "devices/pci0000:00/0000:00:14.0/usb1" / port;
    const fs::path interface = usb / (port + ":1.0");
    std::string upperVendor = vendor, upperProduct = product;
    for (std::string* id : {&upperVendor, &upperProduct}) {
        for (char& c : *id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const fs::path hid = interface / ("0003:" + upperVendor + ":" + upperProduct + ".000" +
                                      std::to_string(node + 1));
    const std::string name = "hidraw" + std::to_string(node);
    const fs::path hidraw = hid / "hidraw" / name;
    fs::create_directories(hidraw);
    for (const char* folder : {"bus/usb", "bus/hid", "class/hidraw"}) {
        fs::create_directories(sys / folder);
    }
    std::ofstream(usb / "uevent") << "DEVTYPE=usb_device\nPRODUCT=" << vendor << "/" << product
                                  << "/100\n";
    std::ofstream(usb / "idVendor") << vendor << "\n";
    std::ofstream(usb / "idProduct") << product << "\n";
    std::ofstream(interface / "uevent") << "DEVTYPE=usb_interface\n";
    std::ofstream(hid / "uevent") << "HID_ID=0003:0000" << upperVendor << ":0000" << upperProduct
                                  << "\n";
    std::ofstream(hidraw / "uevent") << "MAJOR=240\nMINOR=" << node << "\nDEVNAME=" << name << "\n";
    std::ofstream(hidraw / "dev") << "240:" << node << "\n";
    const auto link = [&](const fs::path& to, const fs::path& at) {
        fs::create_directory_symlink(fs::relative(to, at.parent_path()), at);
    };
    if (!fs::exists(usb / "subsystem")) {
        link(sys / "bus/usb", usb / "subsystem");
    }
    link(sys / "bus/usb", interface / "subsystem");
    link(sys / "bus/hid", hid / "subsystem");
    link(sys / "class/hidraw", hidraw / "subsystem");
    link(hidraw, sys / "class/hidraw" / name);
}

// The plug-time path: udev's own rule engine (udevadm test, on stand-in
// sysfs entries) gives a controller's node, and only it, the unit, and the
// unit's instance for that node is one systemd accepts. What systemd does
// next is stood in for here: the command it runs, with the instance put in.
TEST_F(Package, UdevAsksSystemdToProvisionEachControllerPluggedInAndNothingElse) {
    const ThrowAwayRoot root(dir_->Path() / "plug");
    SKIP_WITHOUT_A_THROW_AWAY_ROOT(root);
    if (Shell("command -v udevadm").status != 0) {
        GTEST_SKIP() << "udevadm is not installed (Debian: udev)";
    }
    // The tools alone install: the rule and the unit need nothing of the desktop.
    const Ran installed = root.Run("dpkg -i " + Quoted(Deb(Tools)));
    ASSERT_EQ(installed.status, 0) << installed.output;

    const fs::path sys = dir_->Path() / "udev-sys";
    AddUdevSysfsNode(sys, 0, "1-1", "16fd", "5453");
    AddUdevSysfsNode(sys, 1, "1-2", "1a2b", "0101");
    struct Case {
        const char* node;
        bool controller;
    };
    const Case cases[] = {{"hidraw0", true}, {"hidraw1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        // udev refuses a /sys that is not sysfs unless told this one may be.
        const Ran tested =
            root.Run(std::string("SYSTEMD_DEVICE_VERIFY_SYSFS=0 udevadm test --action=add "
                                 "/sys/class/hidraw/") +
                         c.node + " 2>/dev/null",
                     sys);
        ASSERT_EQ(tested.status, 0) << tested.output;
        const std::string wants =
            std::string("\nSYSTEMD_WANTS=touchscreen-provision@") + c.node + ".service\n";
        EXPECT_EQ(tested.output.find(wants) != std::string::npos, c.controller) << tested.output;
        // A device no rule tags has no TAGS line at all.
        std::smatch found;
        const std::string tags =
            std::regex_search(tested.output, found, std::regex("\nTAGS=([^\n]*)\n"))
                ? found[1].str()
                : "";
        EXPECT_EQ(tags.find(":systemd:") != std::string::npos, c.controller) << tested.output;
        EXPECT_EQ(tags.find(":uaccess:") != std::string::npos, c.controller) << tested.output;
    }
    const Ran verified = root.Run("systemd-analyze verify touchscreen-provision@hidraw0.service");
    EXPECT_EQ(verified.status, 0) << verified.output;

    // As systemd: the condition on the settings file, then the command with
    // the instance put in for %I.
    const std::string unit =
        ReadText(root.Changes() / "usr/lib/systemd/system/touchscreen-provision@.service");
    std::smatch condition, command;
    ASSERT_TRUE(std::regex_search(unit, condition, std::regex("\n(ConditionPathExists=[^\n]+)\n")));
    ASSERT_TRUE(std::regex_search(unit, command, std::regex("\nExecStart=([^\n]+)\n")));
    EXPECT_EQ(condition[1].str(), "ConditionPathExists=/etc/touchscreen/settings.conf");
    EXPECT_NE(root.Run("systemd-analyze condition " + Quoted(condition[1].str())).status, 0);
    ASSERT_EQ(root.Run("mkdir -p /etc/touchscreen && touch /etc/touchscreen/settings.conf").status,
              0);
    EXPECT_EQ(root.Run("systemd-analyze condition " + Quoted(condition[1].str())).status, 0);
    EXPECT_EQ(std::regex_replace(command[1].str(), std::regex("%I"), "hidraw0"),
              "/usr/bin/touchscreenctl import -d /dev/hidraw0 --wait 30 "
              "/etc/touchscreen/settings.conf");
}

// The unit's command as the unit has it, run in a root whose /dev/hidraw0 is
// an emulated controller node and whose /sys leads to it: a first run writes
// the settings that differ, a second finds nothing to change.
TEST_F(Package, TheUnitsCommandGivesAControllerTheSettingsOnce) {
    const ThrowAwayRoot root(dir_->Path() / "provision");
    SKIP_WITHOUT_A_THROW_AWAY_ROOT(root);
    std::string why;
    const fs::path dev = dir_->Path() / "hidraw-nodes";
    fs::create_directories(dev);
    auto nodes = hidraw_emulation::HidrawNodes::Mount(dev.string(), why);
    if (!nodes) {
        if (std::getenv("TOUCHSCREEN_REQUIRE_FUSE") != nullptr) {
            FAIL() << why;
        }
        GTEST_SKIP() << why;
    }
    const platform::sim::SimDevice controller;
    nodes->Add(0, controller);
    hidraw_emulation::FakeSysfs sys(dir_->Path() / "hidraw-sys");
    sys.Add(0, 1, controller);

    const Ran installed = root.Run("dpkg -i " + Quoted(Deb(Tools)));
    ASSERT_EQ(installed.status, 0) << installed.output;
    // The root sees the emulated node where the kernel would put it.
    const Ran listed = root.Run("touchscreenctl list", sys.Root(), dev);
    ASSERT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find("/dev/hidraw0"), std::string::npos) << listed.output;

    const std::string unit =
        ReadText(root.Changes() / "usr/lib/systemd/system/touchscreen-provision@.service");
    std::smatch command;
    ASSERT_TRUE(std::regex_search(unit, command, std::regex("\nExecStart=([^\n]+)\n")));
    const std::string run = std::regex_replace(command[1].str(), std::regex("%I"), "hidraw0");
    ASSERT_EQ(root.Run("mkdir -p /etc/touchscreen && printf 'sound = both\\npower-down = 120\\n' "
                       "> /etc/touchscreen/settings.conf")
                  .status,
              0);
    const Ran first = root.Run(run, sys.Root(), dev);
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(first.output.find("nothing to change"), std::string::npos) << first.output;
    const Ran again = root.Run(run, sys.Root(), dev);
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("nothing to change"), std::string::npos) << again.output;
}

// Debian's own checker finds no error and no warning in either package.
TEST_F(Package, LintianFindsNoErrorOrWarning) {
    if (Shell("command -v lintian").status != 0) {
        GTEST_SKIP() << "lintian is not installed";
    }
    const Ran lintian =
        Shell("lintian --fail-on error,warning " + Quoted(Deb(Tools)) + " " + Quoted(Deb(Desktop)));
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    // The first line of the report is a line too.
    const std::string lines = "\n" + lintian.output;
    EXPECT_EQ(lines.find("\nE: "), std::string::npos) << lintian.output;
    EXPECT_EQ(lines.find("\nW: "), std::string::npos) << lintian.output;
}

}  // namespace
