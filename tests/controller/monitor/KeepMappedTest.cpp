/*
 * Checks how MapController places a controller's touch device on the monitor kept for its port,
 * with a fake desktop in place of a running one. A test writes the kept monitor through
 * PanelMonitors into registry files in a temporary directory, sets the layout and the devices in
 * desktop_, and runs Map(). It then compares the returned outcome with what the fakes recorded in
 * desktop_. The table covers the choice of the monitor; the single tests cover clearing, failures,
 * absent devices, a calibration set by the desktop, and turned monitors.
 */
#include "controller/monitor/KeepMapped.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/FakeDesktop.h"
#include "support/TempDir.h"

namespace {

using controller::monitor::MapController;
using controller::monitor::MappingOutcome;
using controller::monitor::PanelMonitors;
using namespace platform::desktop;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class KeepMappedTest : public ::testing::Test {
protected:
    // Both fakes are built anew for each call but work on the same desktop_. What they record
    // there therefore adds up over several calls in one test, and a layout changed between calls
    // counts at the next one.
    MappingOutcome Map() {
        FakeMonitorSource monitors(desktop_);
        FakePanelMapper mapper(desktop_);
        return MapController(controller_, kept_, monitors, mapper);
    }

    // The order of these members matters: registry_ takes its paths from dir_, and kept_ works on
    // registry_, so each must be constructed after the one it uses.
    TempDir dir_;
    platform::registry::Registry registry_{
        platform::registry::RegistryLocations{dir_.File("machine.reg"), dir_.File("user.reg")}};
    PanelMonitors kept_{registry_};
    const ControllerDevice controller_{"1-1", 0x16FD, 0x5453};
    FakeDesktopState desktop_;
    // The id 11 is the one the calibration note has to name; that test gives its second device the
    // id 12 to tell them apart.
    const MappedDevice device_{"Touch Controller", 11, "port", IdentityMatrix(), std::nullopt};
};

struct Case {
    const char* Name;
    DesktopLayout Layout;
    std::optional<MonitorIdentity> Kept;
    std::string Onto;  // "" for the whole desktop
    std::string Note;  // part of the one note; "" for none
};

// The monitor left is the first of SideBySide(), DUMMY0 with EDID AAA 1 serial 10, which is why
// the kept monitor in the one-monitor case matches it.
DesktopLayout OneMonitor() {
    DesktopLayout layout = SideBySide();
    layout.Width = 1024;
    layout.Monitors.resize(1);
    return layout;
}

// Two monitors of one make and model, told apart by the connector only.
DesktopLayout Twins() {
    DesktopLayout layout = SideBySide();
    layout.Monitors[1].EdidVendor = layout.Monitors[0].EdidVendor;
    layout.Monitors[1].EdidProduct = layout.Monitors[0].EdidProduct;
    layout.Monitors[1].EdidSerial = layout.Monitors[0].EdidSerial;
    return layout;
}

// Equal in every field to the second monitor of SideBySide(), so a mapping made while it is kept
// has to land on DUMMY1.
const MonitorIdentity KeptSecond{"DUMMY1", "BBB", 2, 20};

class MappingCases : public KeepMappedTest, public ::testing::WithParamInterface<Case> {};

TEST_P(MappingCases, MapsOntoTheKeptMonitorOrTheWholeDesktopAndSaysWhy) {
    const Case& c = GetParam();
    desktop_.Layout = c.Layout;
    desktop_.Devices = {device_};
    if (c.Kept) {
        ASSERT_TRUE(kept_.Write(controller_.Port, *c.Kept));
    }
    const MappingOutcome outcome = Map();
    EXPECT_TRUE(outcome.Ok);
    // Exactly one mapping is expected in every case. Falling back to the whole desktop is itself a
    // mapping, recorded with an empty connector, and not a skipped call.
    EXPECT_THAT(desktop_.MappedOnto, ElementsAre(c.Onto));
    EXPECT_THAT(desktop_.MappedPorts, ElementsAre("1-1"));
    EXPECT_EQ(outcome.Connector, c.Onto);
    if (c.Note.empty()) {
        EXPECT_THAT(outcome.Notes, IsEmpty());
    } else {
        // ElementsAre with one matcher also fails on a second note, so each fallback has to give a
        // single reason.
        EXPECT_THAT(outcome.Notes, ElementsAre(HasSubstr(c.Note)));
    }
}

// The EDID decides first and the connector only breaks a tie: BBB 2 serial 20 kept on HDMI-1 still
// finds DUMMY1, while twins kept on HDMI-1 match neither connector and give the whole desktop
// instead of a guess. The names become part of the test names, so they must be unique and without
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Layouts, MappingCases,
    ::testing::Values(Case{"KeptOneThere", SideBySide(), KeptSecond, "DUMMY1", ""},
                      Case{"KeptOneIsThePrimary", SideBySide(),
                           MonitorIdentity{"DUMMY0", "AAA", 1, 10}, "DUMMY0", ""},
                      // The same monitor behind another connector is still the panel's.
                      Case{"KeptOneOnAnotherConnector", SideBySide(),
                           MonitorIdentity{"HDMI-1", "BBB", 2, 20}, "DUMMY1", ""},
                      Case{"TwinsToldApartByConnector", Twins(),
                           MonitorIdentity{"DUMMY1", "AAA", 1, 10}, "DUMMY1", ""},
                      Case{"TwinsOnNeitherConnector", Twins(),
                           MonitorIdentity{"HDMI-1", "AAA", 1, 10}, "", "is not on the desktop"},
                      // A new monitor on the old connector is not the one the panel sits on.
                      Case{"KeptOneReplacedOnItsConnector", SideBySide(),
                           MonitorIdentity{"DUMMY1", "CCC", 3, 30}, "",
                           "DUMMY1 (CCC 3 serial 30), is not on the desktop"},
                      Case{"NoneKept", SideBySide(), std::nullopt, "", "map -d 1-1 CONNECTOR"},
                      Case{"OneMonitorKept", OneMonitor(), MonitorIdentity{"DUMMY0", "AAA", 1, 10},
                           "", "one monitor"},
                      Case{"OneMonitorNoneKept", OneMonitor(), std::nullopt, "", "one monitor"}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST_F(KeepMappedTest, ClearedMonitorMapsOntoTheWholeDesktop) {
    desktop_.Layout = SideBySide();
    desktop_.Devices = {device_};
    ASSERT_TRUE(kept_.Write("1-1", KeptSecond));
    // Asserted first because an empty connector after Clear proves something only if the kept
    // monitor was in use before it.
    ASSERT_EQ(Map().Connector, "DUMMY1");
    ASSERT_TRUE(kept_.Clear("1-1"));
    EXPECT_EQ(Map().Connector, "");
    EXPECT_THAT(desktop_.MappedOnto, ElementsAre("DUMMY1", ""));
}

TEST_F(KeepMappedTest, FailuresOfTheDesktopAreTheOutcomesNote) {
    // No desktop: nothing is asked of a mapper.
    MappingOutcome outcome = Map();
    EXPECT_FALSE(outcome.Ok);
    // The layout has not been set yet, so listing the monitors fails, and the source's own error
    // text has to arrive unchanged as the only note.
    EXPECT_THAT(outcome.Notes, ElementsAre(desktop_.MonitorsError));
    EXPECT_THAT(desktop_.MappedOnto, IsEmpty());

    desktop_.Layout = SideBySide();
    desktop_.Devices = {device_};
    // Layout, device and kept monitor are all good from here on, which leaves the mapper's refusal
    // as the only cause of the failure.
    desktop_.RefuseMap = true;
    ASSERT_TRUE(kept_.Write("1-1", KeptSecond));
    outcome = Map();
    EXPECT_FALSE(outcome.Ok);
    EXPECT_THAT(outcome.Notes, ElementsAre(desktop_.MapError));
}

TEST_F(KeepMappedTest, NoDeviceYetIsNoFailure) {
    desktop_.Layout = SideBySide();
    ASSERT_TRUE(kept_.Write("1-1", KeptSecond));
    const MappingOutcome outcome = Map();
    EXPECT_TRUE(outcome.Ok);
    // The kept monitor is found and reported although Devices is empty; the missing device adds a
    // note but leaves Ok true.
    EXPECT_EQ(outcome.Connector, "DUMMY1");
    EXPECT_THAT(outcome.Notes, ElementsAre(HasSubstr("no input device of the controller")));

    // A desktop that keeps the mapping as its own setting shows no devices:
    // that says nothing of the panel.
    desktop_.ListsDevices = false;
    EXPECT_THAT(Map().Notes, IsEmpty());
}

TEST_F(KeepMappedTest, ADesktopCalibrationOnTheDeviceIsToldWithWhatToRemove) {
    desktop_.Layout = SideBySide();
    ASSERT_TRUE(kept_.Write("1-1", KeptSecond));
    MappedDevice calibrated = device_;
    // Written row by row, in the order the note prints it: three values, a slash, the next three.
    // The floats must come out short, as 1.1 and not with the digits of their binary value.
    calibrated.DesktopCalibration = Matrix{1.1F, 0, -0.05F, 0, 1.2F, -0.1F, 0, 0, 1};
    MappedDevice plain = device_;
    plain.Id = 12;
    plain.DesktopCalibration = IdentityMatrix();
    // The plain device comes first, so a note that simply named the first device would fail.
    desktop_.Devices = {plain, calibrated};

    const MappingOutcome outcome = Map();
    EXPECT_TRUE(outcome.Ok);
    EXPECT_EQ(outcome.Connector, "DUMMY1") << "the mapping itself still holds";
    ASSERT_EQ(outcome.Notes.size(), 1U) << "an identity of the desktop's own is no second one";
    const std::string& note = outcome.Notes[0];
    EXPECT_THAT(note, HasSubstr("X device 11"));
    EXPECT_THAT(note, HasSubstr("1.1 0 -0.05 / 0 1.2 -0.1 / 0 0 1"));
    EXPECT_THAT(note, HasSubstr("applied twice"));
    EXPECT_THAT(note, HasSubstr("LIBINPUT_CALIBRATION_MATRIX"));
}

}  // namespace

namespace {

// The controller reports in the frame its calibration saw; only a turn of
// the monitor since then is the mapping's to undo.
TEST_F(KeepMappedTest, OnlyATurnSinceTheCalibrationIsMapped) {
    // Mapped is Now less Calibrated, in quarter turns. Counting Left as 1, Inverted as 2 and Right
    // as 3, calibrated Right and now Left gives 1 - 3 = -2, which is 2 modulo 4: Inverted. A turn
    // never kept counts as Normal.
    struct Turns {
        std::optional<Rotation> Calibrated;  // nothing: never kept
        Rotation Now;
        Rotation Mapped;
    };
    // The case without a kept turn has to stay first: kept_ is shared by all rounds, and a turn
    // written in one would still be there in the next.
    const Turns cases[] = {
        {std::nullopt, Rotation::Left, Rotation::Left},
        {Rotation::Left, Rotation::Left, Rotation::Normal},
        {Rotation::Left, Rotation::Normal, Rotation::Right},
        {Rotation::Right, Rotation::Left, Rotation::Inverted},
        {Rotation::Inverted, Rotation::Right, Rotation::Left},
    };
    ASSERT_TRUE(kept_.Write("1-1", KeptSecond));
    for (const Turns& c : cases) {
        if (c.Calibrated) {
            ASSERT_TRUE(kept_.KeepCalibratedTurn("1-1", *c.Calibrated));
        }
        desktop_.Layout = SideBySide();
        desktop_.Layout->Monitors[1].Turn = c.Now;
        // The recorded turns add up over calls, so they are emptied for ElementsAre to see this
        // round's mapping alone.
        desktop_.MappedTurns.clear();
        EXPECT_EQ(Map().Connector, "DUMMY1");
        EXPECT_THAT(desktop_.MappedTurns, ElementsAre(c.Mapped))
            << "calibrated " << (c.Calibrated ? static_cast<int>(*c.Calibrated) : -1) << ", now "
            << static_cast<int>(c.Now);
    }
}

}  // namespace
