#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimerEvent>

#include <cerrno>

#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"
#include "controller/link/DeviceArrival.h"
#include "platform/notify/DeviceChangeEvent.h"
#include "platform/sim/SimBus.h"
#include "platform/sim/SimNotifier.h"

using namespace controller::link;
using platform::notify::DeviceChangeEvent;

namespace {

// A window stand-in that records what its own handling saw, and what the
// device table held at that moment.
class RecordingWindow : public QObject {
public:
    explicit RecordingWindow(ControllerLink& link) : link_(link) {}
    std::vector<std::pair<QEvent::Type, int>> seen;

protected:
    bool event(QEvent* e) override {
        seen.emplace_back(e->type(), link_.Devices.DeviceCount);
        return QObject::event(e);
    }

private:
    ControllerLink& link_;
};

class DeviceArrivalTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "device_arrival_tests";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr) {
            new QCoreApplication(argc, argv);
        }
    }

    DeviceArrivalTest() : link(bus), notifier(bus), arrival(link, notifier), window(link) {
        link.DevicesEnumerated = [this] { ++enumerations; };
    }

    void Post(DeviceChangeEvent::Kind kind, const QString& interfaceClass) {
        QCoreApplication::postEvent(&window, new DeviceChangeEvent(kind, interfaceClass, "x"));
        QCoreApplication::processEvents();
    }

    platform::sim::SimBus bus;
    ControllerLink link;
    platform::notify::SimNotifier notifier;
    DeviceArrival arrival;
    RecordingWindow window;
    int enumerations = 0;
};

TEST_F(DeviceArrivalTest, APluggedControllerIsInTheTableBeforeTheWindowSeesTheEvent) {
    arrival.RegisterDeviceArrival(&window);
    EXPECT_TRUE(arrival.Registered());
    bus.Plug(platform::sim::SimDevice{});
    QCoreApplication::processEvents();
    EXPECT_EQ(enumerations, 1);
    ASSERT_EQ(window.seen.size(), 1u);
    EXPECT_EQ(window.seen[0].first, DeviceChangeEvent::EventType());
    EXPECT_EQ(window.seen[0].second, 1);

    bus.Unplug("1-1", 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(enumerations, 2);
    EXPECT_EQ(link.Devices.DeviceCount, 0);
}

// The open handle never answers again once its device was removed, even
// when a device is back in the same place by the time anyone looks.
TEST_F(DeviceArrivalTest, ARemovalOfTheOpenControllerIsNoted) {
    arrival.RegisterDeviceArrival(&window);
    platform::sim::SimDevice other;
    other.Port = "1-2";
    bus.Plug(platform::sim::SimDevice{});
    bus.Plug(other);
    QCoreApplication::processEvents();
    link.Connection.SelectedIndex = 0;
    ASSERT_TRUE(OpenController(link));

    bus.Unplug("1-2", 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(link.Connection.Removed);

    bus.Unplug("1-1", 0);
    bus.Plug(platform::sim::SimDevice{});
    QCoreApplication::processEvents();
    EXPECT_TRUE(link.Connection.Removed);
    EXPECT_EQ(link.Devices.DeviceCount, 1);

    // A new connection starts afresh.
    ASSERT_TRUE(OpenController(link));
    EXPECT_FALSE(link.Connection.Removed);
}

// However the removal names the device, the enumeration after it tells
// whether the open controller is still there. An arrival proves nothing
// gone, and a failed listing proves nothing either way.
TEST_F(DeviceArrivalTest, ARemovalAfterWhichTheOpenControllerIsNotFoundIsNoted) {
    arrival.RegisterDeviceArrival(&window);
    bus.Plug(platform::sim::SimDevice{});
    QCoreApplication::processEvents();
    link.Connection.SelectedIndex = 0;
    ASSERT_TRUE(OpenController(link));
    const struct {
        const char* name;
        DeviceChangeEvent::Kind kind;
        int enumerationError;
        bool removed;
    } cases[] = {
        {"arrival", DeviceChangeEvent::Kind::Arrival, 0, false},
        {"removal, the listing fails", DeviceChangeEvent::Kind::RemoveComplete, EIO, false},
        {"removal", DeviceChangeEvent::Kind::RemoveComplete, 0, true},
    };
    // Gone without a notification of its own; the events below name another node.
    bus.SetChangeListener(nullptr);
    bus.Unplug("1-1", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bus.SetEnumerationError(c.enumerationError);
        QCoreApplication::postEvent(
            &window,
            new DeviceChangeEvent(c.kind, platform::notify::HidInterfaceClass, "sim:9-9:0"));
        QCoreApplication::processEvents();
        EXPECT_EQ(link.Connection.Removed, c.removed);
    }
    EXPECT_TRUE(ControllerGone(link));
}

TEST_F(DeviceArrivalTest, OnlyHidArrivalsAndRemovalsEnumerate) {
    arrival.RegisterDeviceArrival(&window);
    Post(DeviceChangeEvent::Kind::Other, platform::notify::HidInterfaceClass);
    Post(DeviceChangeEvent::Kind::Arrival, "block");
    Post(DeviceChangeEvent::Kind::RemoveComplete, "HIDRAW");  // the class compares exactly
    EXPECT_EQ(enumerations, 0);
    Post(DeviceChangeEvent::Kind::RemoveComplete, platform::notify::HidInterfaceClass);
    EXPECT_EQ(enumerations, 1);
    // The window's own handling saw every one of them.
    EXPECT_EQ(window.seen.size(), 4u);
}

TEST_F(DeviceArrivalTest, OtherEventsPassUntouched) {
    arrival.RegisterDeviceArrival(&window);
    QTimerEvent timer(42);
    QCoreApplication::sendEvent(&window, &timer);
    EXPECT_EQ(enumerations, 0);
    ASSERT_EQ(window.seen.size(), 1u);
    EXPECT_EQ(window.seen[0].first, QEvent::Timer);
}

TEST_F(DeviceArrivalTest, AfterUnregisteringNothingEnumeratesAndTwiceIsHarmless) {
    arrival.RegisterDeviceArrival(&window);
    arrival.UnregisterDeviceArrival();
    arrival.UnregisterDeviceArrival();
    EXPECT_FALSE(arrival.Registered());
    bus.Plug(platform::sim::SimDevice{});
    Post(DeviceChangeEvent::Kind::Arrival, platform::notify::HidInterfaceClass);
    EXPECT_EQ(enumerations, 0);
    EXPECT_EQ(window.seen.size(), 1u);
}

TEST_F(DeviceArrivalTest, AFailedEnumerationIsReported) {
    std::vector<std::string> failures;
    arrival.EnumerationFailed = [&](const std::string& text) { failures.push_back(text); };
    arrival.RegisterDeviceArrival(&window);
    bus.SetEnumerationError(5);
    bus.Plug(platform::sim::SimDevice{});
    QCoreApplication::processEvents();
    EXPECT_EQ(failures, std::vector<std::string>{"Fail to get device information set! (5)"});
}

// Where no monitor can be had, the program runs on without notifications.
class RefusingNotifier : public platform::notify::DeviceNotifier {
public:
    bool Register(QObject*) override { return false; }
    void Unregister() override { ++unregistered; }
    int unregistered = 0;
};

TEST_F(DeviceArrivalTest, ARefusedRegistrationLeavesTheWindowWorking) {
    RefusingNotifier refusing;
    DeviceArrival withoutMonitor(link, refusing);
    withoutMonitor.RegisterDeviceArrival(&window);
    EXPECT_FALSE(withoutMonitor.Registered());
    // The handler is still in front of the window: a notification from elsewhere is still seen.
    Post(DeviceChangeEvent::Kind::Arrival, platform::notify::HidInterfaceClass);
    EXPECT_EQ(enumerations, 1);
    EXPECT_EQ(window.seen.size(), 1u);
    withoutMonitor.UnregisterDeviceArrival();
    EXPECT_EQ(refusing.unregistered, 0);  // nothing was registered, nothing to undo
}

}  // namespace
