// autoapply          applies the stored double-click settings and exits
// autoapply /SDC     the editor of those settings
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>

#include "autoapply/Entry.h"
#include "autoapply/SessionWatcher.h"
#include "common/windows/CommonContext.h"
#include "common/windows/DevicePixels.h"
#include "common/windows/QtBoxAnswerer.h"
#include "common/windows/WindowFrame.h"
#include "platform/desktop/InstanceLock.h"
#include "platform/desktop/KdeMouse.h"
#include "platform/desktop/wayland/ComeForwardOnRequest.h"
#include "platform/desktop/wayland/EarlierStartWindows.h"
#include "platform/desktop/x11/X11DestroyedWindows.h"
#include "platform/desktop/x11/X11WindowList.h"

#ifndef AUTOAPPLY_TITLE
#define AUTOAPPLY_TITLE "Tactilis Autoload"
#endif

namespace {

int signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string arguments = autoapply::ArgumentText(argc, argv);
    // Native in a Wayland session: there the compositor places, shows and
    // activates the windows, which an X client of Xwayland cannot ask for.
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY");
        std::getenv("QT_QPA_PLATFORM") == nullptr && wayland != nullptr && *wayland != '\0') {
        setenv("QT_QPA_PLATFORM", "wayland;xcb", 1);
    }
    common::UseDevicePixels();
    QApplication app(argc, argv);
    // Past a file-size limit a write then fails like any other, and the file
    // it would have replaced stays, instead of the program being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only OK and Cancel end the program; while About shows, no window of ours may be visible.
    QApplication::setQuitOnLastWindowClosed(false);
    // A window destroyed from outside ends as its user would end it.
    platform::desktop::X11DestroyedWindows destroyedWindows([](platform::desktop::WindowId id) {
        QTimer::singleShot(0, [id] { common::WindowDestroyed(id); });
    });
    app.installNativeEventFilter(&destroyedWindows);

    const std::string sessionFolder = platform::desktop::InstanceLock::DefaultFolder();
    platform::desktop::InstanceLock lock(sessionFolder, "autoapply");
    platform::registry::Registry registry(platform::registry::RegistryLocations::FromEnvironment());
    common::Installation installation(registry);
    common::CommonContext context(common::MessageBoxesFromEnvironment());
    const std::unique_ptr<platform::desktop::DesktopMouse> desktopMouse =
        platform::desktop::SessionDesktopMouse();
    platform::desktop::SessionDoubleClick live(
        platform::desktop::SessionStore(platform::desktop::SessionDoubleClick::DefaultStoreFile()),
        desktopMouse.get());
    // A Wayland client sees no other's windows: the earlier start shows its
    // own when asked over its socket.
    const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland");
    std::unique_ptr<platform::desktop::TopLevelWindows> windows;
    std::optional<platform::desktop::ComeForwardOnRequest> comeForward;
    if (wayland) {
        windows = std::make_unique<platform::desktop::EarlierStartWindows>(
            sessionFolder, "autoapply", "autoapply");
        if (!lock.PreviousInstance()) {
            comeForward.emplace(sessionFolder, "autoapply", AUTOAPPLY_TITLE);
        }
    } else {
        windows = std::make_unique<platform::desktop::X11WindowList>();
    }
    autoapply::Autoapply program(installation, context, live, AUTOAPPLY_TITLE);
    program.StartSessionWatcher = [] { autoapply::StartSessionWatcher(); };

    autoapply::Started started =
        autoapply::Start(program, *windows, lock.PreviousInstance(), arguments,
                         autoapply::LocalTimeOfDay, autoapply::ProcessEventsBriefly);
    if (!started.Window) {
        return started.ExitCode;
    }

    // Ended by the session (logout, kill): as Cancel, nothing is applied.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        struct sigaction action = {};
        action.sa_handler = OnTerminate;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
    }
    QSocketNotifier terminate(signalPipe[0], QSocketNotifier::Read);
    autoapply::frmMain* window = started.Window.get();
    QObject::connect(&terminate, &QSocketNotifier::activated, window,
                     [window] { window->reject(); });
    QObject::connect(window, &autoapply::frmMain::Ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    return QApplication::exec();
}
