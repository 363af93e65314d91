#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>

#include "AutoapplyFixture.h"
#include "support/MouseSchema.h"
#include "support/ProcessFacts.h"
#include "support/Processes.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The real program on temporary registry files, session folder and GSettings
// keyfile, with every box answered from a file.
class AutoapplyProgram : public AutoapplyTest {
protected:
    void SetUp() override {
        haveSchema = CompileMouseSchema(GLIB_COMPILE_SCHEMAS, dir.Path() / "schemas");
    }

    pid_t Launch(const std::vector<std::string>& arguments) {
        std::vector<std::string> env = {
            "PATH=/usr/bin:/bin",
            "HOME=" + dir.File("home"),
            "QT_QPA_PLATFORM=offscreen",
            "TOUCHSCREEN_MACHINE_REGISTRY=" + registry.Locations().MachineFile,
            "TOUCHSCREEN_USER_REGISTRY=" + registry.Locations().UserFile,
            "TOUCHSCREEN_SESSION_DIR=" + dir.File("session"),
            "TOUCHSCREEN_BOXES=" + dir.File("boxes"),
            "GSETTINGS_BACKEND=keyfile",
            "GSETTINGS_SCHEMA_DIR=" + (dir.Path() / "schemas").string(),
            "XDG_CONFIG_HOME=" + dir.File("config"),
            "XDG_DATA_DIRS=" + dir.File("no-data"),
        };
        for (const std::string& entry : environment) {
            const std::string key = entry.substr(0, entry.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.starts_with(key); });
            env.push_back(entry);
        }
        // Standard error goes to a file the test can read.
        return processes.Start(AUTOAPPLY_BINARY, arguments, env, dir.File("stderr"));
    }
    int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
        return processes.WaitFor(pid, limit);
    }
    bool Running(pid_t pid) { return processes.Running(pid); }
    // The editor has taken the instance lock, which it does at its start,
    // and answers the session's end, which it does once its window is up.
    bool EditorUp(pid_t pid) {
        return WaitUntil([&] {
            return HoldsLock(pid, dir.File("session/autoapply.lock")) && Catches(pid, SIGTERM);
        });
    }

    std::string Session() { return ReadText(dir.File("session/double-click")); }
    std::string Boxes() { return ReadText(dir.File("boxes")); }
    std::string Errors() { return ReadText(dir.File("stderr")); }
    std::string GnomeKeyfile() { return ReadText(dir.File("config/glib-2.0/settings/keyfile")); }

    bool haveSchema = false;
    Processes processes;
    std::vector<std::string> environment;  // entries that replace or add to Launch's
};

TEST_F(AutoapplyProgram, WithoutArgumentsAppliesTheStoredValuesAndEndsAfterAboutASecond) {
    StoreSettings(400, 10, 12);
    const auto begin = Clock::now();
    const pid_t pid = Launch({});
    ASSERT_EQ(WaitFor(pid, 20s), 0);
    const auto took = Clock::now() - begin;
    EXPECT_GE(took, 450ms);
    EXPECT_LT(took, 8s);

    EXPECT_EQ(Boxes().find("box\t"), std::string::npos) << Boxes();
    const std::string session = Session();
    for (const char* line :
         {"DoubleClickTime=400\n", "DoubleClickWidth=10\n", "DoubleClickHeight=12\n"}) {
        EXPECT_NE(session.find(line), std::string::npos) << session;
    }
    EXPECT_EQ(MouseText("DoubleClickSpeed"), std::string("400", 4));
    EXPECT_EQ(MouseText("DoubleClickWidth"), std::string("10", 3));
    EXPECT_EQ(MouseText("DoubleClickHeight"), std::string("12", 3));
    EXPECT_EQ(StoredSettings(), (std::vector<std::optional<std::int32_t>>{400, 10, 12}));
}

TEST_F(AutoapplyProgram, GnomesKeyHoldsTheTimeWhereTheDesktopHasIt) {
    if (!haveSchema) {
        GTEST_SKIP() << "glib-compile-schemas is not installed (Debian: libglib2.0-bin)";
    }
    StoreSettings(650, 10, 12);
    ASSERT_EQ(WaitFor(Launch({}), 20s), 0);
    const std::string keyfile = GnomeKeyfile();
    EXPECT_NE(keyfile.find("[org/gnome/desktop/peripherals/mouse]"), std::string::npos) << keyfile;
    EXPECT_NE(keyfile.find("double-click=650"), std::string::npos) << keyfile;
    EXPECT_EQ(Boxes().find("box\t"), std::string::npos) << Boxes();
}

// GNOME's schema installed, but no session bus: dconf cannot store the time
// and no GNOME runs to read it, so the session store is the place.
TEST_F(AutoapplyProgram, WithoutASessionBusTheSessionStoreTakesTheTimeAndNothingIsReported) {
    if (!haveSchema) {
        GTEST_SKIP() << "glib-compile-schemas is not installed (Debian: libglib2.0-bin)";
    }
    StoreSettings(650, 10, 12);
    // Without the dconf module GSettings falls back to its memory backend,
    // which no other program reads either.
    environment = {"GSETTINGS_BACKEND=dconf"};
    std::filesystem::create_directories(dir.File("session"));
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, dir.File("session").c_str(), IN_MOVED_TO), 0);

    ASSERT_EQ(WaitFor(Launch({}), 20s), 0);
    EXPECT_EQ(Boxes().find("box\t"), std::string::npos) << Boxes();
    EXPECT_NE(Session().find("DoubleClickTime=650\n"), std::string::npos) << Session();
    EXPECT_NE(Session().find("DoubleClickWidth=10\n"), std::string::npos) << Session();

    // One apply, one new session file, so a watching program follows it once.
    int replaced = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            replaced += event->len > 0 && std::string(event->name) == "double-click" ? 1 : 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(watch);
    EXPECT_EQ(replaced, 1);
}

TEST_F(AutoapplyProgram, TheEditorStaysUntilItIsEndedAndAppliesNothingByItself) {
    StoreSettings(400, 10, 12);
    struct Case {
        std::vector<std::string> arguments;
        bool stays;
    };
    const Case cases[] = {
        {{"/SDC"}, true},
        {{"/sdc"}, true},
        {{"/SDC", "more"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.size() == 1 ? c.arguments[0] : "/SDC more");
        std::filesystem::remove_all(dir.File("session"));
        const pid_t pid = Launch(c.arguments);
        if (!c.stays) {
            EXPECT_EQ(WaitFor(pid, 20s), 0);
            EXPECT_NE(Session().find("DoubleClickTime=400"), std::string::npos);
            continue;
        }
        EXPECT_EQ(WaitFor(pid, 2500ms), -1) << "the editor ended by itself";
        EXPECT_EQ(Session(), "");
        // The session's end is a Cancel: the program ends cleanly.
        ASSERT_TRUE(EditorUp(pid)) << Errors();
        processes.Signal(pid, SIGTERM);
        EXPECT_EQ(WaitFor(pid, 10s), 0);
        EXPECT_EQ(Session(), "");
        EXPECT_FALSE(std::filesystem::exists(registry.Locations().UserFile));
    }
}

TEST_F(AutoapplyProgram, ASecondStartWhileTheEditorRunsEndsAtOnceAndAppliesNothing) {
    StoreSettings(400, 10, 12);
    const pid_t editor = Launch({"/SDC"});
    ASSERT_TRUE(EditorUp(editor)) << Errors();
    ASSERT_TRUE(Running(editor));
    const pid_t second = Launch({});
    EXPECT_EQ(WaitFor(second, 20s), 0);
    // Without a window list (no display) the earlier window cannot be found.
    EXPECT_NE(Boxes().find("Application is running!\\r\\rPlease find and select the running "
                           "window from Taskbar."),
              std::string::npos)
        << Boxes();
    EXPECT_EQ(Session(), "");
    processes.Signal(editor, SIGTERM);
    EXPECT_EQ(WaitFor(editor, 10s), 0);
}

TEST_F(AutoapplyProgram, WithoutTheInstallationRecordItSaysSoAndEnds) {
    std::filesystem::remove(registry.Locations().MachineFile);
    const pid_t pid = Launch({});
    EXPECT_EQ(WaitFor(pid, 20s), 1);
    EXPECT_NE(
        Boxes().find("box\tTactilis Autoload\tFail to load data from Register File!\t4112\t1"),
        std::string::npos)
        << Boxes();
    EXPECT_EQ(Session(), "");
    EXPECT_FALSE(std::filesystem::exists(registry.Locations().UserFile));
}

TEST_F(AutoapplyProgram, AnUnreadableRegistryFileIsNamedWithItsLineAndNotTouched) {
    const std::string machine = registry.Locations().MachineFile;
    std::string text = ReadText(machine);
    text += "\"Broken\"=dword:\n";
    std::ofstream(machine, std::ios::binary) << text;
    const std::size_t line = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));

    EXPECT_EQ(WaitFor(Launch({}), 20s), 1);
    EXPECT_NE(
        Boxes().find("box\tTactilis Autoload\tFail to load data from Register File!\t4112\t1"),
        std::string::npos)
        << Boxes();
    const std::string where = machine + ": line " + std::to_string(line) + ": ";
    EXPECT_NE(Errors().find(where), std::string::npos) << Errors();
    EXPECT_EQ(ReadText(machine), text);
}

// A limit on file size makes the write to the installation key fail; the
// program goes on as after any failed save and leaves the file as it was.
TEST_F(AutoapplyProgram, AFileSizeLimitFailsTheSaveAndTheProgramLivesOn) {
    // No values stored: the defaults are applied and then saved, which must write.
    const std::string machine = registry.Locations().MachineFile;
    {
        std::ofstream out(machine, std::ios::binary | std::ios::app);
        for (int i = 0; i < 200; ++i) {
            out << "; a comment that makes the file larger than the limit\n";
        }
    }
    const std::string before = ReadText(machine);
    ASSERT_GT(before.size(), 8192u);
    // Set for the child only: the limit is inherited at the start and the
    // test itself writes nothing meanwhile.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const rlimit limit{8192, old.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const pid_t pid = Launch({});
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);

    EXPECT_EQ(WaitFor(pid, 20s), 0);
    EXPECT_EQ(Boxes().find("box\t"), std::string::npos) << Boxes();
    EXPECT_NE(Session().find("DoubleClickTime=500"), std::string::npos) << Session();
    EXPECT_EQ(MouseText("DoubleClickSpeed"), std::string("500", 4));
    EXPECT_EQ(ReadText(machine), before);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();
    }
}

}  // namespace
