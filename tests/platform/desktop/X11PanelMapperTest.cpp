/*
 * Checks how a controller's pointer is found among the X input devices and tied to one monitor
 * through its transformation matrix. Each test first gives the XTEST pointer the device node, ids
 * and calibration it needs, or leaves it bare, and then asks a mapper for the devices or has it
 * map them. The properties stay on the server between steps, so the mapping test reads the matrix
 * back both from the server and through Devices(). Having no matching pointer counts as success,
 * losing the server as failure.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "XorgDeskFixture.h"
#include "platform/desktop/PanelMapping.h"
#include "platform/desktop/x11/X11Monitors.h"
#include "platform/desktop/x11/X11PanelMapper.h"
#include "platform/sim/SimDevice.h"
#include "support/TempDir.h"
#include "support/hidraw/FakeSysfs.h"

using platform::desktop::ControllerDevice;
using platform::desktop::IdentityMatrix;
using platform::desktop::MappedDevice;
using platform::desktop::Matrix;
using platform::desktop::X11Monitors;
using platform::desktop::X11PanelMapper;

// The XTEST pointer stands in for the panel's X input device throughout:
// this server has no real one. See XorgDummy::PoseAsLibinputDevice.
namespace {

const ControllerDevice Ours{"1-1", 0x16fd, 0x5453};

// Brings a matrix into the form in which FloatProperty() returns the server's values, so that the
// two compare directly.
std::vector<float> Floats(const Matrix& m) {
    return {m.begin(), m.end()};
}

}  // namespace

TEST_F(XorgDesk, MapperKnowsThePointerByItsPortOrFailingThatByItsIds) {
    if (!ready_) {
        return;
    }
    // The device node is where the kernel's tree puts the controller's
    // event node: below its USB device in port 1-1.
    TempDir dir;
    hidraw_emulation::FakeSysfs sys(dir.Path() / "sys");
    platform::sim::SimDevice controller;
    controller.Port = "1-1";
    // The controller's first index and the 5 below tie the trees together: the input node is
    // event5 under controller 0, the very node the pointer is given next.
    sys.Add(0, 1, controller);
    sys.AddInputNode(0, 5);
    const int id = xorg_.PoseAsLibinputDevice({"/dev/input/event5", 0x16fd, 0x5453, {}});
    ASSERT_NE(id, 0) << xorg_.Error();

    struct Case {
        const char* what;
        std::string sysfs;
        ControllerDevice controller;
        const char* matchedBy;  // null: not the controller's
    };
    const std::string tree = sys.Root().string();
    // Never created, so no port can be found for the node and only the ids are left to go by.
    const std::string noTree = (dir.Path() / "none").string();
    // A port known on both sides decides alone: the same port matches in spite of other ids, and
    // another port is refused in spite of equal ones. The ids count only when the tree gives the
    // node no port or the controller comes without one.
    const Case cases[] = {
        {"its port", tree, Ours, "port"},
        {"its port, whatever ids it has", tree, {"1-1", 0x1234, 0x0001}, "port"},
        {"another port: another controller of the same kind",
         tree,
         {"2-1", 0x16fd, 0x5453},
         nullptr},
        {"a node of no port, the ids", noTree, Ours, "ids"},
        {"a node of no port, other ids", noTree, {"1-1", 0x16fd, 0x5454}, nullptr},
        {"a controller known by its ids alone", tree, {"", 0x16fd, 0x5453}, "ids"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        X11PanelMapper mapper(xorg_.Display(), c.sysfs);
        const std::vector<MappedDevice> devices = mapper.Devices(c.controller);
        EXPECT_EQ(mapper.Error(), "");
        if (c.matchedBy == nullptr) {
            EXPECT_TRUE(devices.empty());
            continue;
        }
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0].Id, id);
        EXPECT_EQ(devices[0].Name, "Virtual core XTEST pointer");
        EXPECT_EQ(devices[0].MatchedBy, c.matchedBy);
        EXPECT_EQ(devices[0].Transformation, IdentityMatrix());
        EXPECT_EQ(devices[0].DesktopCalibration, std::nullopt);
    }
}

TEST_F(XorgDesk, MapperPutsThePointerOnTheMonitorAndBackOnTheDesktop) {
    if (!ready_) {
        return;
    }
    ASSERT_TRUE(SideBySide()) << xorg_.Error();
    const int id = xorg_.PoseAsLibinputDevice({"/dev/input/event5", 0x16fd, 0x5453, {}});
    ASSERT_NE(id, 0) << xorg_.Error();
    const auto layout = X11Monitors(xorg_.Display()).Layout();
    ASSERT_TRUE(layout);
    const auto monitors = ByConnector(layout->Monitors);
    ASSERT_EQ(monitors.size(), 2u);

    X11PanelMapper mapper(xorg_.Display());
    // DUMMY1 starts at 1024 on a desktop 2048 wide, so the first row scales by 1024 / 2048 = 0.5
    // and shifts by 1024 / 2048 = 0.5. A touch at x = 0 lands at 0.5, the monitor's left edge, and
    // one at x = 1 at the desktop's right edge. Both monitors are as high as the desktop, so y is
    // unchanged.
    ASSERT_TRUE(mapper.Map(Ours, &monitors[1], *layout)) << mapper.Error();
    const std::vector<float> onDummy1 = {0.5f, 0, 0.5f, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(xorg_.FloatProperty(id, "Coordinate Transformation Matrix"), onDummy1);
    auto devices = mapper.Devices(Ours);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(Floats(devices[0].Transformation), onDummy1);

    // Another controller's mapping leaves this pointer as it is.
    ASSERT_TRUE(mapper.Map({"2-1", 0x0eef, 0x0001}, &monitors[0], *layout)) << mapper.Error();
    EXPECT_EQ(xorg_.FloatProperty(id, "Coordinate Transformation Matrix"), onDummy1);

    // Without a monitor the pointer covers the whole desktop again, which is the identity.
    ASSERT_TRUE(mapper.Map(Ours, nullptr, *layout)) << mapper.Error();
    EXPECT_EQ(xorg_.FloatProperty(id, "Coordinate Transformation Matrix"),
              Floats(IdentityMatrix()));
}

TEST_F(XorgDesk, MapperTellsOfTheDesktopsOwnCalibration) {
    if (!ready_) {
        return;
    }
    struct Case {
        const char* what;
        std::optional<std::array<float, 9>> calibration;
        std::optional<Matrix> told;
    };
    const Matrix turned = {0, 1, 0, -1, 0, 1, 0, 0, 1};
    // An identity calibration changes nothing, so it is told as none at all; only a matrix that
    // differs from it comes back.
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt},
        {"the identity", IdentityMatrix(), std::nullopt},
        {"one of its own", turned, turned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(xorg_.PoseAsLibinputDevice({"/dev/input/event5", 0x16fd, 0x5453, c.calibration}),
                  0)
            << xorg_.Error();
        // A new mapper for each case, made after the pointer has its calibration.
        X11PanelMapper mapper(xorg_.Display());
        const auto devices = mapper.Devices(Ours);
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0].DesktopCalibration, c.told);
    }
}

TEST_F(XorgDesk, MapperWithoutTheControllersPointerHasNothingToMap) {
    if (!ready_) {
        return;
    }
    // The XTEST pointer as the server makes it: no device node, no ids.
    const int id = xorg_.XtestPointer();
    ASSERT_NE(id, 0);
    X11PanelMapper mapper(xorg_.Display());
    EXPECT_TRUE(mapper.Devices(Ours).empty());
    // Nothing to map is no error: Map() succeeds and leaves Error() empty.
    EXPECT_TRUE(mapper.Map(Ours, nullptr, {1024, 768, {}})) << mapper.Error();
    EXPECT_EQ(mapper.Error(), "");

    xorg_.Stop();
    // An empty list has two meanings, no such pointer or no server. Map()'s result and Error()
    // tell them apart.
    EXPECT_TRUE(mapper.Devices(Ours).empty());
    EXPECT_FALSE(mapper.Map(Ours, nullptr, {1024, 768, {}}));
    EXPECT_FALSE(mapper.Error().empty());
}
