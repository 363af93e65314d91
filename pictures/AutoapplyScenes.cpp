/*
 * Builds the scenes of autoapply's window, in edit mode and out of it, over settings made up for
 * the picture. Window creates a World, whose constructor fills the registry, then loads frmMain on
 * top of it and gives the pair to the SceneRun. One scene goes on to send mouse presses to the
 * loaded window. AutoapplyScenes itself returns names with functions, so no window exists until a
 * scene's Build is called.
 */
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "Scenes.h"
#include "autoapply/frmMain.h"
#include "platform/desktop/FakeWindowList.h"
#include "platform/desktop/LiveDoubleClick.h"

namespace {

using namespace platform::registry;

// Live settings that keep what they are given.
class PictureLive : public platform::desktop::LiveDoubleClick {
public:
    // Files the value under its action number, which is where the getters below look, so a setting
    // reads back as last written. The third argument is ignored and the call reports success for
    // any action.
    bool SystemParametersInfoA(std::uint32_t action, std::int32_t value, std::uint32_t) override {
        values[action] = value;
        return true;
    }
    std::int32_t GetDoubleClickTime() override {
        return values[platform::desktop::SPI_SETDOUBLECLICKTIME];
    }
    // An index other than SM_CXDOUBLECLK yields the height.
    std::int32_t GetSystemMetrics(int index) override {
        return values[index == platform::desktop::SM_CXDOUBLECLK
                          ? platform::desktop::SPI_SETDOUBLECLKWIDTH
                          : platform::desktop::SPI_SETDOUBLECLKHEIGHT];
    }
    std::map<std::uint32_t, std::int32_t> values{{platform::desktop::SPI_SETDOUBLECLICKTIME, 500},
                                                 {platform::desktop::SPI_SETDOUBLECLKWIDTH, 4},
                                                 {platform::desktop::SPI_SETDOUBLECLKHEIGHT, 4}};
};

// What autoapply's window stands on: registry files with the installation
// record and stored settings, live settings, an empty desktop. It goes with
// the window.
struct World : QObject {
    // Members are built in the order they are declared, not in the order of this list: folder has
    // to stand before registry, which takes its paths from it, and installation and live before
    // program, which is handed both.
    explicit World(SceneRun& run)
        : registry(RegistryLocations{QDir(folder.path()).filePath("machine.reg").toStdString(),
                                     QDir(folder.path()).filePath("user.reg").toStdString()}),
          installation(registry),
          program(installation, run.Context, live, "Tactilis Autoload") {
        HKEY key = 0;
        registry.RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Morvane\\TouchScreen\\Ulvin", key);
        const common::InstallRecord& r = run.Record;
        const std::pair<const char*, std::string> texts[] = {
            {"VenderName", r.VenderName},
            {"VenderStyle", r.VenderStyle},
            {"InstallPath", run.Plain.path().toStdString()},
            {"WindowsPath", "/"},
            {"SystemPath", "/usr/lib"},
            {"HardwareID", "HID"}};
        for (const auto& [name, text] : texts) {
            // The stored size counts the terminating null, so "HID" goes in as 4 bytes.
            const std::string data = text + '\0';
            registry.RegSetValueEx(key, name, REG_SZ,
                                   reinterpret_cast<const std::uint8_t*>(data.data()),
                                   static_cast<std::uint32_t>(data.size()));
        }
        // Stored 400, 10, 12 while the desktop still has its own values.
        const std::pair<const char*, std::uint8_t> numbers[] = {{"DoubleClickWidth", 10},
                                                                {"DoubleClickHeight", 12}};
        // Low byte first: 0x90 + 0x01 * 256 = 144 + 256 = 400.
        const std::uint8_t speed[4] = {0x90, 0x01, 0, 0};
        registry.RegSetValueEx(key, "DoubleClickSpeed", REG_DWORD, speed, 4);
        for (const auto& [name, value] : numbers) {
            // Only the lowest byte is filled, so a value in this table can't exceed 255.
            const std::uint8_t bytes[4] = {value, 0, 0, 0};
            registry.RegSetValueEx(key, name, REG_DWORD, bytes, 4);
        }
        registry.RegCloseKey(key);
    }

    QTemporaryDir folder;
    Registry registry;
    common::Installation installation;
    PictureLive live;
    platform::desktop::FakeWindowList windows;
    autoapply::Autoapply program;
};

// EditMode is set before the window is constructed and loaded, so both steps already see it.
autoapply::frmMain& Window(SceneRun& run, bool editMode) {
    auto world = std::make_unique<World>(run);
    world->program.EditMode = editMode;
    auto window = std::make_unique<autoapply::frmMain>(world->program, world->windows, false);
    window->Load();
    // As a child of the window, the world is deleted by the QWidget base destructor, after
    // frmMain's own destructor has run. release() gives up the pointer so that it isn't deleted
    // twice.
    world.release()->setParent(window.get());
    return run.Keep(std::move(window));
}

// Two presses close together on the "off" picture.
void DoubleClickTestArea(autoapply::frmMain& window) {
    // The timestamps are set by hand, 100 ms apart and at one spot, so the interval doesn't depend
    // on how fast the scene runs. Both events are plain presses: sendEvent bypasses the code in Qt
    // that would turn the second into a MouseButtonDblClick.
    for (unsigned long at : {1000UL, 1100UL}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(8, 8),
                          window.imgOFF->mapToGlobal(QPointF(8, 8)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        press.setTimestamp(at);
        QCoreApplication::sendEvent(window.imgOFF, &press);
    }
}

}  // namespace

std::vector<Scene> AutoapplyScenes() {
    return {
        {"autoapply-start", [](SceneRun& r) -> QWidget& { return Window(r, false); }},
        {"autoapply-editor", [](SceneRun& r) -> QWidget& { return Window(r, true); }},
        {"autoapply-editor-test-on",
         [](SceneRun& r) -> QWidget& {
             autoapply::frmMain& window = Window(r, true);
             DoubleClickTestArea(window);
             return window;
         }},
    };
}
