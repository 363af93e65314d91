/*
 * Plays whole calibration runs against a simulated controller, with no real window, clock or user.
 * A script feeds the controller's touch readings, a fake screen logs what the run asks it to show,
 * and queued answers close the message boxes. Tests step in from the hook called at each turn of
 * the event queue, where they press Esc, tick the countdown or pull the cable. Results are judged
 * by the screen log, the reports the controller received and the calibration held on both sides.
 * Table tests rebuild the controller for each case, and screen hooks have to be set after that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "CalibrationFixture.h"
#include "controller/calibration/CalibrationRun.h"
#include "ctlpanel/calibration/ScreenGeometry.h"

using namespace controller::calibration;
using controller::link::CalibrationSection;
using platform::sim::TouchSample;
using Log = std::vector<std::string>;
using Sends = std::vector<std::string>;

namespace {

// Stands in for the window: records what it is asked to show and lets the
// test act at each turn of the event queue.
class FakeScreen : public CalibrationScreen {
public:
    void DrawCrossMark(std::int16_t point, bool shown) override {
        // A point outside 1 to 8 leaves no entry, so the expected logs need only list marks in
        // that range.
        if (point >= 1 && point <= 8) {
            log.push_back((shown ? "cross " : "erase ") + std::to_string(point));
        }
    }
    void ShowTouchPrompt(const std::string& name) override { log.push_back("touch " + name); }
    void ShowLiftPrompt(const std::string& text) override { log.push_back("lift " + text); }
    void SetTouchIndicator(bool touched) override { log.push_back(touched ? "yellow" : "white"); }
    void StartCountdown() override {
        // A working countdown runs beside the log, so Tick can expire it and tests can look at its
        // TimerOn. No clock drives it: a second passes when a test calls Tick.
        countdown.Start(168, 13, 16, 377);
        log.push_back("start countdown");
    }
    void ClearCountdown() override {
        countdown.Clear();
        log.push_back("clear countdown");
    }
    void StopCountdown() override {
        countdown.Stop();
        log.push_back("stop countdown");
    }
    void SetPromptShown(bool shown) override {
        log.push_back(shown ? "prompt shown" : "prompt hidden");
    }
    void HideDrawingSurface() override { log.push_back("surface hidden"); }
    void SetBusyPointer(bool busy) override { log.push_back(busy ? "busy" : "not busy"); }
    void PumpEvents() override {
        ++pumps;
        // A run that kept polling would hang the whole test program. Past this limit the test
        // fails and a break is requested so that the run can end, and onPump is no longer called,
        // as it might be what keeps the run going.
        if (pumps > 100000) {
            ADD_FAILURE() << "the run never ended";
            state->BreakRequested = true;
            return;
        }
        if (onPump) {
            onPump();
        }
    }
    // One second of the countdown's timer.
    void Tick() {
        // An empty result changes nothing; only a segment marked Expired requests the break, so
        // the countdown ends a run through the same flag that some tests set directly.
        if (auto segment = countdown.Tick(); segment && segment->Expired) {
            state->BreakRequested = true;
        }
    }

    Log log;
    ctlpanel::calibration::Countdown countdown;
    // Has to point at the state of the run under test before the run starts, because Tick and the
    // limit in PumpEvents write through it without a null check.
    CalibrationState* state = nullptr;
    std::function<void()> onPump;
    int pumps = 0;
};

// Puts a CalibrationRun on top of the connected controller of the base fixture. The run works
// through flaky, so reads can be made to fail on the way, while Firmware() shows what the
// controller really received and holds.
class CalibrationRunTest : public OpenController {
protected:
    CalibrationRunTest() { screen.state = &run.State; }

    // FreshCase calls this again, so it may run several times in one test. A new simulated
    // firmware each time brings an empty report log and drops the old script; it has to be in
    // place before Connect, which plugs the device and reads its configuration into link.
    void SetUp() override {
        // An old calibration with a direction, so that a restore shows all seven fields.
        auto configuration = platform::sim::SimController::FactoryConfiguration();
        // Read back as the last field of the calibration, the 5 at the end of old.
        configuration[14] = 5;
        device.Firmware = std::make_shared<platform::sim::SimController>(configuration);
        Connect();
    }

    void Script(std::vector<TouchSample> samples) { Firmware().SetTouchScript(std::move(samples)); }

    // Each case of a table on a fresh controller holding the old values,
    // with nothing seen and nothing shown yet.
    void FreshCase() {
        // answers, flaky and a replaced boxes are not reset here, so a case that uses them sets
        // them itself. Hooks on the screen have to be set after this call, since it clears onPump.
        SetUp();
        // Assigning into State keeps its address, so screen.state stays valid.
        run.State = CalibrationState{};
        seenBoxes.clear();
        screen.log.clear();
        screen.pumps = 0;
        screen.onPump = {};
    }

    // Opens the window and runs the calibration; only the run's reports are kept.
    void LoadAndRun(std::int32_t mode = CornerMode) {
        run.Load(1024, 768);
        // Load can send a write of its own to switch off the automatic right button, which would
        // otherwise stand in front of the run's reports.
        Firmware().ClearReceived();
        run.RunCalibration(mode);
    }

    // The run is at this point, and the screen's last step was this one.
    bool AtStep(std::int16_t point, const std::string& step) const {
        // CurrentPoint is 0 while the run waits for the panel to be free before the first point.
        // The test for an empty log comes first because back() needs an entry.
        return run.State.CurrentPoint == point && !screen.log.empty() && screen.log.back() == step;
    }

    // Decodes the bytes the simulated controller holds, not the program's copy in link.Config.
    // Comparing the two shows whether the copy still agrees with the controller after a write that
    // failed.
    CalibrationSection ControllerCalibration() {
        return controller::link::DecodeConfig([this] {
                   controller::link::ConfigReportBuffer b{};
                   const auto& c = Firmware().CurrentConfiguration();
                   std::copy(c.begin(), c.end(), b.begin());
                   return b;
               }())
            .CalibrationData;
    }

    // Lets the countdown run out while the given point waits for its touch.
    void ExpireAt(std::int16_t point) {
        // Every turn of the queue at this point counts as a second, so the countdown runs out
        // without real waiting. Turns at other points do not tick.
        screen.onPump = [this, point] {
            if (run.State.CurrentPoint == point)
                screen.Tick();
        };
    }
    // Presses Esc once, while the given point is being captured.
    void EscAt(std::int16_t point) {
        // pressed lives in the closure, so the key goes down once however long the point lasts. It
        // is set before the key is handled, so a turn of the queue during the handling could not
        // press it again.
        screen.onPump = [this, point, pressed = false]() mutable {
            if (!pressed && run.State.CurrentPoint == point) {
                pressed = true;
                run.HandleBreakKey(27);
            }
        };
    }
    // Status reads before the first report of the given kind was sent (the
    // controller sees every get alike: no command reaches it).
    int ReadsBefore(const std::string& sent) {
        int reads = 0;
        for (const auto& r : Firmware().Received()) {
            if (r.kind == platform::sim::ReceivedReport::Kind::Get) {
                ++reads;
            } else if (r.kind == platform::sim::ReceivedReport::Kind::Set && r.bytes[1] == 129 &&
                       "action " + std::to_string(r.bytes[4]) == sent) {
                return reads;
            }
        }
        // No expected count is negative, so an action that was not sent fails the comparison.
        return -1;
    }

    FakeScreen screen;
    CalibrationRun run{link, boxes, cursor, screen, "Tactilis Console"};
    // The calibration each case starts from; a run that is broken off or restored has to leave the
    // controller with these values.
    const CalibrationSection old{40, 512, 983, 40, 512, 983, 5};
};

// The first lifted read answers the check for a free panel, then the corners follow clockwise from
// the top left. Each tap takes five reads: one lifted, three touched, one lifted.
const std::vector<TouchSample> CornerTaps =
    touch::Join({touch::Lifted(), touch::Tap(20, 30), touch::Tap(1000, 32), touch::Tap(1002, 990),
                 touch::Tap(22, 994)});
// Left taps average 21 in X and right taps 1001; the expected ends lie 16 further out, at 5 and
// 1017, with 511 halfway. In Y the averages 31 and 992 move out by 21 to 10 and 1013, and half of
// 1023 drops to 511.
const CalibrationSection CornerResult{5, 511, 1017, 10, 511, 1013, 0};

// The corner taps with a finger on the panel as the run starts, held for a
// few reads.
const std::vector<TouchSample> HeldAtStart =
    touch::Join({std::vector<TouchSample>(5, TouchSample{300, 300, true, 1, 1}), CornerTaps});
// The corner taps with the first finger held on for a few more samples after
// it is taken as a point.
const std::vector<TouchSample> HeldAfterPoint1 =
    touch::Join({touch::Lifted(),
                 {TouchSample{0, 0, false, 1, 1}, TouchSample{20, 30, true, 1, 1},
                  TouchSample{20, 30, true, 1, 1}, TouchSample{20, 30, true, 1, 1}},
                 std::vector<TouchSample>(4, TouchSample{20, 30, true, 1, 1}),
                 touch::Lifted(),
                 touch::Tap(1000, 32),
                 touch::Tap(1002, 990),
                 touch::Tap(22, 994)});

// The box as the user met it: its words, its buttons and the pointer.
testing::AssertionResult IsBox(const SeenBox& box, const std::string& title,
                               const std::string& text, int style, bool pointerVisible) {
    if (box.Request.Title == title && box.Request.Text == text && box.Request.Style == style &&
        box.PointerVisible == pointerVisible) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "box \"" << box.Request.Title << "\" \"" << box.Request.Text << "\" style "
           << box.Request.Style << (box.PointerVisible ? ", pointer shown" : ", pointer hidden")
           << "; expected \"" << title << "\" \"" << text << "\" style " << style
           << (pointerVisible ? ", pointer shown" : ", pointer hidden");
}

TEST_F(CalibrationRunTest, AFullRunWritesTheNewValuesAndKeepsOrRestoresThemByTheAnswer) {
    struct Case {
        const char* name;
        std::int32_t mode;
        std::vector<TouchSample> script;
        int answer;
        CalibrationSection computed;
        Sends sent;
        bool restored;
    };
    // One action 5 for each of the four points, then the new values in write 1 and a closing
    // action 0. Answering No adds a second write 1, which puts the old values back.
    const Sends keep = {"action 5", "action 5", "action 5", "action 5", "write 1", "action 0"};
    Sends restore = keep;
    restore.push_back("write 1");
    // In edge mode the middle is measured, not halved: Y is (380 + 386) / 2 = 383. Each half is
    // then extended on its own, so the top goes from 30 to 15 and the bottom from 990 to 1016,
    // which is 15 one way and 26 the other.
    const std::vector<Case> cases = {
        {"corners, kept", CornerMode, CornerTaps, common::box::ResultYes, CornerResult, keep,
         false},
        {"corners, restored", CornerMode, CornerTaps, common::box::ResultNo, CornerResult, restore,
         true},
        {"edges, kept",
         EdgeMode,
         touch::Join({touch::Lifted(), touch::Tap(510, 30), touch::Tap(1000, 380),
                      touch::Tap(514, 990), touch::Tap(22, 386)}),
         common::box::ResultYes,
         {6, 512, 1016, 15, 383, 1016, 0},
         keep,
         false},
        // X and Y exchanged by the wiring: oriented before the arithmetic.
        {"corners, exchanged axes",
         CornerMode,
         touch::Join({touch::Lifted(), touch::Tap(30, 20), touch::Tap(32, 1000),
                      touch::Tap(990, 1002), touch::Tap(994, 22)}),
         common::box::ResultYes,
         {5, 511, 1017, 10, 511, 1013, 4},
         keep,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCase();
        Script(c.script);
        // The answering object refers to this deque, so replacing its contents reaches the boxes
        // that already exist.
        answers = {c.answer};
        LoadAndRun(c.mode);

        EXPECT_EQ(run.State.NewCalibration, c.computed);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(ControllerCalibration(), c.restored ? old : c.computed);
        EXPECT_EQ(link.Config.CalibrationData, c.restored ? old : c.computed);
        EXPECT_EQ(run.NewValuesKept(), !c.restored);
        ASSERT_EQ(seenBoxes.size(), 1u);
        // Yes is the default.
        EXPECT_TRUE(
            IsBox(seenBoxes[0], "TouchScreen Calibration", CompleteQuestion, 4 + 32 + 4096, true));
        EXPECT_TRUE(cursor.Visible());
        const auto hidden = std::find(screen.log.begin(), screen.log.end(), "surface hidden");
        ASSERT_NE(hidden, screen.log.end());
        // A kept result touches the screen no more once the surface is hidden; a restore switches
        // the busy pointer on and off once.
        const Log afterwards = c.restored ? Log{"busy", "not busy"} : Log{};
        EXPECT_EQ(Log(hidden + 1, screen.log.end()), afterwards);
        // Only the set's slots are ever filled.
        for (std::size_t slot = 9; slot <= 25; ++slot) {
            EXPECT_EQ(run.State.Samples.SampleX[slot], 0) << slot;
            EXPECT_EQ(run.State.Samples.SampleY[slot], 0) << slot;
        }
    }
}

TEST_F(CalibrationRunTest, TheScreenFollowsOnePointFromCrossMarkToLiftOff) {
    Script(touch::Join({touch::Lifted(), touch::Tap(20, 30), touch::Tap(1000, 32),
                        touch::Tap(1002, 990), touch::Tap(22, 994)}));
    LoadAndRun();
    // White appears for the free panel, for the wait and for the lift-off. The countdown is
    // cleared as the finger lands and stopped when the point is accepted, and the next cross waits
    // for the lift-off.
    const Log firstPoint = {"white",           "cross 1",         "touch TOP-LEFT",
                            "white",           "start countdown", "yellow",
                            "clear countdown", "stop countdown",  "erase 1",
                            "lift NEXT STEP!", "white",           "cross 2"};
    ASSERT_GE(screen.log.size(), firstPoint.size());
    EXPECT_EQ(Log(screen.log.begin(), screen.log.begin() + static_cast<long>(firstPoint.size())),
              firstPoint);
    EXPECT_EQ(run.State.Samples.SampleX[1], 20);
    EXPECT_EQ(run.State.Samples.SampleY[1], 30);
    EXPECT_EQ(std::count(screen.log.begin(), screen.log.end(), "lift NEXT STEP!"), 4);
}

TEST_F(CalibrationRunTest, APanelTouchedAtTheStartIsWaitedForWithoutACountdown) {
    Script(touch::Join({{TouchSample{300, 300, true, 5, 1}}, CornerTaps}));
    LoadAndRun();
    const Log start = {"lift START CALIBRATION!", "yellow", "white", "cross 1"};
    EXPECT_EQ(Log(screen.log.begin(), screen.log.begin() + 4), start);
    const Sends sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "action 3");
    // Sent once on finding the finger there, not for each of the five touched reads.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "action 3"), 1);
    EXPECT_EQ(run.State.NewCalibration, CornerResult);
}

TEST_F(CalibrationRunTest, DuringTheStartWaitOnlyAConfirmedBreakEndsTheRun) {
    struct Case {
        const char* name;
        int answer;
        bool expireWhileHeld;  // the countdown the answer started runs out on the held finger
        Sends sent;
    };
    const Sends completed = {"action 3", "action 0", "action 5", "action 5",
                             "action 5", "action 5", "write 1",  "action 0"};
    const std::vector<Case> cases = {
        {"Esc answered Yes", common::box::ResultYes, false, {"action 3", "action 0", "action 4"}},
        {"Esc answered No, countdown ran out", common::box::ResultNo, true, completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCase();
        // A window of its own for each case, as every opening has.
        CalibrationRun fresh{link, boxes, cursor, screen, "Tactilis Console"};
        screen.state = &fresh.State;
        Script(touch::Join({{TouchSample{300, 300, true, 30, 1}}, CornerTaps}));
        bool expired = false;
        // Esc goes down at the first turn. In the case answered No, every later turn spent in the
        // start wait ticks the countdown that the answer started, until it runs out while the
        // finger is still down.
        screen.onPump = [&, pressed = false]() mutable {
            if (!pressed) {
                pressed = true;
                fresh.HandleBreakKey(27);
            } else if (c.expireWhileHeld && fresh.State.CurrentPoint == 0) {
                screen.Tick();
                // Remembered here, because the run goes on after the countdown has expired and the
                // end result would not show that it had.
                expired = expired || fresh.State.BreakRequested;
            }
        };
        answers = {c.answer};
        fresh.Load(1024, 768);
        Firmware().ClearReceived();
        fresh.RunCalibration(CornerMode);
        screen.onPump = {};
        // fresh ends with this iteration, so the screen must not go on pointing at its state.
        screen.state = &run.State;
        EXPECT_EQ(expired, c.expireWhileHeld);
        EXPECT_EQ(Sent(), c.sent);
        if (c.answer == common::box::ResultYes) {
            EXPECT_EQ(ControllerCalibration(), old);
            EXPECT_EQ(seenBoxes.size(), 1u);
        } else {
            EXPECT_EQ(fresh.State.NewCalibration, CornerResult);
        }
        EXPECT_TRUE(cursor.Visible());
        // The countdown the answer started is started again by the first point.
        const auto first = std::find(screen.log.begin(), screen.log.end(), "cross 1");
        ASSERT_NE(first, screen.log.end());
        EXPECT_NE(std::find(screen.log.begin(), first, "start countdown"), first);
        EXPECT_NE(std::find(first, screen.log.end(), "start countdown"), screen.log.end());
    }
}

TEST_F(CalibrationRunTest, ABreakEndsTheRunWithoutWritingAnything) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<TouchSample> script;  // ends lifted: the point waits for ever
        Sends sent;
        std::size_t boxCount;
    };
    // Esc brings a box and action 0 before the break; a countdown that runs out does neither and
    // goes straight to action 4.
    const std::vector<Case> cases = {
        {"Esc answered Yes",
         [this] {
             EscAt(2);
             answers = {common::box::ResultYes};
         },
         touch::Join({touch::Lifted(), touch::Tap(20, 30)}),
         {"action 5", "action 0", "action 4"},
         1},
        {"countdown ran out",
         [this] { ExpireAt(3); },
         touch::Join({touch::Lifted(), touch::Tap(20, 30), touch::Tap(1000, 32)}),
         {"action 5", "action 5", "action 4"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCase();
        Script(c.script);
        // Has to follow FreshCase, which clears onPump and would take the arranged hook away.
        c.arrange();
        LoadAndRun();
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(ControllerCalibration(), old);
        EXPECT_EQ(link.Config.CalibrationData, old);
        EXPECT_EQ(seenBoxes.size(), c.boxCount);
        EXPECT_FALSE(run.NewValuesKept());
        EXPECT_EQ(std::count(screen.log.begin(), screen.log.end(), "surface hidden"), 0);
        EXPECT_TRUE(cursor.Visible());
    }
}

TEST_F(CalibrationRunTest, EscAnsweredNoPutsEverythingBackAndTheCaptureGoesOn) {
    Script(CornerTaps);
    EscAt(1);
    // Meant for the break question alone. The queue is empty when the completion question comes,
    // so that one takes its default, Yes, and the new values stay.
    answers = {common::box::ResultNo};
    LoadAndRun();

    ASSERT_EQ(seenBoxes.size(), 2u);
    // No is the default.
    EXPECT_TRUE(IsBox(seenBoxes[0], "TouchScreen Calibration",
                      "Are you sure you want to break calibration?", 256 + 4 + 32 + 4096, true));
    EXPECT_EQ(Sent(), (Sends{"action 0", "action 5", "action 5", "action 5", "action 5", "write 1",
                             "action 0"}));
    // Esc takes the cross, countdown and prompt away, and No brings them back in another order.
    // std::search wants the six entries next to each other, so a logged screen call between them
    // fails the test.
    const Log aroundBreak = {"erase 1",      "stop countdown",  "prompt hidden",
                             "prompt shown", "start countdown", "cross 1"};
    auto at =
        std::search(screen.log.begin(), screen.log.end(), aroundBreak.begin(), aroundBreak.end());
    EXPECT_NE(at, screen.log.end());
    EXPECT_EQ(run.State.NewCalibration, CornerResult);
}

TEST_F(CalibrationRunTest, OnlyEscOpensTheBreakQuestion) {
    // 26 and 28 are the neighbours of Esc, 27.
    for (int key : {13, 32, int{'q'}, 26, 28}) {
        run.HandleBreakKey(key);
    }
    EXPECT_TRUE(seenBoxes.empty());
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(screen.log.empty());
    EXPECT_FALSE(run.State.BreakRequested);
}

TEST_F(CalibrationRunTest, ATouchIsAcceptedOnlyWhenSteadyOverTwoNewSamples) {
    struct Case {
        const char* name;
        std::vector<TouchSample> touching;
        std::int16_t x, y;
        int reads;  // status reads of the capture up to the acceptance
    };
    auto at = [](std::int16_t x, std::int16_t y, int step = 1) {
        return TouchSample{x, y, true, 1, step};
    };
    // The expected reads include the lifted one in front. A still finger needs three touched
    // reads: the first differs from 0, 0 and only sets the position, two more confirm it, so 1 + 3
    // = 4. A finger at 0, 0 matches at once and needs two, so 3. Moving restarts the count: when
    // the finger comes back, 301 and the return to 300 each break it, and the last two reads
    // settle it, 1 + 6 = 7.
    const std::vector<Case> cases = {
        {"still finger", {at(100, 100), at(100, 100), at(100, 100)}, 100, 100, 4},
        {"finger moves on", {at(100, 100), at(101, 100), at(101, 100), at(101, 100)}, 101, 100, 5},
        {"finger moves and comes back",
         {at(300, 300), at(300, 300), at(301, 300), at(300, 300), at(300, 300), at(300, 300)},
         300,
         300,
         7},
        {"only Y moves",
         {at(300, 300), at(300, 300), at(300, 301), at(300, 301), at(300, 301)},
         300,
         301,
         6},
        // Repeated reads of one sample do not count as steadiness.
        {"repeated samples",
         {at(600, 600), at(600, 600, 0), at(600, 600, 0), at(600, 600), at(600, 600)},
         600,
         600,
         5},
        // The first reading is compared with 0, 0 as well.
        {"touch at the origin", {at(0, 0), at(0, 0)}, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCase();
        Script(touch::Join({touch::Lifted(), c.touching, touch::Lifted()}));
        Firmware().ClearReceived();
        EXPECT_EQ(run.CapturePoint(1, "TOP-LEFT"), 0);
        EXPECT_EQ(run.State.Samples.SampleX[1], c.x);
        EXPECT_EQ(run.State.Samples.SampleY[1], c.y);
        EXPECT_EQ(ReadsBefore("action 5"), c.reads);
    }
}

TEST_F(CalibrationRunTest, ALiftBeforeAcceptanceStartsTheWaitAgain) {
    // Two touched reads at 400, 400 give the position and one confirmation, one short of
    // acceptance, so nothing of this touch may be kept.
    Script(touch::Join({touch::Lifted(),
                        {TouchSample{400, 400, true, 1, 1}, TouchSample{400, 400, true, 1, 1}},
                        touch::Lifted(),
                        touch::Tap(500, 500)}));
    EXPECT_EQ(run.CapturePoint(1, "TOP-LEFT"), 0);
    EXPECT_EQ(run.State.Samples.SampleX[1], 500);
    // start countdown stands here once: the lift turns the indicator white but neither restarts
    // the countdown nor repeats the prompt.
    EXPECT_EQ(screen.log, (Log{"cross 1", "touch TOP-LEFT", "white", "start countdown", "yellow",
                               "clear countdown", "white", "yellow", "clear countdown",
                               "stop countdown", "erase 1", "lift NEXT STEP!", "white"}));
}

TEST_F(CalibrationRunTest, AControllerRepeatingOneSampleNeverHasThePointAccepted) {
    // All 500 reads are one sample, so the second confirmation is missing however often it is
    // read. ExpireAt then ends the wait, with nothing stored and action 4 alone sent.
    Script(touch::Join({touch::Lifted(), {TouchSample{200, 200, true, 500, 1}}, touch::Lifted()}));
    ExpireAt(1);
    EXPECT_EQ(run.CapturePoint(1, "TOP-LEFT"), 1);
    EXPECT_EQ(run.State.Samples.SampleX[1], 0);
    EXPECT_EQ(Sent(), (Sends{"action 4"}));
}

TEST_F(CalibrationRunTest, AFingerKeptAfterAcceptanceIsWaitedForUntilLiftOrBreak) {
    struct Case {
        const char* name;
        bool breakWhileHeld;
        int result;
        Sends sent;
    };
    for (const Case& c : std::vector<Case>{{"lifted", false, 0, {"action 5"}},
                                           {"broken off", true, 1, {"action 5", "action 4"}}}) {
        SCOPED_TRACE(c.name);
        FreshCase();
        Script(touch::Join({touch::Lifted(),
                            {TouchSample{250, 250, true, 3, 1}},
                            {TouchSample{250, 250, true, 200, 1}},
                            touch::Lifted()}));
        int heldPumps = 0;
        screen.onPump = [&] {
            // These two together mark the wait for the lift-off: the timer was stopped at
            // acceptance and the prompt is the last thing shown.
            if (!screen.countdown.TimerOn && screen.log.back() == "lift NEXT STEP!") {
                ++heldPumps;
                screen.Tick();  // a timer that is off draws nothing and ends nothing
                if (c.breakWhileHeld && heldPumps == 50)
                    run.State.BreakRequested = true;
            }
        };
        Firmware().ClearReceived();
        EXPECT_EQ(run.CapturePoint(1, "TOP-LEFT"), c.result);
        EXPECT_EQ(Sent(), c.sent);
        // The three reads of the first entry are one sample, so the point is accepted on the first
        // read of the second. That leaves 199 of its 200 reads, with one turn of the queue for
        // each.
        EXPECT_EQ(heldPumps, c.breakWhileHeld ? 50 : 199);
        // Stored at acceptance, so it is there even when the wait for the lift-off is broken off.
        EXPECT_EQ(run.State.Samples.SampleX[1], 250);
    }
}

TEST_F(CalibrationRunTest, EscAnsweredNoWhileAnAcceptedPointWaitsForTheLiftBringsNoMarkBack) {
    // The first point is held on after its acceptance; Esc comes then.
    Script(touch::Join({touch::Lifted(),
                        {TouchSample{20, 30, true, 3, 1}},
                        {TouchSample{20, 30, true, 5, 1}},
                        touch::Lifted(),
                        touch::Tap(1000, 32),
                        touch::Tap(1002, 990),
                        touch::Tap(22, 994)}));
    screen.onPump = [this, pressed = false]() mutable {
        if (!pressed && screen.log.back() == "lift NEXT STEP!") {
            pressed = true;
            run.HandleBreakKey(27);
        }
    };
    answers = {common::box::ResultNo};
    LoadAndRun();

    const auto accepted = std::find(screen.log.begin(), screen.log.end(), "erase 1");
    const auto next = std::find(screen.log.begin(), screen.log.end(), "cross 2");
    ASSERT_NE(next, screen.log.end());
    // Esc comes after the lift prompt, so the first erase 1 in the log is the one of the
    // acceptance, and this range covers everything up to the next cross.
    const Log between(accepted, next);
    EXPECT_EQ(std::count(between.begin(), between.end(), "cross 1"), 0);
    EXPECT_EQ(std::count(between.begin(), between.end(), "start countdown"), 0);
    EXPECT_EQ(std::count(between.begin(), between.end(), "prompt shown"), 1);
    EXPECT_EQ(Sent(), (Sends{"action 5", "action 0", "action 5", "action 5", "action 5", "write 1",
                             "action 0"}));
    EXPECT_EQ(run.State.NewCalibration, CornerResult);
}

TEST_F(CalibrationRunTest, AWriteThatFailsIsReportedAndTheCopyFollowsTheController) {
    struct Case {
        const char* name;
        int answer;
        bool failOnQuestion;  // else the new values cannot be written
        std::string text;
        CalibrationSection kept;
    };
    const std::vector<Case> cases = {
        {"new values", common::box::ResultYes, false,
         "Fail to write new calibration! ( Error: ", old},
        {"old values back", common::box::ResultNo, true,
         "Fail to restore old calibration! ( Error: ", CornerResult},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCase();
        bool pulled = false;
        auto pull = [&] {
            if (!pulled)
                pulled = bus.Unplug(device.Port, device.Interface);
        };
        // Replaces the fixture's boxes to add a hook. It runs while the question is up and before
        // the answer is given, so the restoring write that follows No finds the controller gone.
        boxes = common::MessageBoxes(std::make_unique<QueuedAnswers>(
            seenBoxes, answers, [this] { return cursor.Visible(); },
            [&](const common::BoxRequest& r) {
                if (c.failOnQuestion && r.Text == CompleteQuestion)
                    pull();
            }));
        // The last finger stays a little after its acceptance.
        const std::vector<TouchSample> script = touch::Join({touch::Lifted(),
                                                             touch::Tap(20, 30),
                                                             touch::Tap(1000, 32),
                                                             touch::Tap(1002, 990),
                                                             {TouchSample{22, 994, true, 3, 1}},
                                                             {TouchSample{22, 994, true, 5, 1}},
                                                             touch::Lifted()});
        Script(script);
        // The controller goes as it answers the last lift-off, before the
        // new values can be written.
        int reads = 0;
        // 1 + 3 * 5 + 3 + 5 + 1 = 25 reads, so the count reaches 0 on the read that reports the
        // last lift-off.
        for (const TouchSample& sample : script) reads += sample.Reads;
        Firmware().SetReportListener([&](const platform::sim::ReceivedReport& r) {
            if (!c.failOnQuestion && r.kind == platform::sim::ReceivedReport::Kind::Get &&
                --reads == 0) {
                pull();
            }
        });
        answers = {c.answer};
        LoadAndRun();

        ASSERT_TRUE(pulled);
        ASSERT_FALSE(seenBoxes.empty());
        const common::BoxRequest& failure = seenBoxes.back().Request;
        EXPECT_EQ(failure.Title, "TouchScreen Calibration");
        // rfind from position 0 matches only at the start. The error number between this beginning
        // and the closing h ) is left open.
        EXPECT_EQ(failure.Text.rfind(c.text, 0), 0u) << failure.Text;
        EXPECT_EQ(failure.Text.substr(failure.Text.size() - 3), "h )");
        EXPECT_EQ(failure.Style, 16 + 4096);
        EXPECT_EQ(seenBoxes.size(),
                  c.failOnQuestion ? 2u : 1u);  // no question over values not written
        EXPECT_EQ(link.Config.CalibrationData, c.kept);
        // Read from the simulated firmware object, so it works although the device is off the bus.
        EXPECT_EQ(ControllerCalibration(), c.kept);
        // The new values the controller could not be given back from are in force.
        EXPECT_EQ(run.NewValuesKept(), c.kept == CornerResult);
        EXPECT_TRUE(cursor.Visible());
    }
}

// One answer lost on the way is no lift-off: taken for one, the next point
// would be captured from the finger still held on the last.
TEST_F(CalibrationRunTest, ASingleLostAnswerChangesNothingInTheRun) {
    // While touched a lost answer counts as a lift, so the finger must
    // stay long enough to be taken after the count starts again.
    const std::vector<TouchSample> longTouchOnPoint1 =
        touch::Join({touch::Lifted(), touch::Lifted(),
                     std::vector<TouchSample>(6, TouchSample{20, 30, true, 1, 1}), touch::Lifted(),
                     touch::Tap(1000, 32), touch::Tap(1002, 990), touch::Tap(22, 994)});
    struct Case {
        const char* name;
        std::vector<TouchSample> script;
        std::int16_t point;
        std::string lostAfter;  // the first read after this step of the screen gets no answer
    };
    // In the touched case the first contact uses one of six readings and the lost answer restarts
    // the count, leaving five where three are needed. An ordinary tap would leave two.
    const std::vector<Case> cases = {
        {"waiting for the lift-off at the start", HeldAtStart, 0, "yellow"},
        {"waiting for the lift-off after a point", HeldAfterPoint1, 1, "lift NEXT STEP!"},
        {"waiting for a touch", CornerTaps, 1, "start countdown"},
        {"touched", longTouchOnPoint1, 1, "clear countdown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCase();
        Script(c.script);
        flaky.Failed = 0;
        // Failed goes up when this returns true, so the condition can hold only once and exactly
        // one read is lost.
        flaky.FailThisGet = [&] { return flaky.Failed == 0 && AtStep(c.point, c.lostAfter); };
        answers = {common::box::ResultYes};
        LoadAndRun();
        // The hook refers to variables of this iteration and must not outlive it.
        flaky.FailThisGet = {};

        EXPECT_EQ(flaky.Failed, 1);
        EXPECT_FALSE(run.ControllerLost());
        EXPECT_EQ(run.State.NewCalibration, CornerResult);
        ASSERT_EQ(seenBoxes.size(), 1u);
        EXPECT_EQ(seenBoxes[0].Request.Text, CompleteQuestion);
        EXPECT_EQ(ControllerCalibration(), CornerResult);
    }
}

// Answers lost in a row while a lift-off is awaited: a lost one or two keep
// the last reading and the run goes on; a controller that keeps refusing,
// still on the bus, ends the run with the read box, as one gone from the bus
// does, and nothing is written. Elsewhere a refused read is no touch, and the
// countdown is what ends a wait that nothing answers.
TEST_F(CalibrationRunTest, ALiftOffWaitGivesUpOnAControllerThatKeepsRefusing) {
    // More than the turns PumpEvents allows, so a run that did not give up would hit that limit
    // before the reads recovered.
    constexpr int Forever = 1000000;
    const Sends completed = {"action 5", "action 5", "action 5", "action 5", "write 1", "action 0"};
    Sends completedFromTouch = completed;
    completedFromTouch.insert(completedFromTouch.begin(), "action 3");
    struct Case {
        const char* name;
        std::vector<TouchSample> script;
        std::int16_t point;
        std::string refusedAfter;  // reads after this step of the screen get no answer
        int refused;               // how many in a row
        bool ends;                 // the run ends with the read box
        Sends sent;
    };
    // Giving up in the start wait sends nothing after action 3, while giving up after a point
    // sends action 4, as a break there does. In the last row ten refusals exceed the limit of the
    // lift-off waits and still end nothing.
    const std::vector<Case> cases = {
        {"start, one refused", HeldAtStart, 0, "yellow", 1, false, completedFromTouch},
        {"start, two refused", HeldAtStart, 0, "yellow", 2, false, completedFromTouch},
        {"start, three refused", HeldAtStart, 0, "yellow", 3, true, {"action 3"}},
        {"start, refused for ever", HeldAtStart, 0, "yellow", Forever, true, {"action 3"}},
        {"after a point, two refused", HeldAfterPoint1, 1, "lift NEXT STEP!", 2, false, completed},
        {"after a point, refused for ever",
         HeldAfterPoint1,
         1,
         "lift NEXT STEP!",
         Forever,
         true,
         {"action 5", "action 4"}},
        {"waiting for a touch, ten refused", CornerTaps, 1, "start countdown", 10, false,
         completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCase();
        Script(c.script);
        flaky.Failed = 0;
        // 71, which the box shows as 47h; the controller is still on the bus.
        flaky.FailError = EPROTO;
        bool refusing = false;
        int pumpsAtFirstRefusal = -1;
        flaky.FailThisGet = [&] {
            // Latched, because the screen may move on to another step while reads are still being
            // refused.
            refusing = refusing || AtStep(c.point, c.refusedAfter);
            if (refusing && pumpsAtFirstRefusal < 0) {
                pumpsAtFirstRefusal = screen.pumps;
            }
            return refusing && flaky.Failed < c.refused;
        };
        answers = {common::box::ResultYes};
        LoadAndRun();
        flaky.FailThisGet = {};

        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(run.ControllerLost(), c.ends);
        EXPECT_TRUE(cursor.Visible());
        ASSERT_EQ(seenBoxes.size(), 1u);
        if (c.ends) {
            // Together with the rows for two and three refusals this fixes the limit at three in a
            // row.
            EXPECT_EQ(flaky.Failed, CalibrationRun::PersistentReadFailures);
            // Given up on at once: one turn of the queue for each read refused.
            EXPECT_LE(screen.pumps - pumpsAtFirstRefusal, CalibrationRun::PersistentReadFailures);
            EXPECT_TRUE(IsBox(seenBoxes[0], "TouchScreen Calibration",
                              "Fail to Read From USB Device! ( Error: 47h )", 16 + 4096, true));
            EXPECT_EQ(link.Config.CalibrationData, old);
            EXPECT_EQ(ControllerCalibration(), old);
        } else {
            EXPECT_EQ(flaky.Failed, c.refused);
            EXPECT_EQ(seenBoxes[0].Request.Text, CompleteQuestion);
            EXPECT_EQ(run.State.NewCalibration, CornerResult);
            EXPECT_EQ(ControllerCalibration(), CornerResult);
        }
    }
}

// A controller pulled out during the run ends it at once, as a break the
// user is told about; it does not spin until the countdown runs out.
TEST_F(CalibrationRunTest, AControllerGoneMidRunEndsTheRunAtOnceWithABox) {
    // The last touched entry of point 2 is read 50 times, so the finger is still down when the
    // cable is pulled in the wait for the lift-off.
    const std::vector<TouchSample> heldAfterPoint2 =
        touch::Join({touch::Lifted(),
                     touch::Tap(20, 30),
                     {TouchSample{0, 0, false, 1, 1}, TouchSample{1000, 32, true, 1, 1},
                      TouchSample{1000, 32, true, 1, 1}, TouchSample{1000, 32, true, 1, 1},
                      TouchSample{1000, 32, true, 50, 1}, TouchSample{0, 0, false, 1, 1}},
                     touch::Tap(1002, 990),
                     touch::Tap(22, 994)});
    const std::vector<TouchSample> heldAtStart =
        touch::Join({{TouchSample{300, 300, true, 50, 1}}, CornerTaps});
    const std::vector<TouchSample> heldAtPoint2 =
        touch::Join({touch::Lifted(),
                     touch::Tap(20, 30),
                     {TouchSample{0, 0, false, 1, 1}, TouchSample{1000, 32, true, 50, 1}}});
    auto at = [this](std::int16_t point, const char* step) {
        return [this, point, step] { return AtStep(point, step); };
    };
    struct Case {
        const char* name;
        std::vector<TouchSample> script;
        std::function<bool()> when;  // asked at each turn of the event queue
        bool onlyNotified;           // the removal is notified; the reads fail otherwise
        std::string text;
    };
    const std::string gone = "Fail to Read From USB Device! ( Error: 13h )";  // ENODEV
    const std::vector<Case> cases = {
        {"before the run", CornerTaps, {}, false, gone},
        {"waiting for the lift-off at the start", heldAtStart, at(0, "yellow"), false, gone},
        {"waiting for a touch", CornerTaps, at(2, "touch TOP-RIGHT"), false, gone},
        {"touched", heldAtPoint2, at(2, "clear countdown"), false, gone},
        {"waiting for the lift-off after a point", heldAfterPoint2, at(2, "lift NEXT STEP!"), false,
         gone},
        {"removal notified, reads refused", CornerTaps, at(2, "touch TOP-RIGHT"), true,
         "Fail to Read From USB Device! ( Error: 47h )"},  // EPROTO
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCase();
        Script(c.script);
        int pumpsAtPull = -1;
        auto pull = [&] {
            pumpsAtPull = screen.pumps;
            if (c.onlyNotified) {
                // The notice has to end the run by itself: refused reads with this error are
                // ridden out while a touch is awaited, as the ten refusals in the test above show.
                link.Connection.Removed = true;
                flaky.FailError = EPROTO;
                flaky.FailThisGet = [] { return true; };
            } else {
                bus.Unplug(device.Port, device.Interface);
            }
        };
        screen.onPump = [&] {
            // pumpsAtPull also serves as the flag that the cable was pulled, so this happens once.
            // An empty when means before the run, which the call below handles.
            if (pumpsAtPull < 0 && c.when && c.when())
                pull();
        };
        run.Load(1024, 768);
        Firmware().ClearReceived();
        if (!c.when)
            pull();
        run.RunCalibration(CornerMode);
        screen.onPump = {};
        flaky.FailThisGet = {};

        ASSERT_GE(pumpsAtPull, 0);
        // The turn of the pull is already counted, so this allows one further turn.
        EXPECT_LE(screen.pumps - pumpsAtPull, 1) << "the run went on polling";
        EXPECT_TRUE(run.ControllerLost());
        ASSERT_EQ(seenBoxes.size(), 1u);
        EXPECT_TRUE(IsBox(seenBoxes[0], "TouchScreen Calibration", c.text, 16 + 4096, true));
        EXPECT_TRUE(cursor.Visible());
        for (const std::string& sent : Sent()) {
            EXPECT_EQ(sent.rfind("write", 0), std::string::npos) << sent;
        }
        EXPECT_EQ(link.Config.CalibrationData, old);
        EXPECT_EQ(ControllerCalibration(), old);
    }
}

TEST_F(CalibrationRunTest, AControllerThatStopsAnsweringCannotHoldTheCapture) {
    // The finger stays down for more reads than the run can make, so neither a lift nor an
    // acceptance can end the capture.
    Script(touch::Join({touch::Lifted(), {TouchSample{250, 250, true, 1000000, 1}}}));
    bool unplugged = false;
    screen.onPump = [&] {
        if (!unplugged && screen.log.back() == "clear countdown") {
            unplugged = bus.Unplug(device.Port, device.Interface);
        } else if (unplugged) {
            screen.Tick();
        }
    };
    EXPECT_EQ(run.CapturePoint(1, "TOP-LEFT"), 1);
    EXPECT_TRUE(unplugged);
    EXPECT_TRUE(run.State.BreakRequested);
    EXPECT_EQ(run.State.Samples.SampleX[1], 0);
}

TEST_F(CalibrationRunTest, ReadingsOfNoKnownOrientationAreRefusedWithABox) {
    Script(touch::Join({touch::Lifted(), touch::Tap(40, 30), touch::Tap(50, 35), touch::Tap(45, 60),
                        touch::Tap(45, 99)}));
    LoadAndRun();
    // All four points are taken, so the refusal comes from the arithmetic afterwards, before write
    // 1.
    EXPECT_EQ(Sent(), (Sends{"action 5", "action 5", "action 5", "action 5"}));
    EXPECT_EQ(ControllerCalibration(), old);
    ASSERT_EQ(seenBoxes.size(), 1u);
    // This title is spelled Touchscreen, unlike the TouchScreen of the other boxes, and IsBox
    // compares exactly.
    EXPECT_TRUE(IsBox(seenBoxes[0], "Touchscreen Calibration",
                      "Incorrect Panel Direction! (00000000-00000000)\r\n\r\nPlease checkout the "
                      "pinout of your touch panel.",
                      4096 + 16, true));
    EXPECT_TRUE(cursor.Visible());
}

TEST_F(CalibrationRunTest, AnUnknownModeIsReportedWithThePointerStillHidden) {
    Script(CornerTaps);
    // 2 is neither CornerMode nor EdgeMode, so the run refuses it before sending any action.
    LoadAndRun(2);
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(seenBoxes.size(), 1u);
    // Style 0 is a plain OK box without an icon; its title is the one given to the run's
    // constructor. The pointer is hidden here, unlike in the other boxes checked with IsBox, and
    // has to be back afterwards.
    EXPECT_TRUE(IsBox(seenBoxes[0], "Tactilis Console",
                      "Fail to calibration! ( mode 2 not support )", 0, false));
    EXPECT_TRUE(cursor.Visible());
}

TEST_F(CalibrationRunTest, TheAutomaticRightButtonIsOffWhileTheWindowLives) {
    struct Case {
        const char* name;
        std::uint8_t buttonMode, function, automatic;
        bool suspended;
    };
    // Only the first two rows meet all three conditions: mode 4, the function on and a non-zero
    // automatic byte. Each of the others breaks one.
    const std::vector<Case> cases = {
        {"drag and drop, automatic", 4, 1, 1, true}, {"any non-zero automatic byte", 4, 1, 2, true},
        {"another button mode", 1, 1, 1, false},     {"right button function off", 4, 0, 1, false},
        {"automatic off", 4, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshCase();
        link.Config.ButtonMode = c.buttonMode;
        link.Config.RightButtonFunction = c.function;
        link.Config.RightButtonAuto[0] = c.automatic;
        Firmware().ClearReceived();
        run.Load(1024, 768);
        EXPECT_EQ(run.State.SavedAutoMode, c.automatic);
        EXPECT_EQ(Sent(), c.suspended ? Sends{"write 3"} : Sends{});
        if (c.suspended) {
            EXPECT_EQ(LastWrite(3)[18], 0);
            EXPECT_EQ(link.Config.RightButtonAuto[0], 0);
        }
        Firmware().ClearReceived();
        run.Unload();
        // The log was cleared after Load, so this shows only what Unload sends: it writes when
        // Load did and stays silent otherwise.
        EXPECT_EQ(Sent(), c.suspended ? Sends{"write 3"} : Sends{});
        if (c.suspended) {
            EXPECT_EQ(LastWrite(3)[18], 1);  // back on, whatever non-zero byte it had
        }
    }
}

}  // namespace
