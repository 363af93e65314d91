// Both programs in a Wayland session without an X server: native clients of
// the compositor, every window shown, the calibration full screen on the
// panel's output and run to its end, and no attempt to reach an X server.

#include <cctype>
#include <fstream>
#include <string>

#include "ProgramFixture.h"
#include "WaylandFixture.h"

namespace {

using namespace wayland_test;
using namespace std::chrono_literals;

// One controller, and the four corners touched for a calibration, after
// a few reads without a touch: a Wayland window shows some roundtrips after
// it is asked for, and no finger is quicker than that.
const std::string Bus =
    "[controller]\nport = 1-1\nproduct-string = Touch Controller\ntouch = 0 0 up 10\n" +
    program_test::CornerTaps;

class WaylandSessionTest : public WaylandFixture {
protected:
    void SetUp() override {
        WaylandFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        std::ofstream(dir.File("bus.ini")) << Bus;
        std::ofstream(dir.File("machine.reg"), std::ios::app)
            << "\"CalibrationMode\"=dword:00000000\n";
        // The panel kept on the second output, as a touch there would have
        // kept it: the calibration goes straight to it.
        std::ofstream(dir.File("user.reg"))
            << "Windows Registry Editor Version 5.00\n\n"
               "[HKEY_CURRENT_USER\\SOFTWARE\\Morvane\\TouchScreen\\Monitors\\1-1]\n"
               "\"Connector\"=\"HEADLESS-2\"\n";
        sway->User().Own(dir.Path());
        more = {"TOUCHSCREEN_SIM=" + dir.File("bus.ini"),
                "TOUCHSCREEN_SIM_LOG=" + dir.File("reports.log")};
    }
    // The calibration's new values, as the controller received them.
    int CalibrationWrites() {
        int writes = 0;
        for (const std::string& line : program_test::Lines(ReadText(dir.File("reports.log")))) {
            writes += line.rfind("sim:1-1:0 set 0001", 0) == 0 ? 1 : 0;
        }
        return writes;
    }
};

TEST_F(WaylandSessionTest, EveryWindowShowsOnTheCompositorAndTheCalibrationRunsFullScreen) {
    if (IsSkipped()) {
        return;
    }
    const pid_t panel = Start(Program::Ctlpanel);
    const std::optional<SwayWindow> dialog = WaitForWindow("Tactilis Console", DeviceDialog, 20s);
    ASSERT_TRUE(dialog);
    // A client of the compositor itself: sway names Xwayland's clients "xwayland".
    const std::string tree = sway->Message({"-t", "get_tree", "-r"}).out;
    EXPECT_NE(tree.find("\"shell\": \"xdg_shell\""), std::string::npos);
    EXPECT_EQ(tree.find("\"shell\": \"xwayland\""), std::string::npos);
    EXPECT_EQ(dialog->pid, panel);
    EXPECT_TRUE(dialog->focused) << Describe(sway->Windows());

    ASSERT_TRUE(ValidateByKeyboard());
    struct Opened {
        const char* keys;
        const char* title;
        Size size;
        const char* closing;
    };
    for (const Opened& o :
         {Opened{"a", " About", About, "o"}, Opened{"p", "Tactilis Console", PowerSave, "c"}}) {
        SCOPED_TRACE(o.title);
        ASSERT_TRUE(sway->Type({"-M", "alt", o.keys, "-m", "alt"}));
        const std::optional<SwayWindow> shown = WaitForWindow(o.title, o.size);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->focused) << Describe(sway->Windows());
        ASSERT_TRUE(sway->Type({"-M", "alt", o.closing, "-m", "alt"}));
        ASSERT_TRUE(WaitForWindow("Tactilis Console", MainWindow));
    }

    // The scripted corners run the calibration faster than the tree could
    // be looked at: sway's events say where its window was.
    SwayWindowEvents events(*sway);
    ASSERT_TRUE(sway->Type({"-M", "alt", "c", "-m", "alt"}));
    std::optional<nlohmann::json> calibration;
    ASSERT_TRUE(WaitUntil([&] {
        for (const nlohmann::json& e : events.Events()) {
            const nlohmann::json& c = e["container"];
            // Laid out: sway announces the window before it has its place.
            if (c.value("fullscreen_mode", 0) == 1 && c.value("pid", 0) == panel &&
                c["rect"].value("width", 0) > 0) {
                calibration = c;
            }
        }
        return calibration.has_value();
    })) << Describe(sway->Windows())
        << "; boxes: " << ReadText(dir.File("boxes"))
        << "; events: " << nlohmann::json(events.Events()).dump();
    // The panel's output, whole.
    const nlohmann::json& area = (*calibration)["rect"];
    EXPECT_EQ(area.value("width", 0), 1024) << *calibration;
    EXPECT_EQ(area.value("height", 0), 768) << *calibration;
    EXPECT_EQ(area.value("x", -1), 1024) << *calibration;
    EXPECT_EQ(area.value("y", -1), 0) << *calibration;
    EXPECT_EQ(calibration->value("name", ""), "Calibration") << *calibration;
    // The scripted corners end the run; its values reach the controller
    // and the main window comes back.
    EXPECT_TRUE(WaitUntil([&] { return CalibrationWrites() == 1; }, 30s))
        << ReadText(dir.File("reports.log"));
    EXPECT_TRUE(WaitForWindow("Tactilis Console", MainWindow));

    // The logon start shows its window and ends by itself; the editor stays.
    SwayWindowEvents logonEvents(*sway);
    const pid_t logon = Start(Program::Autoapply);
    EXPECT_EQ(Ended(logon), 0);
    const auto shownByLogon = [&] {
        for (const nlohmann::json& e : logonEvents.Events()) {
            if (e["change"] == "title" && e["container"].value("pid", 0) == logon) {
                return e["container"]["name"].get<std::string>();
            }
        }
        return std::string();
    };
    EXPECT_TRUE(WaitUntil([&] { return shownByLogon() == "Tactilis Autoload"; }))
        << nlohmann::json(logonEvents.Events()).dump();
    const pid_t editor = Start(Program::Autoapply, {"/SDC"});
    const std::optional<SwayWindow> edited = WaitForWindow("Tactilis Autoload", Editor);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->pid, editor);
    EXPECT_TRUE(edited->focused) << Describe(sway->Windows());
}

// Every connect the programs make, read by strace: none goes to an X
// server's socket, and the Wayland one is among them, so the trace would
// have seen one.
TEST_F(WaylandSessionTest, NoProgramReachesForAnXServer) {
    if (IsSkipped()) {
        return;
    }
    const std::string panelTrace = dir.File("ctlpanel.trace");
    const std::string logonTrace = dir.File("autoapply.trace");
    Start(Program::Ctlpanel, {}, panelTrace);
    ASSERT_TRUE(WaitForWindow("Tactilis Console", DeviceDialog, 20s));
    // The logon start's whole run, its second of showing included: no wait
    // for a server that is not there makes it longer.
    const auto begun = std::chrono::steady_clock::now();
    const pid_t logon = Start(Program::Autoapply, {}, logonTrace);
    EXPECT_EQ(Ended(logon, 20s), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 8s);
    const pid_t second = Start(Program::Ctlpanel, {}, dir.File("second.trace"));
    EXPECT_EQ(Ended(second, 20s), 0);

    // An X server's socket by path, or its TCP port 6000 to 6099.
    const auto reachesForX = [](const std::string& trace) {
        if (trace.find(".X11-unix") != std::string::npos) {
            return true;
        }
        for (std::size_t at = trace.find("htons(60"); at != std::string::npos;
             at = trace.find("htons(60", at + 1)) {
            if (at + 10 < trace.size() && std::isdigit(static_cast<unsigned char>(trace[at + 8])) &&
                std::isdigit(static_cast<unsigned char>(trace[at + 9])) && trace[at + 10] == ')') {
                return true;
            }
        }
        return false;
    };
    for (const std::string& file : {panelTrace, logonTrace, dir.File("second.trace")}) {
        SCOPED_TRACE(file);
        const std::string trace = ReadText(file);
        EXPECT_NE(trace.find(sway->WaylandDisplay()), std::string::npos) << trace;
        EXPECT_FALSE(reachesForX(trace)) << trace;
    }
}

// In a Plasma session the logon start gives Plasma its time in kdeglobals
// (the stored one: 500 ms when none is stored).
TEST_F(WaylandSessionTest, TheLogonStartGivesPlasmaItsTime) {
    if (IsSkipped()) {
        return;
    }
    more.insert(more.end(), {"XDG_CURRENT_DESKTOP=KDE", "XDG_CONFIG_HOME=" + dir.File("config")});
    const pid_t logon = Start(Program::Autoapply);
    EXPECT_EQ(Ended(logon, 20s), 0);
    EXPECT_EQ(ReadText(dir.File("config") + "/kdeglobals"), "[KDE]\nDoubleClickInterval=500\n");
}

}  // namespace
