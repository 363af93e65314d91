/*
 * Runs the controller commands against a simulated controller and compares the bytes that reach
 * it, and the fields decoded from its answers, with expected values. The fixture puts one device
 * on a bus, then enumerates, selects and opens it in that order; each of its tests works through
 * one ControllerLink, whose buffers and decoded fields persist from call to call. Several tests
 * depend on that: a write sends the rest of the configuration as last read, and a failed read must
 * leave the last good values. The closing test does without the fixture and uses a link that was
 * never opened.
 */
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

#include "controller/link/ControllerCommands.h"
#include "controller/link/ControllerDiscovery.h"
#include "platform/sim/SimController.h"
#include "support/BusParam.h"

using namespace controller::link;
using platform::sim::ReceivedReport;
using platform::sim::SimController;
using platform::sim::SimDevice;
using Bytes = std::vector<std::uint8_t>;

namespace {

// One controller on the bus, enumerated, selected and opened, its firmware at hand.
class OpenControllerTest : public OnEveryBus {
protected:
    void SetUp() override {
        OnEveryBus::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before the bus is used.
        if (IsSkipped()) {
            return;
        }
        Bus().Add(device_);
        // Built here and not as a plain member, because the link needs the bus, which is asked for
        // only after the base SetUp has run.
        link_.emplace(Bus().Bus());
        std::string failure;
        ASSERT_TRUE(EnumerateControllers(*link_, failure)) << failure;
        ASSERT_EQ(link_->Devices.DeviceCount, 1);
        link_->Connection.SelectedIndex = 0;
        ASSERT_TRUE(OpenController(*link_)) << LastErrorText(Bus().Bus());
    }

    ControllerLink& Link() { return *link_; }
    SimController& Firmware() { return *device_.Firmware; }
    Bytes LastReceived() const {
        return device_.Firmware->Received().empty() ? Bytes{}
                                                    : device_.Firmware->Received().back().bytes;
    }
    static Bytes Factory() {
        const auto c = SimController::FactoryConfiguration();
        return Bytes(c.begin(), c.end());
    }

    SimDevice device_;
    std::optional<ControllerLink> link_;
};

TEST_P(OpenControllerTest, ReadConfigTakesTheWholeReportAndDecodesTheFields) {
    ASSERT_TRUE(ReadConfig(Link()));
    EXPECT_EQ(Bytes(Link().ConfigReport.begin(), Link().ConfigReport.end()), Factory());
    const ControllerConfig& c = Link().Config;
    EXPECT_EQ(c.CalibrationData.CalLeft, 40);
    EXPECT_EQ(c.CalibrationData.CalCenterX, 512);
    EXPECT_EQ(c.CalibrationData.CalRight, 983);
    EXPECT_EQ(c.CalibrationData.CalBottom, 983);
    EXPECT_EQ(c.PowerDownTime, 6);
    EXPECT_EQ(c.ButtonMode, 4);
    EXPECT_EQ(c.RightButtonAuto, (std::array<std::uint8_t, 4>{1, 3, 3, 1}));
    EXPECT_EQ(c.FeedbackSound, 2);
    EXPECT_EQ(c.FeedbackTone, 1000);
    EXPECT_EQ(c.FeedbackDuration, 30);
    // What reached the controller: report ID 0 and the length; nothing else of a get does.
    Bytes request = LastReceived();
    ASSERT_EQ(request.size(), 38u);
    EXPECT_EQ(request[0], 0);
    EXPECT_EQ(request[1], 0);
}

// One section write: change edits the decoded Config, write sends it, and changedBytes lists the
// offset and new value of each byte, apart from the command, that must differ from the report as
// read.
struct WriteCase {
    const char* name;
    std::uint8_t command;
    std::function<void(ControllerConfig&)> change;
    std::function<bool(ControllerLink&)> write;
    std::vector<std::pair<std::size_t, std::uint8_t>> changedBytes;
};

TEST_P(OpenControllerTest, EachWriteSendsItsSectionAndEverythingElseAsRead) {
    const std::vector<WriteCase> cases = {
        {"calibration",
         1,
         [](ControllerConfig& c) {
             // Values go out low byte first in two's complement: -2 is 0xfffe, so byte 2 is fe and
             // byte 3 is ff.
             c.CalibrationData.CalLeft = -2;
             c.CalibrationData.CalDirection = 5;
         },
         WriteCalibration,
         {{2, 0xfe}, {3, 0xff}, {14, 5}}},
        {"power save",
         2,
         [](ControllerConfig& c) { c.PowerDownTime = 30; },
         WritePowerSave,
         {{15, 30}}},
        {"button mode",
         3,
         [](ControllerConfig& c) {
             c.ButtonMode = 1;
             c.RightButtonAuto[3] = 0;
         },
         WriteButtonMode,
         {{16, 1}, {21, 0}}},
        {"feedback sound",
         4,
         [](ControllerConfig& c) {
             c.FeedbackSound = 4;
             // 5000 is 0x1388, so 0x88 goes to byte 24 and 0x13 to byte 25.
             c.FeedbackTone = 5000;
         },
         WriteFeedbackSound,
         {{23, 4}, {24, 0x88}, {25, 0x13}}},
    };
    for (const WriteCase& wc : cases) {
        SCOPED_TRACE(wc.name);
        // Read again each time: the controller holds the earlier cases' changes by now.
        ASSERT_TRUE(ReadConfig(Link()));
        const Bytes asRead(Link().ConfigReport.begin(), Link().ConfigReport.end());
        wc.change(Link().Config);
        EXPECT_TRUE(wc.write(Link()));

        Bytes expected = asRead;
        expected[1] = wc.command;
        for (auto [at, value] : wc.changedBytes) {
            expected[at] = value;
        }
        EXPECT_EQ(LastReceived(), expected);

        // The controller took that section and nothing else.
        const auto& stored = Firmware().CurrentConfiguration();
        // The controller stores 0 at byte 1 and not the command, so that byte is put back before
        // the comparison.
        expected[1] = 0;
        EXPECT_EQ(Bytes(stored.begin(), stored.end()), expected);
    }
}

TEST_P(OpenControllerTest, ActionFieldsKeepTheirLastValues) {
    // Twelve bytes go out, with command 129 at byte 1 and the value in bytes 4 to 7, low byte
    // first. The tone fields behind it are still 0, as no tone has been sent.
    ASSERT_TRUE(SendCalibrationAction(Link(), 3));
    EXPECT_EQ(LastReceived(), (Bytes{0, 129, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}));

    ASSERT_TRUE(SendCalibrationAction(Link(), 5));
    // The tone of 1200, or 0x04b0, goes out as b0 04 in bytes 8 and 9 and the duration of 40 in
    // byte 10. The 5 of the action before travels along in its old place.
    ASSERT_TRUE(PlayToneTest(Link(), 1200, 40));
    EXPECT_EQ(LastReceived(), (Bytes{0, 130, 0, 0, 5, 0, 0, 0, 0xb0, 0x04, 40, 0}));

    // -1 fills all four value bytes with ff; the tone and duration of the test before stay behind
    // it.
    ASSERT_TRUE(SendCalibrationAction(Link(), -1));
    EXPECT_EQ(LastReceived(), (Bytes{0, 129, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xb0, 0x04, 40, 0}));
}

TEST_P(OpenControllerTest, StatusDecodesContactAndSignedPositions) {
    struct Case {
        std::int16_t x, y;
        bool down;
        std::uint8_t contactByte;
        bool touchDown;
    };
    const std::vector<Case> cases = {
        {1023, 0, true, 1, true},    // FF 03
        {-1, 512, true, 255, true},  // FF FF; any non-zero contact byte is a touch
        {300, 700, false, 0, false},
    };
    std::vector<platform::sim::TouchSample> script;
    for (const Case& c : cases) {
        script.push_back({c.x, c.y, c.down, 1, 1, c.contactByte});
    }
    Firmware().SetTouchScript(script);
    std::uint8_t counter = Link().Status.SampleCounter;
    for (const Case& c : cases) {
        ASSERT_TRUE(ReadTouchStatus(Link()));
        EXPECT_EQ(Link().Status.RawX, c.x);
        EXPECT_EQ(Link().Status.RawY, c.y);
        EXPECT_EQ(Link().Status.TouchDown, c.touchDown);
        // The sum is an int. The cast takes it back to eight bits, so a step from 255 to 0 also
        // counts as one.
        EXPECT_EQ(Link().Status.SampleCounter, static_cast<std::uint8_t>(counter + 1));
        counter = Link().Status.SampleCounter;
    }
    // Byte 1 holds what the controller answered there: a get never shows it the command.
    EXPECT_EQ(Link().StatusReport[1], 0);
}

TEST_P(OpenControllerTest, AFailedStatusReadKeepsTheLastStatus) {
    Firmware().SetTouchScript({{700, 800, true, 1, 1, 1}});
    ASSERT_TRUE(ReadTouchStatus(Link()));
    const TouchStatus before = Link().Status;

    Bus().Remove(device_.Port, device_.Interface);
    EXPECT_FALSE(ReadTouchStatus(Link()));
    EXPECT_EQ(Link().Status.RawX, before.RawX);
    EXPECT_EQ(Link().Status.RawY, before.RawY);
    EXPECT_EQ(Link().Status.TouchDown, before.TouchDown);
    EXPECT_EQ(Link().Status.SampleCounter, before.SampleCounter);
    EXPECT_EQ(LastErrorText(Bus().Bus()), ErrorCodeText(ENODEV));
}

TEST_P(OpenControllerTest, AGoneControllerFailsEveryOperation) {
    ASSERT_TRUE(ReadConfig(Link()));
    const ControllerConfig read = Link().Config;
    Bus().Remove(device_.Port, device_.Interface);

    EXPECT_FALSE(ReadConfig(Link()));
    EXPECT_EQ(Link().Config, read);
    EXPECT_FALSE(WritePowerSave(Link()));
    EXPECT_FALSE(SendCalibrationAction(Link(), 4));
    EXPECT_EQ(Bus().Bus().LastError(), static_cast<std::uint32_t>(ENODEV));
    // The handle stays held until the program closes it.
    EXPECT_TRUE(CloseController(Link()));
}

// A controller that has answered in full once and then answers short: the
// copy and the status must stay as the full answers left them, not take
// the first bytes of a fresh answer over the rest of an old one.
TEST_P(OpenControllerTest, AShortAnswerFailsAndLeavesTheLastFullReading) {
    // The second sample differs from the first in position and contact, so anything taken from a
    // short answer would show against the 700, 800 read before.
    Firmware().SetTouchScript({{700, 800, true, 1, 1, 1}, {5, 6, false, 1, 1, 1}});
    ASSERT_TRUE(ReadConfig(Link()));
    ASSERT_TRUE(ReadTouchStatus(Link()));
    const ControllerConfig config = Link().Config;
    const TouchStatus status = Link().Status;
    // Changes early and late in the report, on either side of a cut.
    Link().Config.PowerDownTime = 25;
    Link().Config.FeedbackDuration = 44;
    // These writes bring new values into the controller, and setting Config back afterwards leaves
    // the link with the old ones. PowerDownTime is byte 15, so an answer cut at 20 bytes carries
    // the new 25, and decoding it would show.
    ASSERT_TRUE(WritePowerSave(Link()));
    ASSERT_TRUE(WriteFeedbackSound(Link()));
    Link().Config = config;

    // Nothing, the report ID alone, a cut through the middle, and one byte short of the full 38.
    for (const std::size_t answered : {0u, 1u, 20u, 37u}) {
        SCOPED_TRACE(answered);
        // The fault belongs to the device that is added to the bus, so each cut needs the device
        // taken off, put back, found and opened again. The copy shares its Firmware with device_,
        // so the values written above live on.
        SimDevice shortAnswers = device_;
        shortAnswers.Faults.ShortGet = answered;
        Bus().Remove(device_.Port, device_.Interface);
        Bus().Add(shortAnswers);
        std::string failure;
        ASSERT_TRUE(EnumerateControllers(Link(), failure)) << failure;
        ASSERT_TRUE(OpenController(Link())) << LastErrorText(Link());

        EXPECT_FALSE(ReadConfig(Link()));
        EXPECT_EQ(Link().Config, config);
        EXPECT_EQ(LastErrorText(Link()), ErrorCodeText(platform::hid::ShortAnswerError));
        EXPECT_FALSE(ReadTouchStatus(Link()));
        EXPECT_EQ(Link().Status.RawX, status.RawX);
        EXPECT_EQ(Link().Status.RawY, status.RawY);
        EXPECT_EQ(Link().Status.TouchDown, status.TouchDown);
        EXPECT_EQ(Link().Status.SampleCounter, status.SampleCounter);
        // Only what came back reached the buffer: a byte past the cut is the caller's.
        std::array<std::uint8_t, 38> report{};
        report[1] = 0;
        report[37] = 0x77;
        EXPECT_EQ(Bus().Bus().GetFeature(Link().Connection.ControllerHandle, report.data(),
                                         report.size()),
                  answered);
        EXPECT_EQ(report[37], 0x77);
        // Keeps device_ the same as what is on the bus for the next pass, which removes and copies
        // it.
        device_ = shortAnswers;
    }

    // Answering in full again, the controller's new values come in whole.
    SimDevice whole = device_;
    // 38 is the whole report, so this limit cuts nothing off.
    whole.Faults.ShortGet = 38;
    Bus().Remove(device_.Port, device_.Interface);
    Bus().Add(whole);
    device_ = whole;
    std::string failure;
    ASSERT_TRUE(EnumerateControllers(Link(), failure)) << failure;
    ASSERT_TRUE(OpenController(Link()));
    ASSERT_TRUE(ReadConfig(Link()));
    EXPECT_EQ(Link().Config.PowerDownTime, 25);
    EXPECT_EQ(Link().Config.FeedbackDuration, 44);
}

ON_EVERY_BUS(OpenControllerTest);

// No controller open: nothing reaches a device, and only byte 1 of the buffer used changes.
TEST(ClosedControllerTest, EveryOperationFailsAndChangesOnlyTheCommandByte) {
    auto bus = MakeSimTestBus();
    ControllerLink link(bus->Bus());
    const std::vector<std::pair<const char*, std::function<bool(ControllerLink&)>>> operations = {
        {"ReadConfig", ReadConfig},
        {"WriteCalibration", WriteCalibration},
        {"WritePowerSave", WritePowerSave},
        {"WriteButtonMode", WriteButtonMode},
        {"WriteFeedbackSound", WriteFeedbackSound},
        {"ReadTouchStatus", ReadTouchStatus},
        {"SendCalibrationAction", [](ControllerLink& l) { return SendCalibrationAction(l, 4); }},
        {"PlayToneTest", [](ControllerLink& l) { return PlayToneTest(l, 300, 20); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        // One link serves all the operations, so its buffers carry traces of the earlier ones. The
        // snapshots are therefore taken anew for each operation.
        auto config = link.ConfigReport;
        auto status = link.StatusReport;
        auto action = link.ActionReport;
        EXPECT_FALSE(operation(link));
        auto differs = [](const auto& a, const auto& b) {
            std::vector<std::size_t> at;
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (a[i] != b[i])
                    at.push_back(i);
            }
            return at;
        };
        std::vector<std::size_t> changed = differs(config, link.ConfigReport);
        // The offsets tell the buffers apart in one list: below 100 the configuration, from 100
        // the status, from 200 the action. Byte 8 of the action report becomes 208, and 208 % 100
        // gives the 8 back.
        for (std::size_t i : differs(status, link.StatusReport)) changed.push_back(100 + i);
        for (std::size_t i : differs(action, link.ActionReport)) changed.push_back(200 + i);
        for (std::size_t at : changed) {
            // Byte 1 of any buffer, or the action fields the operation itself set.
            const bool commandByte = at % 100 == 1;
            // The action report holds value, tone and duration from byte 4 on. PlayToneTest with
            // 300, or 0x012c, changes 208 and 209 for the tone, which is allowed; a change at 200,
            // 202 or 203 is not.
            const bool actionField = at >= 204;
            EXPECT_TRUE(commandByte || actionField) << "byte " << at % 100 << " changed";
        }
        EXPECT_EQ(bus->Bus().LastError(), static_cast<std::uint32_t>(EBADF));
    }
    // The two actions put their arguments into the link even though the send fails, so these
    // values remain. The status has never been decoded and keeps its initial state.
    EXPECT_EQ(link.ActionValue, 4);
    EXPECT_EQ(link.TestTone, 300);
    EXPECT_EQ(link.Status.RawX, 0);
    EXPECT_FALSE(link.Status.TouchDown);
}

}  // namespace
