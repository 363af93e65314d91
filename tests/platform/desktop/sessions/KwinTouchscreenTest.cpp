// KDE Plasma's touchscreen mapping. KWin cannot run here (it needs a seat
// and a GPU or its own virtual backend, and a Plasma install), so a
// KWin-shaped object stands in on a private session bus: the service
// org.kde.KWin with the device manager and its input devices as KWin
// exports them, outputName writable. kcminputrc goes to the test's folder.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/desktop/sessions/KwinTouchscreen.h"
#include "support/ReadText.h"
#include "support/SessionBus.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

namespace {

using namespace platform::desktop;

// GDBus checks property calls against these declarations before it reaches Get or Set, so the
// types here must match the variants that those two handle.
const char* const ManagerXml =
    "<node><interface name='org.kde.KWin.InputDeviceManager'>"
    "<property name='devicesSysNames' type='as' access='read'/></interface></node>";
const char* const DeviceXml =
    "<node><interface name='org.kde.KWin.InputDevice'>"
    "<property name='name' type='s' access='read'/>"
    "<property name='vendor' type='u' access='read'/>"
    "<property name='product' type='u' access='read'/>"
    "<property name='touch' type='b' access='read'/>"
    "<property name='outputName' type='s' access='readwrite'/></interface></node>";

// One input device. The map that holds it is keyed by the sysName that ends its object path, such
// as event7; Set changes outputName alone.
struct Device {
    std::string name;
    std::uint32_t vendor, product;
    bool touch;
    std::string outputName;
};

// The stand-in, served on a thread of its own until it goes.
class FakeKwin {
public:
    // The thread starts in the body and not in the initializer list: loop_, ready_ and owned_ are
    // declared after thread_ and would not be initialised yet when Serve uses them. The wait lets
    // Serve finish its setup before the test goes on.
    explicit FakeKwin(std::map<std::string, Device> devices) : devices_(std::move(devices)) {
        thread_ = std::thread([this] { Serve(); });
        WaitUntil([this] { return ready_.load(); });
    }
    // Quitting the loop lets Serve clean up and return; the join must follow because the thread
    // uses this object's members. Without a bus loop_ stays null and Serve returns by itself.
    ~FakeKwin() {
        if (loop_ != nullptr) {
            g_main_loop_quit(loop_);
        }
        thread_.join();
    }
    // Serve writes owned_ before it stores ready_, which the constructor waits for, so it is read
    // here without the lock.
    bool Ready() const { return owned_; }
    // Called on the test's thread while Set may run on the serving one, hence the lock and the
    // returned copy. An unknown sysName makes at throw.
    std::string OutputOf(const std::string& sysName) {
        const std::lock_guard<std::mutex> hold(mutex_);
        return devices_.at(sysName).outputName;
    }

private:
    // Serves both kinds of object, told apart by path: the manager's own path gives the list of
    // device names, a longer one a property of a single device. GDBus takes over the floating
    // variant returned.
    static GVariant* Get(GDBusConnection*, const char*, const char* path, const char*,
                         const char* property, GError**, gpointer self) {
        auto* kwin = static_cast<FakeKwin*>(self);
        const std::lock_guard<std::mutex> hold(kwin->mutex_);
        if (std::string(path) == "/org/kde/KWin/InputDevice") {
            GVariantBuilder names;
            g_variant_builder_init(&names, G_VARIANT_TYPE("as"));
            for (const auto& [sysName, device] : kwin->devices_) {
                g_variant_builder_add(&names, "s", sysName.c_str());
            }
            return g_variant_builder_end(&names);
        }
        // The prefix up to and including the last slash is 26 characters long, so
        // /org/kde/KWin/InputDevice/event7 gives event7.
        const Device& d = kwin->devices_.at(std::string(path).substr(26));
        const std::string p = property;
        if (p == "name")
            return g_variant_new_string(d.name.c_str());
        if (p == "vendor")
            return g_variant_new_uint32(d.vendor);
        if (p == "product")
            return g_variant_new_uint32(d.product);
        if (p == "touch")
            return g_variant_new_boolean(d.touch);
        return g_variant_new_string(d.outputName.c_str());
    }
    static gboolean Set(GDBusConnection*, const char*, const char* path, const char*,
                        const char* property, GVariant* value, GError**, gpointer self) {
        auto* kwin = static_cast<FakeKwin*>(self);
        const std::lock_guard<std::mutex> hold(kwin->mutex_);
        if (std::string(property) != "outputName") {
            return FALSE;
        }
        // The string belongs to the variant; the assignment copies it, so it outlives the call.
        kwin->devices_.at(std::string(path).substr(26)).outputName =
            g_variant_get_string(value, nullptr);
        return TRUE;
    }

    void Serve() {
        // GDBus delivers calls to the context that is the thread's default when an object is
        // registered. Pushing a separate one first makes Get and Set run in this thread's loop, so
        // they can answer while the test's thread blocks in the mapper.
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (bus != nullptr) {
            const GDBusInterfaceVTable vtable = {nullptr, Get, Set, {}};
            GDBusNodeInfo* manager = g_dbus_node_info_new_for_xml(ManagerXml, nullptr);
            GDBusNodeInfo* device = g_dbus_node_info_new_for_xml(DeviceXml, nullptr);
            g_dbus_connection_register_object(bus, "/org/kde/KWin/InputDevice",
                                              manager->interfaces[0], &vtable, this, nullptr,
                                              nullptr);
            for (const auto& [sysName, d] : devices_) {
                g_dbus_connection_register_object(
                    bus, ("/org/kde/KWin/InputDevice/" + sysName).c_str(), device->interfaces[0],
                    &vtable, this, nullptr, nullptr);
            }
            // The name is asked for after the objects are registered, so a client that finds
            // org.kde.KWin on the bus finds its devices as well.
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", "org.kde.KWin", 4u), nullptr,
                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            owned_ = reply != nullptr;
            if (reply != nullptr) {
                g_variant_unref(reply);
            }
            // loop_ must be set before ready_, since the destructor reads it from another thread
            // to stop the loop.
            loop_ = g_main_loop_new(context, FALSE);
            ready_ = true;
            g_main_loop_run(loop_);
            g_main_loop_unref(loop_);
            g_dbus_node_info_unref(manager);
            g_dbus_node_info_unref(device);
            g_object_unref(bus);
        } else {
            // Releases the waiting constructor although there is no bus; owned_ stays false, so
            // Ready tells the test.
            ready_ = true;
        }
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    std::map<std::string, Device> devices_;
    // Guards outputName between Set on the serving thread and OutputOf on the test's.
    std::mutex mutex_;
    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    std::atomic<bool> ready_{false};
    bool owned_ = false;
};

const ControllerDevice Controller{"1-1", 0x16FD, 0x5453};
// The ids stand in decimal in the group's name: 0x16FD is 5885 and 0x5453 is 21587.
const char* const Group = "[Libinput][5885][21587][Touch Controller]";

Monitor Output(const char* connector) {
    Monitor m;
    m.Connector = connector;
    return m;
}

class KwinTouchscreenTest : public testing::Test {
protected:
    void SetUp() override {
        if (bus.Address().empty()) {
            GTEST_SKIP() << "dbus-daemon is not installed (Debian: dbus-daemon)";
        }
    }
    std::string Kcminputrc() { return ReadText(dir.Path() / "kcminputrc"); }
    SessionBus bus;
    TempDir dir;
};

// The keyboard event3 has other ids and no touch, so Devices must return event7 alone and Map must
// leave event3's output empty.
TEST_F(KwinTouchscreenTest, ThePanelsDeviceGetsTheOutputAndKcminputrcKeepsIt) {
    FakeKwin kwin({{"event3", {"AT Keyboard", 1, 1, false, ""}},
                   {"event7", {"Touch Controller", 0x16FD, 0x5453, true, ""}}});
    ASSERT_TRUE(kwin.Ready());
    KwinTouchscreenMapper mapper("Touch Controller", dir.Path().string());
    const std::vector<MappedDevice> devices = mapper.Devices(Controller);
    ASSERT_EQ(devices.size(), 1u) << mapper.Error();
    EXPECT_EQ(devices[0].Name, "Touch Controller");

    struct Case {
        const char* what;
        const char* onto;  // null: the whole desktop
        const char* output;
    };
    // The order matters: the second case starts from HDMI-A-2, so an empty outputName shows that
    // it was cleared and not merely never set.
    for (const Case& c : {Case{"second output", "HDMI-A-2", "HDMI-A-2"},
                          Case{"back to the whole desktop", nullptr, ""}}) {
        SCOPED_TRACE(c.what);
        const Monitor monitor = Output(c.onto != nullptr ? c.onto : "");
        ASSERT_TRUE(mapper.Map(Controller, c.onto != nullptr ? &monitor : nullptr, {}))
            << mapper.Error();
        EXPECT_EQ(kwin.OutputOf("event7"), c.output);
        EXPECT_EQ(kwin.OutputOf("event3"), "") << "the keyboard was mapped too";
        // Comparing the whole file shows that the second mapping replaces the OutputName line,
        // leaving an empty value, and adds no second group.
        EXPECT_EQ(Kcminputrc(), std::string(Group) + "\nOutputName=" + c.output + "\n");
    }
}

// No FakeKwin is started, so Map reports failure, yet it still writes the file: the existing
// [Mouse] group is kept and the new group follows after a blank line.
TEST_F(KwinTouchscreenTest, WithoutKwinTheSettingWaitsInKcminputrc) {
    std::ofstream(dir.Path() / "kcminputrc") << "[Mouse]\ncursorTheme=breeze_cursors\n";
    KwinTouchscreenMapper mapper("Touch Controller", dir.Path().string());
    const Monitor monitor = Output("DP-1");
    EXPECT_FALSE(mapper.Map(Controller, &monitor, {}));
    EXPECT_NE(mapper.Error().find("KWin's input devices cannot be read"), std::string::npos)
        << mapper.Error();
    EXPECT_EQ(Kcminputrc(), "[Mouse]\ncursorTheme=breeze_cursors\n\n" + std::string(Group) +
                                "\nOutputName=DP-1\n");
}

}  // namespace
