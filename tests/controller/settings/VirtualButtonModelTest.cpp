/*
 * Tests the model behind the virtual right button dialog: what it shows after loading, which
 * controls are enabled, when Apply becomes available and which bytes reach the controller. A test
 * stores a configuration through Load, acts through the Choose methods, and compares the report
 * sent with the configuration as read plus the few bytes that should differ. The pending values
 * live in the fixture and are handed to each model, so they survive a closed dialog but are loaded
 * afresh when the next one is constructed.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "controller/settings/VirtualButtonModel.h"

using namespace controller::settings;
using namespace dialogs_test;
using controller::settings::VirtualButtonText;

namespace {

constexpr std::uint8_t WriteButtonModeCommand = 3;
const std::string DragDropAutomatic = "Drag Drop Mode, RBF Enable ( Automatic Mode )";

// Byte 16 onwards of the configuration report: mode, function, automatic, on, off, beep.
void SetButton(ControllerConfig& c, std::uint8_t mode, std::uint8_t rbf,
               std::array<std::uint8_t, 4> autoBytes) {
    c.ButtonMode = mode;
    c.RightButtonFunction = rbf;
    // Element i is report byte 18 + i, so the toggle-on time in element 1 appears as byte 19 in
    // the expected reports.
    c.RightButtonAuto = autoBytes;
}

class VirtualButtonTest : public DialogTest {
protected:
    // The configuration has to be in place before the model is built, because the model takes its
    // values at construction. The returned reference serves until the next Load, Reopen or reset
    // of model_.
    VirtualButtonModel& Load(std::uint8_t mode, std::uint8_t rbf,
                             std::array<std::uint8_t, 4> autoBytes) {
        Open([&](ControllerConfig& c) { SetButton(c, mode, rbf, autoBytes); });
        return Reopen();
    }
    // The dialog opened again on the same controller.
    VirtualButtonModel& Reopen() {
        // emplace destroys the previous model before it builds the next, so one test can go
        // through several openings. The fixed "." keeps the expected time texts independent of the
        // user's locale.
        model_.emplace(Link(), texts, pending, ".");
        return *model_;
    }
    // Returns the number of the chosen option, or -1 if none is chosen. On the way it checks that
    // the text colour agrees with the choice and that no second option is chosen. It returns a
    // value, so it has to use EXPECT; the ASSERT macros work only in functions returning void.
    static int Chosen(const std::function<OptionButton(int)>& option, int first, int last) {
        int chosen = -1;
        for (int i = first; i <= last; ++i) {
            const OptionButton b = option(i);
            EXPECT_EQ(b.TextColour, b.Chosen ? ChosenOptionColour : OtherOptionColour) << i;
            if (b.Chosen) {
                EXPECT_EQ(chosen, -1) << "two options chosen";
                chosen = i;
            }
        }
        return chosen;
    }
    static int ChosenMode(const VirtualButtonModel& m) {
        return Chosen([&](int i) { return m.ModeOption(i); }, 1, 4);
    }
    static int ChosenFunction(const VirtualButtonModel& m) {
        return Chosen([&](int i) { return m.FunctionOption(i); }, 0, 1);
    }

    VirtualButtonPending pending;  // the program's, outliving each opening
    // Declared after pending, which the model changes, so that the model is destroyed first. It is
    // optional because a test builds it late and may drop it early.
    std::optional<VirtualButtonModel> model_;
};

TEST(TimeItemsTest, TenHalfSecondsInTheUsersDecimalSeparator) {
    // Index i stands for (i + 1) / 2 seconds, so index 0 is 0.5 and index 9 is 5. Whole seconds
    // carry no separator.
    EXPECT_EQ(TimeItemTexts("."), (std::array<std::string, 10>{"0.5", "1", "1.5", "2", "2.5", "3",
                                                               "3.5", "4", "4.5", "5"}));
    const auto comma = TimeItemTexts(",");
    EXPECT_EQ(comma[0], "0,5");
    EXPECT_EQ(comma[8], "4,5");
    EXPECT_EQ(comma[9], "5");
    EXPECT_EQ(TimeItemTexts("\u066b")[2], "1\u066b5");  // Arabic decimal separator, two bytes
    // TimeText also takes an index beyond the ten list items: 12 gives 13 halves, or 6.5, and 255
    // gives 256 halves, or 128, without wrapping round at a byte.
    EXPECT_EQ(TimeText(12, "."), "6.5");
    EXPECT_EQ(TimeText(255, ","), "128");
}

TEST_F(VirtualButtonTest, LoadShowsDragDropWithAutomaticTiming) {
    VirtualButtonModel& m = Load(4, 1, {1, 2, 3, 1});
    const std::vector<std::string> captions = {" Stream Mode", " Lift Off Mode", " Touch Down Mode",
                                               " Drag Drop Mode"};
    for (int i = 1; i <= 4; ++i) {
        // Modes count from 1 and the captions from 0, hence the shift by one.
        EXPECT_EQ(m.ModeOption(i).Caption, captions[static_cast<std::size_t>(i - 1)]);
    }
    EXPECT_EQ(m.FunctionOption(0).Caption, "Disable ( Off )");
    EXPECT_EQ(m.FunctionOption(1).Caption, "Enable  ( On )");
    EXPECT_EQ(ChosenMode(m), 4);
    EXPECT_EQ(ChosenFunction(m), 1);
    EXPECT_TRUE(m.AutoModeEnabled());
    EXPECT_EQ(m.AutoModeSelection(), 0);
    EXPECT_TRUE(m.TimingEnabled());
    EXPECT_EQ(m.TimeItems().size(), 10u);
    EXPECT_EQ(m.TimeItems()[9], "5");
    // The stored byte is the list index itself: 2 selects the third item, "1.5", and 3 for the off
    // time selects "2".
    EXPECT_EQ(m.ToggleOnSelection(), 2);
    EXPECT_EQ(m.ToggleOnText(), "1.5");
    EXPECT_EQ(m.ToggleOffSelection(), 3);
    EXPECT_EQ(m.ToggleOffText(), "2");
    EXPECT_EQ(m.BeepSelection(), 1);
    EXPECT_EQ(m.BeepText(), "On");
    EXPECT_FALSE(m.ApplyEnabled());
    EXPECT_EQ(m.Pending(), (VirtualButtonPending{4, 1, 1, 2, 3, 1}));
}

TEST_F(VirtualButtonTest, EnablingRuleAtLoad) {
    struct Case {
        std::uint8_t mode, rbf, autoMode;
        bool autoModeEnabled, timingEnabled;
        std::uint8_t pendingAuto;
        int chosenMode, chosenFunction;  // -1: none
    };
    // The automatic controls are enabled only for mode 4 with a function byte of exactly 1. In
    // mode 4 a function of 0 or 1 is also copied to the pending automatic value: 4/1/0 ends with 1
    // and 4/0/1 with 0. In the other modes, or with function 3, that value stays as read.
    const std::vector<Case> cases = {
        {4, 1, 1, true, true, 1, 4, 1},
        {4, 1, 0, true, true, 1, 4, 1},  // automatic mode follows the function
        {4, 0, 1, false, false, 0, 4, 0},
        {1, 1, 1, false, false, 1, 1, 1},  // other modes keep it
        {3, 0, 0, false, false, 0, 3, 0},
        {2, 1, 0, false, false, 0, 2, 1},
        {9, 1, 0, false, false, 0, -1, 1},
        {0, 0, 0, false, false, 0, -1, 0},
        {4, 3, 1, false, false, 1, 4, -1},  // an unknown function byte leaves it alone
        {4, 1, 2, true, true, 1, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.mode) << "/" << int(c.rbf) << "/" << int(c.autoMode));
        VirtualButtonModel& m = Load(c.mode, c.rbf, {c.autoMode, 3, 3, 1});
        EXPECT_EQ(m.AutoModeEnabled(), c.autoModeEnabled);
        EXPECT_EQ(m.TimingEnabled(), c.timingEnabled);
        EXPECT_EQ(m.Pending().AutoMode, c.pendingAuto);
        // The selection follows the byte as read and not the pending value. For 4/1/0 nothing is
        // selected although 1 is pending, and for 4/0/1 the item is selected although 0 is
        // pending.
        EXPECT_EQ(m.AutoModeSelection(), c.autoMode == 1 ? 0 : -1);
        EXPECT_EQ(ChosenMode(m), c.chosenMode);
        EXPECT_EQ(ChosenFunction(m), c.chosenFunction);
        // An automatic value adjusted by loading is no change by the user, so Apply stays disabled
        // and Ok returns no summary and sends nothing.
        EXPECT_FALSE(m.ApplyEnabled());
        EXPECT_EQ(m.Ok(), std::nullopt);
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(VirtualButtonTest, ChangedRuleFromDragDropWithAutomaticTiming) {
    struct Case {
        const char* name;
        std::function<void(VirtualButtonModel&)> act;
        bool applyEnabled;
    };
    // Apply depends on the values and not on the clicks: it is enabled while a pending value
    // differs from the one read, and a way back to that value disables it again.
    const std::vector<Case> cases = {
        {"the chosen mode again", [](auto& m) { m.ChooseMode(4); }, false},
        {"another mode", [](auto& m) { m.ChooseMode(2); }, true},
        {"another mode and back",
         [](auto& m) {
             m.ChooseMode(2);
             m.ChooseMode(4);
         },
         false},
        {"toggle-on time", [](auto& m) { m.ChooseToggleOn(0); }, true},
        {"toggle-off time", [](auto& m) { m.ChooseToggleOff(9); }, true},
        {"beep", [](auto& m) { m.ChooseBeep(0); }, true},
        {"beep and back",
         [](auto& m) {
             m.ChooseBeep(0);
             m.ChooseBeep(1);
         },
         false},
        {"the shown time again", [](auto& m) { m.ChooseToggleOn(3); }, false},
        {"automatic mode again", [](auto& m) { m.ChooseAutoMode(); }, false},
        {"function off", [](auto& m) { m.ChooseFunction(0); }, true},
        {"function off and on",
         [](auto& m) {
             // Turning the function off also sets the automatic value to 0, and turning it on sets
             // it to 1 again, which is what was read. Both bytes are therefore back and Apply is
             // off.
             m.ChooseFunction(0);
             m.ChooseFunction(1);
         },
         false},
        {"times changed in another mode count there",
         [](auto& m) {
             // The new on time is kept while the mode goes to 1 and back. On return only the mode
             // matches again; the time is still 0 against 3 as read.
             m.ChooseToggleOn(0);
             m.ChooseMode(1);
             m.ChooseMode(4);
         },
         true},
        {"items outside the lists",
         [](auto& m) {
             // Each number is one past the end of its list or option group. Such a choice is
             // ignored and leaves the pending values alone.
             m.ChooseToggleOn(10);
             m.ChooseBeep(2);
             m.ChooseMode(5);
             m.ChooseFunction(2);
         },
         false},
    };
    Open();  // drag drop, function on, automatic, on 3, off 3, beep 1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One Open serves every case, since no case applies anything and each new model loads the
        // same stored values.
        VirtualButtonModel& m = Reopen();
        c.act(m);
        EXPECT_EQ(m.ApplyEnabled(), c.applyEnabled);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(VirtualButtonTest, ApplySendsTheButtonSectionAndEverythingElseAsRead) {
    VirtualButtonModel& m = Load(4, 1, {1, 2, 3, 1});
    m.ChooseToggleOn(9);
    m.ChooseToggleOff(0);
    m.ChooseBeep(0);
    EXPECT_EQ(Link().Config.RightButtonAuto[1], 2) << "nothing is stored before Apply";
    const auto summary = m.Apply();
    ASSERT_EQ(Sent().size(), 1u);
    // The pairs are report offset and value: the on time at 19, the off time at 20, the beep at
    // 21. Byte 18 is not listed because the automatic value stays 1.
    EXPECT_EQ(Sent()[0], AsReadWith(WriteButtonModeCommand, {{19, 9}, {20, 0}, {21, 0}}));
    EXPECT_EQ(Link().Config.RightButtonAuto, (std::array<std::uint8_t, 4>{1, 9, 0, 0}));
    // The summary has to describe the bytes really sent. The fixed text in the next check guards
    // against both sides being wrong in the same way.
    EXPECT_EQ(summary, VirtualButtonText(texts, Sent()[0][16], Sent()[0][17], Sent()[0][18]));
    EXPECT_EQ(summary, DragDropAutomatic);
    EXPECT_FALSE(m.ApplyEnabled());
    // 2 was the stored on time when the dialog opened, but Apply has made 9 the value to compare
    // with, so going back to 2 is a change.
    m.ChooseToggleOn(2);
    EXPECT_TRUE(m.ApplyEnabled()) << "compared with the values just applied";
}

TEST_F(VirtualButtonTest, StreamModeGreysTheAutomaticControlsAndKeepsTheirValues) {
    VirtualButtonModel& m = Load(4, 1, {1, 2, 3, 1});
    m.ChooseMode(1);
    EXPECT_FALSE(m.AutoModeEnabled());
    EXPECT_FALSE(m.TimingEnabled());
    EXPECT_EQ(m.AutoModeSelection(), 0);
    EXPECT_EQ(m.ToggleOnText(), "1.5");
    EXPECT_EQ(m.ToggleOffText(), "2");
    EXPECT_EQ(m.BeepText(), "On");
    EXPECT_TRUE(m.ApplyEnabled());
    // Greyed lists take no choice.
    m.ChooseToggleOn(0);
    m.ChooseAutoMode();
    // The fields are mode, function, automatic, on, off and beep. Only the mode has moved; leaving
    // drag drop does not clear the automatic value.
    EXPECT_EQ(m.Pending(), (VirtualButtonPending{1, 1, 1, 2, 3, 1}));

    EXPECT_EQ(m.Apply(), "Stream Mode, RBF Enable");
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], AsReadWith(WriteButtonModeCommand, {{16, 1}}));
}

TEST_F(VirtualButtonTest, TurningTheFunctionOffAndOnInDragDrop) {
    VirtualButtonModel& m = Load(4, 1, {1, 2, 3, 1});
    m.ChooseFunction(0);
    EXPECT_EQ(ChosenFunction(m), 0);
    EXPECT_FALSE(m.AutoModeEnabled());
    EXPECT_FALSE(m.TimingEnabled());
    EXPECT_EQ(m.Pending().AutoMode, 0);
    EXPECT_TRUE(m.ApplyEnabled());

    m.ChooseFunction(1);
    EXPECT_TRUE(m.AutoModeEnabled());
    EXPECT_TRUE(m.TimingEnabled());
    EXPECT_EQ(m.Pending().AutoMode, 1);
    EXPECT_FALSE(m.ApplyEnabled());

    m.ChooseFunction(0);
    EXPECT_EQ(m.Apply(), "Drag Drop Mode, RBF Disable");
    ASSERT_EQ(Sent().size(), 1u);
    // One click changes two bytes here, because in drag drop the automatic value follows the
    // function.
    EXPECT_EQ(Sent()[0], AsReadWith(WriteButtonModeCommand, {{17, 0}, {18, 0}}));
}

TEST_F(VirtualButtonTest, InLiftOffModeTheTimesCannotChangeButTheFunctionCan) {
    VirtualButtonModel& m = Load(2, 1, {1, 2, 3, 1});
    m.ChooseToggleOn(5);
    m.ChooseToggleOff(5);
    m.ChooseBeep(0);
    EXPECT_FALSE(m.ApplyEnabled());
    EXPECT_EQ(m.Pending(), (VirtualButtonPending{2, 1, 1, 2, 3, 1}));
    m.ChooseFunction(0);
    EXPECT_TRUE(m.ApplyEnabled());
    EXPECT_EQ(m.Ok(), "Lift Off Mode, RBF Disable");
    ASSERT_EQ(Sent().size(), 1u);
    // Outside drag drop the automatic value does not follow the function, so byte 18 keeps its 1
    // and only byte 17 differs.
    EXPECT_EQ(Sent()[0], AsReadWith(WriteButtonModeCommand, {{17, 0}}));
}

TEST_F(VirtualButtonTest, StoredManualDragDropBecomesAutomaticOnlyWhenApplied) {
    VirtualButtonModel& loaded = Load(4, 1, {0, 2, 3, 1});
    // The pending value 1 already differs from the stored 0, yet Apply stays off, because loading
    // makes no comparison. The first choice that counts makes it.
    EXPECT_EQ(loaded.Pending().AutoMode, 1);
    EXPECT_FALSE(loaded.ApplyEnabled());
    // Clicking the chosen option is no choice at all.
    loaded.ChooseMode(4);
    loaded.ChooseFunction(1);
    EXPECT_FALSE(loaded.ApplyEnabled());
    EXPECT_EQ(loaded.Ok(), std::nullopt);
    EXPECT_TRUE(Sent().empty());

    // Any change followed by a change back leaves Apply enabled.
    using Act = std::function<void(VirtualButtonModel&)>;
    const std::vector<std::pair<const char*, Act>> roundTrips = {
        {"mode",
         [](auto& m) {
             m.ChooseMode(3);
             m.ChooseMode(4);
         }},
        {"function",
         [](auto& m) {
             m.ChooseFunction(0);
             m.ChooseFunction(1);
         }},
        {"beep",
         [](auto& m) {
             m.ChooseBeep(0);
             m.ChooseBeep(1);
         }},
        {"automatic mode", [](auto& m) { m.ChooseAutoMode(); }},
        // A list choice recomputes Apply even when it changes nothing.
        {"the shown time", [](auto& m) { m.ChooseToggleOn(2); }},
    };
    for (const auto& [name, act] : roundTrips) {
        SCOPED_TRACE(name);
        VirtualButtonModel& m = Reopen();
        act(m);
        // The user's own values are back, but the comparison now runs and finds automatic 1
        // pending against 0 stored.
        EXPECT_TRUE(m.ApplyEnabled());
    }
    VirtualButtonModel& m = Reopen();
    m.ChooseMode(1);
    m.ChooseMode(4);
    EXPECT_EQ(m.Apply(), DragDropAutomatic);
    ASSERT_EQ(Sent().size(), 1u);
    // The mode is 4 again, so the byte that loading adjusted is the only one that differs.
    EXPECT_EQ(Sent()[0], AsReadWith(WriteButtonModeCommand, {{18, 1}}));
}

TEST_F(VirtualButtonTest, PendingValuesOutliveTheDialogAndAreReloadedAtEachOpening) {
    VirtualButtonModel& first = Load(4, 1, {1, 2, 3, 1});
    first.ChooseMode(3);
    first.ChooseFunction(0);
    first.Cancel();
    model_.reset();
    // Cancel sends nothing and does not put the pending values back. The automatic value is still
    // 1 because the mode left drag drop before the function was turned off; in the other order it
    // would be 0.
    EXPECT_EQ(pending, (VirtualButtonPending{3, 0, 1, 2, 3, 1}));

    VirtualButtonModel& second = Reopen();
    EXPECT_EQ(pending, (VirtualButtonPending{4, 1, 1, 2, 3, 1}));
    EXPECT_EQ(ChosenMode(second), 4);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(VirtualButtonTest, StoredValuesNoControlCanShowAreSentBackAsRead) {
    // Each case stores a byte that no control can show, changes a different value and applies. The
    // odd byte must go back as it was read and not be replaced by some default.
    struct Case {
        const char* name;
        std::uint8_t mode, rbf;
        std::array<std::uint8_t, 4> autoBytes;
        std::function<void(VirtualButtonModel&)> check;
        std::function<void(VirtualButtonModel&)> change;  // of a value the dialog can show
        std::vector<std::pair<std::size_t, std::uint8_t>> changedBytes;
        std::string summary;
    };
    const std::vector<Case> cases = {
        {"mode 9",
         9,
         1,
         {0, 3, 3, 1},
         [](auto& m) { EXPECT_EQ(ChosenMode(m), -1); },
         [](auto& m) { m.ChooseFunction(0); },
         {{17, 0}},
         "Invalid#9,0,0"},
        {"toggle-on index 12",
         4,
         1,
         {1, 12, 3, 1},
         [](auto& m) {
             // Index 12 is outside the ten items, so nothing is selected, but the text still shows
             // the stored time: 13 halves are 6.5.
             EXPECT_TRUE(m.TimingEnabled());
             EXPECT_EQ(m.ToggleOnSelection(), -1);
             EXPECT_EQ(m.ToggleOnText(), "6.5");
         },
         [](auto& m) { m.ChooseBeep(0); },
         {{21, 0}},
         DragDropAutomatic},
        {"beep 2",
         4,
         1,
         {1, 3, 3, 2},
         [](auto& m) {
             EXPECT_EQ(m.BeepSelection(), -1);
             EXPECT_EQ(m.BeepText(), "");
         },
         [](auto& m) { m.ChooseToggleOff(0); },
         {{20, 0}},
         DragDropAutomatic},
        {"automatic 2 outside drag drop",
         1,
         1,
         {2, 3, 3, 1},
         [](auto& m) { EXPECT_EQ(m.AutoModeSelection(), -1); },
         [](auto& m) { m.ChooseMode(2); },
         {{16, 2}},
         "Lift Off Mode, RBF Enable"},
        {"function 3 in drag drop",
         4,
         3,
         {1, 3, 3, 1},
         [](auto& m) {
             // Function 3 matches neither option and does not enable the automatic list, while the
             // summary reads it, like any value but 0 in these tests, as enabled.
             EXPECT_EQ(ChosenFunction(m), -1);
             EXPECT_FALSE(m.AutoModeEnabled());
         },
         [](auto& m) { m.ChooseMode(1); },
         {{16, 1}},
         "Stream Mode, RBF Enable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualButtonModel& m = Load(c.mode, c.rbf, c.autoBytes);
        c.check(m);
        EXPECT_FALSE(m.ApplyEnabled());
        c.change(m);
        ASSERT_TRUE(m.ApplyEnabled());
        EXPECT_EQ(m.Apply(), c.summary);
        // One report in each round relies on Load starting with an empty record of what was sent.
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0], AsReadWith(WriteButtonModeCommand, c.changedBytes));
    }
}

}  // namespace
