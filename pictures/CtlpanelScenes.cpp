/*
 * Builds the control panel's scenes on simulated controllers, each with a PanelWorld of its own
 * that the run keeps alive beneath the windows. One chain works through the user interface:
 * LoadedPanel, DeviceDialog, ValidatedPanel and SettingsScene each call the one before and click a
 * step further. The other starts at OpenedPanel, which opens the controller directly through the
 * link, and leads to the drawing test, the accuracy check and the calibration window. TouchPrompt
 * needs no world. Helpers hand back references, and ownership lies with the run or, for the device
 * dialog, with the main window.
 */
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <utility>

#include "Scenes.h"
#include "common/core/ScriptedBoxes.h"
#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"
#include "ctlpanel/calibration/frmCalibration.h"
#include "ctlpanel/check/CheckScreen.h"
#include "ctlpanel/check/frmCheck.h"
#include "ctlpanel/context/ControlPanel.h"
#include "ctlpanel/devices/frmUsbDevice.h"
#include "ctlpanel/dialogs/SettingsWindow.h"
#include "ctlpanel/monitors/frmTouchPrompt.h"
#include "ctlpanel/shell/frmMain.h"
#include "ctlpanel/touchtest/frmTest.h"
#include "platform/desktop/FakeWindowList.h"
#include "platform/sim/SimBus.h"
#include "platform/sim/SimController.h"
#include "platform/sim/SimNotifier.h"

namespace {

using ByteChanges = std::vector<std::pair<std::size_t, std::uint8_t>>;

// A control panel on a simulated bus with a registry of its own; the first
// controller's factory settings have the given bytes changed.
struct PanelWorld {
    // The steps build on each other: the registry file is written, the bus filled, the registry
    // opened on the file, and last the panel made from all of them. Of the run only the Plain
    // folder is used; vendor name and style come from the text below, not from run.Record.
    PanelWorld(SceneRun& run, int controllers, const ByteChanges& changes = {}) {
        const QString installPath = run.Plain.path();
        QFile file(dir.filePath(QStringLiteral("machine.reg")));
        file.open(QIODevice::WriteOnly);
        // Backslashes are escaped twice, once for C++ and once for the registry format: the four
        // in HardwareID are two in the file and one in the value. The install path needs no
        // escaping because QDir writes it with forward slashes.
        file.write(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin]\r\n"
                                  "\"VenderName\"=\"Ulvin Systems\"\r\n"
                                  "\"VenderStyle\"=\"13200912\"\r\n"
                                  "\"InstallPath\"=\"%1\"\r\n"
                                  "\"WindowsPath\"=\"/\"\r\n\"SystemPath\"=\"/usr/lib\"\r\n"
                                  "\"HardwareID\"=\"HID\\\\VID_16FD&PID_5453\"\r\n")
                       .arg(installPath)
                       .toUtf8());
        // Closing writes out what QFile still buffers, so the registry below finds the whole text.
        file.close();
        for (int i = 0; i < controllers; ++i) {
            platform::sim::SimDevice device;
            // Ports count from 1: two controllers sit at "1-1" and "1-2".
            device.Port = "1-" + std::to_string(i + 1);
            // Only the first controller gets firmware made here; the others keep what SimDevice
            // starts with.
            if (i == 0) {
                auto settings = platform::sim::SimController::FactoryConfiguration();
                for (auto [at, value] : changes) {
                    // The first number of a pair is an index into the factory configuration, the
                    // second the byte put there.
                    settings[at] = value;
                }
                device.Firmware = std::make_shared<platform::sim::SimController>(settings);
            }
            // Plugged in before the panel exists, so the controllers are present from its start.
            bus.Plug(device);
        }
        registry =
            std::make_unique<platform::registry::Registry>(platform::registry::RegistryLocations{
                dir.filePath(QStringLiteral("machine.reg")).toStdString(),
                dir.filePath(QStringLiteral("user.reg")).toStdString()});
        panel = std::make_unique<ctlpanel::ControlPanel>(
            bus, *registry,
            common::MessageBoxes(std::make_unique<common::ScriptedBoxes>(
                dir.filePath(QStringLiteral("boxes")).toStdString())),
            notifier, windows, false);
    }
    // Members are destroyed from the bottom up, so the panel goes before the registry, notifier
    // and bus it was given, and the folder with their files goes last.
    QTemporaryDir dir;
    platform::sim::SimBus bus;
    platform::notify::SimNotifier notifier{bus};
    platform::desktop::FakeWindowList windows;
    // A pointer because the registry can be made only after the constructor has written its file;
    // the panel, which needs the registry, is one for the same reason.
    std::unique_ptr<platform::registry::Registry> registry;
    std::unique_ptr<ctlpanel::ControlPanel> panel;
};

// The main window loaded, so that its device dialog is up.
ctlpanel::shell::frmMain& LoadedPanel(SceneRun& run, int controllers,
                                      const ByteChanges& changes = {}) {
    auto world = std::make_shared<PanelWorld>(run, controllers, changes);
    // Owned is declared before Windows in SceneRun and so is destroyed after it: the main window
    // never outlives the panel it refers to.
    run.Owned.push_back(world);
    auto& main = run.Keep(std::make_unique<ctlpanel::shell::frmMain>(*world->panel));
    main.Load();
    // Lets the events that Load has queued run before a caller asks for the dialog.
    QApplication::processEvents();
    return main;
}

// Opens the device dialog with its list filled, and selects the given row, counted from 0; a
// negative number selects nothing. With two controllers, select 1 marks the second. The dialog
// isn't put into run.Windows, and ValidatedPanel depends on that.
ctlpanel::devices::frmUsbDevice& DeviceDialog(SceneRun& run, int controllers, int select,
                                              const ByteChanges& changes = {}) {
    auto& main = LoadedPanel(run, controllers, changes);
    auto* dialog = main.DeviceDialog();
    dialog->ShowHidDevices();
    if (select >= 0) {
        dialog->lstDevices->setCurrentRow(select);
    }
    return *dialog;
}

// The main window after its one controller was validated.
ctlpanel::shell::frmMain& ValidatedPanel(SceneRun& run, const ByteChanges& changes = {}) {
    auto& dialog = DeviceDialog(run, 1, 0, changes);
    dialog.cmdOK->click();
    QApplication::processEvents();
    // The cast is unchecked. It holds because LoadedPanel makes the only Keep call on this path,
    // so the last window kept is the main window.
    return static_cast<ctlpanel::shell::frmMain&>(*run.Windows.back());
}

// The settings window that a button of the validated main window opens,
// after change has been made on it.
template <typename Change>
QWidget& SettingsScene(SceneRun& run, const ByteChanges& stored,
                       QPushButton* ctlpanel::shell::frmMain::*button, Change change) {
    // The stored bytes go into the simulated controller before validation, so the settings window
    // opens on them.
    auto& main = ValidatedPanel(run, stored);
    (main.*button)->click();
    QApplication::processEvents();
    // The main window doesn't hand out the window it opened, so it is looked up among the
    // application's top-level widgets. Being visible singles it out; windows of earlier scenes
    // were destroyed with their runs.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<ctlpanel::dialogs::SettingsWindow*>(w);
        if (window != nullptr && window->isVisible()) {
            // From here the run owns the settings window and deletes it. It lies directly after
            // the main window in run.Windows, an order that "main-after-apply" counts on.
            auto& kept = run.Keep(std::unique_ptr<QWidget>(window));
            change(*window);
            // Handles what the change has set off, such as repaints, before the window is passed
            // on.
            QApplication::processEvents();
            return kept;
        }
    }
    // With no settings window open, the scene shows the main window instead.
    return main;
}

// The change for scenes that show a settings window just as it opens.
void Untouched(QWidget& /*window*/) {}

// Presses a button by its object name, which must exist in the window because the result is used
// directly. Searching for QAbstractButton covers push buttons and radio buttons alike, and click()
// emits the same signals as a user's click.
void Click(QWidget& window, const char* name) {
    window.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}

// Drag drop with the right button's automatic mode: on after 1.5 s, off after 2 s, beep on.
const ByteChanges DragDropAutomatic = {{16, 4}, {17, 1}, {18, 1}, {19, 2}, {20, 3}, {21, 1}};
// Silence applied, tone 200, duration 10.
const ByteChanges SilenceApplied = {{23, 1}, {24, 200}, {25, 0}, {26, 10}, {27, 0}};

// A control panel whose one controller was opened and read, as the windows
// that the main window opens expect it.
PanelWorld& OpenedPanel(SceneRun& run) {
    auto world = std::make_shared<PanelWorld>(run, 1);
    run.Owned.push_back(world);
    // Opens the controller without any window. Each step needs the one before: the enumeration
    // finds the controllers, SelectedIndex picks the first, and only an opened controller has its
    // configuration read. If a step fails the rest is skipped, and the world is returned all the
    // same.
    controller::link::ControllerLink& link = world->panel->Link;
    std::string failure;
    if (controller::link::EnumerateControllers(link, failure)) {
        link.Connection.SelectedIndex = 0;
        if (controller::link::OpenController(link)) {
            controller::link::ReadConfig(link);
        }
    }
    return *world;
}

// The drawing test over an open controller, shown and active.
ctlpanel::touchtest::frmTest& TouchTest(SceneRun& run) {
    PanelWorld& world = OpenedPanel(run);
    auto& window = run.Keep(
        std::make_unique<ctlpanel::touchtest::frmTest>(world.panel->Link, world.panel->Common));
    // Shown here already, not just by the caller, because TouchTestWithDrawing goes on to send
    // mouse events to it.
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    return window;
}

// The accuracy check over an open controller, waiting for its first touch.
ctlpanel::check::frmCheck& AccuracyCheck(SceneRun& run) {
    PanelWorld& world = OpenedPanel(run);
    auto& window = run.Keep(std::make_unique<ctlpanel::check::frmCheck>(
        world.panel->Link, *ctlpanel::check::CheckScreen(), controller::check::PassMark{}));
    window.show();
    QApplication::processEvents();
    return window;
}

// A round on a panel shifted after its calibration: every reading 12 pixels
// right and 5 up, the pointer where the finger was.
ctlpanel::check::frmCheck& AccuracyCheckFailed(SceneRun& run) {
    auto& window = AccuracyCheck(run);
    // The same screen that AccuracyCheck gave the window, so the targets computed here fit the one
    // on display.
    const platform::desktop::Monitor monitor =
        ctlpanel::check::MonitorOfScreen(*ctlpanel::check::CheckScreen());
    std::vector<controller::check::TargetTouch> touches;
    for (const auto& t : controller::check::CheckTargets(monitor.Width, monitor.Height)) {
        const double x = t.X, y = t.Y;
        // A target at (100, 100) gets the reading (112, 95), the pointer (100, 100) and the two
        // samples (112, 95) and (113, 95). Screen y grows downwards, so minus 5 is up. The shift
        // is 13 pixels in a straight line, from 12 and 5.
        touches.push_back({t, {x + 12, y - 5}, {x, y}, {{x + 12, y - 5}, {x + 13, y - 5}}});
    }
    // The result is evaluated from these made-up touches and handed straight to the window; no
    // touch passes through the simulated controller.
    window.ShowResult(controller::check::Evaluate(touches, monitor, controller::check::PassMark{}));
    QApplication::processEvents();
    return window;
}

// The calibration window held still, in the state the operations draw.
ctlpanel::calibration::frmCalibration& Calibration(
    SceneRun& run, std::int32_t mode,
    const std::function<void(ctlpanel::calibration::frmCalibration&)>& arrange) {
    PanelWorld& world = OpenedPanel(run);
    auto& window = run.Keep(std::make_unique<ctlpanel::calibration::frmCalibration>(
        world.panel->Link, world.panel->Common, mode, ctlpanel::ProgramTitle));
    // Has to be off before the window is shown, which happens only after the scene is returned.
    // Otherwise the window would start its own run and draw over the arranged state.
    window.RunsWhenShown = false;
    arrange(window);
    // The picture shows the bar as it stands; no tick may come after it.
    window.Timer1->stop();
    return window;
}

// Waiting for the touch on a point, the countdown some seconds on.
void Waiting(ctlpanel::calibration::frmCalibration& w, std::int16_t point, const std::string& name,
             int seconds) {
    w.DrawCrossMark(point, true);
    w.ShowTouchPrompt(name);
    w.SetTouchIndicator(false);
    w.StartCountdown();
    // Ticks are called directly, so 7 seconds of countdown take no real time. No events are
    // processed in between, so Timer1 can't add ticks of its own.
    for (int i = 0; i < seconds; ++i) {
        w.Tick();
    }
}

// Sends one mouse event straight to the widget and returns when it has been handled. As Qt defines
// them, button is the one that caused the event and held is the set still down afterwards: a press
// has left and left, a release left and none, a move none and left.
void Mouse(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// A full click just inside the label's top left corner.
void Choose(QWidget& label) {
    Mouse(label, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
    Mouse(label, QEvent::MouseButtonRelease, {2, 2}, Qt::LeftButton, Qt::NoButton);
}

// A wave and a dot in each colour, in widths 1 to 4 and 1 again.
ctlpanel::touchtest::frmTest& TouchTestWithDrawing(SceneRun& run) {
    auto& window = TouchTest(run);
    QWidget& surface = *window.picHome;
    for (int c = 0; c < ctlpanel::touchtest::ColorCount; ++c) {
        Choose(*window.lblColor[static_cast<std::size_t>(c)]);
        // The remainder starts the widths over when there are more colours than widths: with four
        // widths, the fifth colour (c = 4) takes the first again.
        Choose(*window.lblWidth[static_cast<std::size_t>(c % ctlpanel::touchtest::WidthCount)]);
        // Rows lie 80 pixels apart, at 60, 140, 220 and so on. The wave reaches at most 40 pixels
        // down, so it stays clear of the next row.
        const int y = 60 + 80 * c;
        Mouse(surface, QEvent::MouseButtonPress, {40, y}, Qt::LeftButton, Qt::LeftButton);
        for (int x = 40; x <= 560; x += 8) {
            // A triangle wave that repeats every 64 pixels. x / 8 modulo 8 runs from 0 to 7 and
            // gives 0, 10, 20, 30, 40, 30, 20, 10. At x = 40 the step is 5, so 4 - 1 = 3 and dy =
            // 30.
            const int dy = ((x / 8) % 8 < 4 ? (x / 8) % 4 : 4 - (x / 8) % 4) * 10;
            Mouse(surface, QEvent::MouseMove, {x, y + dy}, Qt::NoButton, Qt::LeftButton);
        }
        Mouse(surface, QEvent::MouseButtonRelease, {560, y}, Qt::LeftButton, Qt::NoButton);
        // The dot: a press and a release at one point with no move between them.
        Mouse(surface, QEvent::MouseButtonPress, {620, y}, Qt::LeftButton, Qt::LeftButton);
        Mouse(surface, QEvent::MouseButtonRelease, {620, y}, Qt::LeftButton, Qt::NoButton);
    }
    // A finger held down shows "L" lit.
    Mouse(surface, QEvent::MouseButtonPress, {700, 300}, Qt::LeftButton, Qt::LeftButton);
    return window;
}

// One monitor's window while the panel's monitor is sought.
QWidget& TouchPrompt(SceneRun& run, bool lit) {
    auto& window = run.Keep(std::make_unique<ctlpanel::monitors::frmTouchPrompt>(
        QGuiApplication::primaryScreen(), QStringLiteral("TouchScreen Calibration")));
    // Set before the window is shown, so its first paint is already in the wanted state.
    window.SetLit(lit);
    window.show();
    QApplication::processEvents();
    return window;
}

}  // namespace

// Each entry pairs a picture's name with a function that builds its window. Listing the scenes
// runs none of these functions.
std::vector<Scene> CtlpanelScenes() {
    using Main = ctlpanel::shell::frmMain;
    return {
        {"usbdevice-empty", [](SceneRun& r) -> QWidget& { return DeviceDialog(r, 0, -1); }},
        {"usbdevice-one-line", [](SceneRun& r) -> QWidget& { return DeviceDialog(r, 1, -1); }},
        {"usbdevice-selected", [](SceneRun& r) -> QWidget& { return DeviceDialog(r, 2, 1); }},
        {"main-after-validation",
         [](SceneRun& r) -> QWidget& {
             auto& dialog = DeviceDialog(r, 1, 0);
             dialog.cmdOK->click();
             QApplication::processEvents();
             return *r.Windows.back();
         }},
        {"feedbacksound-stored",
         [](SceneRun& r) -> QWidget& {
             return SettingsScene(r, {}, &Main::cmdFeedbackSound, Untouched);
         }},
        {"feedbacksound-changed",
         [](SceneRun& r) -> QWidget& {
             return SettingsScene(r, {}, &Main::cmdFeedbackSound, [](QWidget& w) {
                 Click(w, "optFeedbackSound_4");
                 // Setting the value emits valueChanged when it differs, so the window reacts as
                 // it would to a moved bar. Qt keeps the value within the bar's range.
                 w.findChild<QScrollBar*>(QStringLiteral("hscTone"))->setValue(2400);
             });
         }},
        {"feedbacksound-silence",
         [](SceneRun& r) -> QWidget& {
             return SettingsScene(r, SilenceApplied, &Main::cmdFeedbackSound, Untouched);
         }},
        {"virtualbutton-dragdrop-automatic",
         [](SceneRun& r) -> QWidget& {
             return SettingsScene(r, DragDropAutomatic, &Main::cmdVirtualButton, Untouched);
         }},
        {"virtualbutton-stream-changed",
         [](SceneRun& r) -> QWidget& {
             return SettingsScene(r, DragDropAutomatic, &Main::cmdVirtualButton,
                                  [](QWidget& w) { Click(w, "optVirtualButton_1"); });
         }},
        {"sleeptime-stored",
         [](SceneRun& r) -> QWidget& {
             return SettingsScene(r, {}, &Main::cmdSleepTime, Untouched);
         }},
        {"sleeptime-off-changed",
         [](SceneRun& r) -> QWidget& {
             return SettingsScene(r, {}, &Main::cmdSleepTime, [](QWidget& w) {
                 w.findChild<QScrollBar*>(QStringLiteral("hscSleepTime"))->setValue(0);
             });
         }},
        {"main-after-apply",
         [](SceneRun& r) -> QWidget& {
             QWidget& w = SettingsScene(r, {}, &Main::cmdSleepTime, [](QWidget& window) {
                 window.findChild<QScrollBar*>(QStringLiteral("hscSleepTime"))->setValue(30);
             });
             Click(w, "cmdApply");
             QApplication::processEvents();
             // Windows holds the main window and then the settings window, so with two entries
             // this is index 0.
             return *r.Windows[r.Windows.size() - 2];  // the main window under it
         }},
        {"touchtest-opened", [](SceneRun& r) -> QWidget& { return TouchTest(r); }},
        {"monitor-prompt-lit", [](SceneRun& r) -> QWidget& { return TouchPrompt(r, true); }},
        {"monitor-prompt-waiting", [](SceneRun& r) -> QWidget& { return TouchPrompt(r, false); }},
        {"touchtest-drawing", [](SceneRun& r) -> QWidget& { return TouchTestWithDrawing(r); }},
        {"check-waiting", [](SceneRun& r) -> QWidget& { return AccuracyCheck(r); }},
        {"check-failed", [](SceneRun& r) -> QWidget& { return AccuracyCheckFailed(r); }},
        {"calibration-start-lift",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 0, [](auto& w) {
                 w.ShowLiftPrompt("START CALIBRATION!");
                 w.SetTouchIndicator(true);
             });
         }},
        {"calibration-corner-waiting",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 0, [](auto& w) { Waiting(w, 2, "TOP-RIGHT", 7); });
         }},
        {"calibration-corner-touched",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 0, [](auto& w) {
                 // Starts from the same 7 ticks as the waiting scene, so the two pictures differ
                 // only by the calls that follow.
                 Waiting(w, 2, "TOP-RIGHT", 7);
                 w.SetTouchIndicator(true);
                 w.ClearCountdown();
             });
         }},
        {"calibration-corner-lift",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 0, [](auto& w) {
                 Waiting(w, 2, "TOP-RIGHT", 3);
                 w.SetTouchIndicator(true);
                 w.StopCountdown();
                 w.DrawCrossMark(2, false);
                 w.ShowLiftPrompt("NEXT STEP!");
             });
         }},
        {"calibration-edge-waiting",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 1, [](auto& w) { Waiting(w, 8, "LEFT", 19); });
         }},
        {"calibration-break-question",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 0, [](auto& w) {
                 Waiting(w, 3, "DOWN-RIGHT", 5);
                 w.DrawCrossMark(3, false);
                 w.StopCountdown();
                 w.SetPromptShown(false);
             });
         }},
        {"calibration-complete",
         [](SceneRun& r) -> QWidget& {
             return Calibration(r, 0, [](auto& w) { w.HideDrawingSurface(); });
         }},
    };
}
