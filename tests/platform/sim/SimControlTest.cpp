/*
 * Checks the text commands that plug, unplug and flaw simulated devices while a program runs. The
 * first test hands single lines to SimControl::Apply and looks at the bus after them; the second
 * sends bytes through a pipe and lets the Qt event loop deliver them. In the first test one bus
 * serves all lines, so later commands depend on the devices that earlier ones plugged.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/sim/SimControl.h"
#include "support/TempDir.h"

using namespace platform::sim;

namespace {

TEST(SimControlTest, CommandLines) {
    SimBus bus;
    EXPECT_TRUE(SimControl::Apply(bus, "plug 1-3"));
    ASSERT_NE(bus.Find("1-3", 0), nullptr);
    EXPECT_EQ(bus.Find("1-3", 0)->ProductString, "Touch Controller");
    // As slow as the scenario's controllers: a calibration on it polls at a real rate.
    EXPECT_EQ(bus.Find("1-3", 0)->Firmware->TransferTime(), SimController::DefaultTransferTime);

    // A number after the port is the interface, and the rest of the line, spaces included, is the
    // product name.
    EXPECT_TRUE(SimControl::Apply(bus, "plug 1-4 2 Kiosk Panel B"));
    ASSERT_NE(bus.Find("1-4", 2), nullptr);
    EXPECT_EQ(bus.Find("1-4", 2)->ProductString, "Kiosk Panel B");

    EXPECT_TRUE(SimControl::Apply(bus, "plug 1-5 Panel 7"));  // a name, not an interface
    ASSERT_NE(bus.Find("1-5", 0), nullptr);
    EXPECT_EQ(bus.Find("1-5", 0)->ProductString, "Panel 7");

    // A flaw comes in while the program runs, as a panel shifts after its calibration.
    SimController& panel = *bus.Find("1-3", 0)->Firmware;
    EXPECT_TRUE(SimControl::Apply(bus, "flaw 1-3 offset = 20 -10"));
    // The interface may be given or left out, as may the spaces around the equals sign. The tilt
    // is added to the offset set before it, which still reads 20 -10 below.
    EXPECT_TRUE(SimControl::Apply(bus, "flaw 1-3 0 tilt=0.5"));
    EXPECT_EQ(panel.Flaws().OffsetX, 20);
    EXPECT_EQ(panel.Flaws().OffsetY, -10);
    EXPECT_EQ(panel.Flaws().TiltDegrees, 0.5);
    // Refused in turn: a value that is no number, a key that is no flaw, a key without a value,
    // and a port with no device.
    EXPECT_FALSE(SimControl::Apply(bus, "flaw 1-3 offset = 20 x"));
    EXPECT_FALSE(SimControl::Apply(bus, "flaw 1-3 port = 2-2"));
    EXPECT_FALSE(SimControl::Apply(bus, "flaw 1-3 offset"));
    EXPECT_FALSE(SimControl::Apply(bus, "flaw 1-9 offset = 1 1"));
    EXPECT_EQ(panel.Flaws().OffsetX, 20) << "a refused line changed the panel";
    EXPECT_TRUE(SimControl::Apply(bus, "flaw 1-3 offset = 0 0"));
    EXPECT_EQ(panel.Flaws().OffsetY, 0);

    EXPECT_TRUE(SimControl::Apply(bus, "unplug 1-4 2"));
    EXPECT_EQ(bus.Find("1-4", 2), nullptr);
    EXPECT_FALSE(SimControl::Apply(bus, "unplug 1-4 2"));
    EXPECT_FALSE(SimControl::Apply(bus, "plug"));
    EXPECT_FALSE(SimControl::Apply(bus, "replug 1-3"));
    EXPECT_FALSE(SimControl::Apply(bus, ""));
    EXPECT_NE(bus.Find("1-3", 0), nullptr);
}

TEST(SimControlTest, LinesWrittenToThePipeReachTheBus) {
    int argc = 1;
    char name[] = "sim_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    TempDir dir;
    SimBus bus;
    SimControl control(bus, dir.File("control"));
    std::string error;
    ASSERT_TRUE(control.Open(error)) << error;

    // A non-blocking open for writing fails on a pipe that nobody reads, so the control has to be
    // open before this.
    const int writer = ::open(dir.File("control").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // Holds a good command, one that is refused because 9-9 is empty, and the start of a third.
    // The "3" and newline written later complete it to "plug 2-3".
    const std::string commands = "plug 2-2\nunplug 9-9\nplug 2-";
    ASSERT_EQ(::write(writer, commands.data(), commands.size()),
              static_cast<ssize_t>(commands.size()));
    QElapsedTimer clock;
    clock.start();
    // Ends as soon as the device appears; after five seconds it gives up and the expectation below
    // reports the failure.
    while (bus.Find("2-2", 0) == nullptr && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_NE(bus.Find("2-2", 0), nullptr);
    // A line is taken only when it is complete.
    EXPECT_EQ(bus.Find("2-", 0), nullptr);
    ASSERT_EQ(::write(writer, "3\n", 2), 2);
    clock.restart();
    while (bus.Find("2-3", 0) == nullptr && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_NE(bus.Find("2-3", 0), nullptr);
    ::close(writer);
}

}  // namespace
