// ctlpanel: the touch-screen controller's control panel; `ctlpanel --check`
// runs the accuracy check alone. The backends follow the environment (see
// the README).

#include <QApplication>
#include <QImageReader>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/core/MessageBoxes.h"
#include "common/windows/DevicePixels.h"
#include "common/windows/DoubleClickInterval.h"
#include "common/windows/QtBoxAnswerer.h"
#include "common/windows/WindowFrame.h"
#include "ctlpanel/context/ControlPanel.h"
#include "ctlpanel/shell/CheckCommandLine.h"
#include "ctlpanel/shell/CheckProgram.h"
#include "ctlpanel/shell/DemoPointerTouch.h"
#include "ctlpanel/shell/frmMain.h"
#include "platform/backends/DesktopBackend.h"
#include "platform/backends/HidBackend.h"
#include "platform/backends/NotifierBackend.h"
#include "platform/desktop/DesktopMouse.h"
#include "platform/desktop/InstanceLock.h"
#include "platform/desktop/KdeMouse.h"
#include "platform/desktop/LiveDoubleClick.h"
#include "platform/desktop/wayland/ComeForwardOnRequest.h"
#include "platform/desktop/wayland/EarlierStartWindows.h"
#include "platform/desktop/x11/X11DestroyedWindows.h"
#include "platform/desktop/x11/X11WindowList.h"
#include "platform/hid/HidBus.h"
#include "platform/notify/DeviceNotifier.h"
#include "platform/registry/Registry.h"
#include "platform/sim/SimBus.h"

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

int main(int argc, char** argv) {
    if (!Set("QT_QPA_PLATFORM") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "ctlpanel: no display to show its windows on.\n"
                     "Run it in a desktop session, or give it a virtual one:\n"
                     "  xvfb-run -a ctlpanel          (package xvfb)\n"
                     "or draw off screen: QT_QPA_PLATFORM=offscreen ctlpanel\n");
        return 1;
    }
    // Native in a Wayland session: there the compositor places, shows and
    // activates the windows, which an X client of Xwayland cannot ask for.
    if (!Set("QT_QPA_PLATFORM") && Set("WAYLAND_DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "wayland;xcb", 1);
    }
    common::UseDevicePixels();
    QApplication app(argc, argv);
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        arguments.push_back(argument.toStdString());
    }
    const ctlpanel::shell::CommandLine line = ctlpanel::shell::ParseCommandLine(arguments);
    if (!line.Mistake.empty()) {
        std::fprintf(stderr, "ctlpanel: %s\n%s", line.Mistake.c_str(), ctlpanel::shell::CheckUsage);
        return 2;
    }
    // Past a file-size limit a write then fails like any other, and the file
    // it would have replaced stays, instead of the program being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    // The program ends when its main window unloads, not when the last window hides.
    QApplication::setQuitOnLastWindowClosed(false);
    // A window destroyed from outside ends as its user would end it.
    platform::desktop::X11DestroyedWindows destroyedWindows([](platform::desktop::WindowId id) {
        QTimer::singleShot(0, [id] { common::WindowDestroyed(id); });
    });
    app.installNativeEventFilter(&destroyedWindows);
    // The device dialog's first paint reads an image (the frame of its
    // group box), and the toolkit loads every image format plugin for it:
    // loaded on another core meanwhile, they cost the first paint nothing.
    const std::jthread imageFormats([] { QImageReader::supportedImageFormats(); });
    // The device list's double-click goes by the session's double-click time,
    // also when it changes while the program runs.
    const std::unique_ptr<platform::desktop::DesktopMouse> desktopMouse =
        platform::desktop::SessionDesktopMouse();
    platform::desktop::SessionDoubleClick live(
        platform::desktop::SessionStore(platform::desktop::SessionDoubleClick::DefaultStoreFile()),
        desktopMouse.get());
    const common::DoubleClickTimeFromFirstPress followDoubleClickTime(live, live.StoreFile());

    std::string error;
    auto bus = platform::hid::CreateHidBusFromEnvironment(error);
    if (!bus) {
        std::fprintf(stderr, "ctlpanel: %s\n", error.c_str());
        return 1;
    }
    // Without a panel, the pointer touches the simulated controllers.
    std::unique_ptr<ctlpanel::shell::DemoPointerTouch> pointerTouch;
    if (auto* sim = dynamic_cast<platform::sim::SimBus*>(bus.get())) {
        pointerTouch = std::make_unique<ctlpanel::shell::DemoPointerTouch>(*sim);
        app.installEventFilter(pointerTouch.get());
    }
    platform::registry::Registry registry(platform::registry::RegistryLocations::FromEnvironment());
    const std::string sessionFolder = platform::desktop::InstanceLock::DefaultFolder();
    platform::desktop::InstanceLock instance(sessionFolder, "ctlpanel");
    // A Wayland client sees no other's windows: the earlier start shows its
    // own when asked over its socket.
    const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland");
    std::unique_ptr<platform::desktop::TopLevelWindows> windows;
    std::optional<platform::desktop::ComeForwardOnRequest> comeForward;
    if (wayland) {
        windows = std::make_unique<platform::desktop::EarlierStartWindows>(sessionFolder,
                                                                           "ctlpanel", "ctlpanel");
        if (!instance.PreviousInstance()) {
            comeForward.emplace(sessionFolder, "ctlpanel", ctlpanel::ProgramTitle);
        }
    } else {
        windows = std::make_unique<platform::desktop::X11WindowList>();
    }
    auto notifier = platform::notify::CreateDeviceNotifier(*bus);

    ctlpanel::ControlPanel panel(*bus, registry, common::MessageBoxesFromEnvironment(), *notifier,
                                 *windows, instance.PreviousInstance());
    // Without a desktop to ask (no X display, no compositor known here), the
    // full-screen windows take the primary monitor and nothing is mapped, as
    // on a desk of one.
    std::string noDesktop;
    const std::unique_ptr<platform::desktop::Desktop> desktop =
        platform::desktop::OpenDesktopFromEnvironment(noDesktop);
    panel.Desktop = desktop.get();
    if (line.Check) {
        ctlpanel::shell::CheckProgram check(panel, *line.Check);
        if (!check.Start()) {
            return check.Status();
        }
        QApplication::exec();
        return check.Status();
    }
    ctlpanel::shell::frmMain main(panel);
    if (!main.Load()) {
        return panel.PreviousInstance ? 0 : 1;
    }
    return QApplication::exec();
}
