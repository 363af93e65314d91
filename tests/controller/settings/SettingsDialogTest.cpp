#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DialogFixture.h"
#include "controller/settings/FeedbackSoundModel.h"
#include "controller/settings/PowerSaveModel.h"
#include "controller/settings/SettingsDialog.h"
#include "controller/settings/VirtualButtonModel.h"

using namespace controller::settings;
using namespace dialogs_test;
using controller::settings::OptionTexts;

namespace {

TEST(OptionColourTest, ChosenIsBlackOthersTealAndQtGetsRedGreenBlue) {
    EXPECT_EQ(OptionTextColour(true), 0x00000000u);
    EXPECT_EQ(OptionTextColour(false), 0x00808000u);
    EXPECT_EQ(MakeOptionButton(" x", true).TextColour, ChosenOptionColour);
    EXPECT_EQ(MakeOptionButton(" x", false).TextColour, OtherOptionColour);
    EXPECT_EQ(ToRgb(OtherOptionColour), 0x008080u);
    EXPECT_EQ(ToRgb(FrameCaptionColour), 0xff00ffu);
    EXPECT_EQ(ToRgb(0x00ff0000), 0x0000ffu);  // blue, as the power save labels are
    EXPECT_EQ(ToRgb(0x000000ff), 0xff0000u);
}

TEST(BarValueTest, AValueOutsideTheRangeStaysUntilTheThumbMoves) {
    struct Case {
        int value, position;
    };
    const std::vector<Case> cases = {{200, 200}, {5000, 5000}, {9000, 5000}, {-3, 200}, {199, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        BarValue bar(200, 5000, 1, 100, c.value);
        EXPECT_EQ(bar.Position(), c.position);
        EXPECT_EQ(bar.Value(), c.value);
        // The thumb's own place is no move.
        EXPECT_FALSE(bar.MoveTo(c.position));
        EXPECT_EQ(bar.Value(), c.value);
    }

    BarValue bar(0, 30, 1, 6, 200);
    EXPECT_FALSE(bar.MoveTo(31));  // still the end the thumb is at
    EXPECT_EQ(bar.Value(), 200);
    EXPECT_TRUE(bar.MoveTo(29));
    EXPECT_TRUE(bar.MoveTo(30));
    EXPECT_EQ(bar.Value(), 30);
}

TEST(BarValueTest, StepsStopAtTheEnds) {
    BarValue bar(0, 30, 1, 6, 27);
    EXPECT_EQ(bar.Stepped(+1, true), 30);
    EXPECT_EQ(bar.Stepped(-1, true), 21);
    EXPECT_EQ(bar.Stepped(+1, false), 28);
    bar.MoveTo(2);
    EXPECT_EQ(bar.Stepped(-1, true), 0);
    EXPECT_EQ(bar.Stepped(-1, false), 1);
}

// The pattern as each dialog has it: how to open it and one change that enables Apply.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<SettingsDialog>(ControllerLink&, const OptionTexts&)> open;
    std::function<void(SettingsDialog&)> change;
    std::uint8_t command;
};

std::vector<DialogCase> Dialogs() {
    static VirtualButtonPending pending;
    return {
        {"feedback sound",
         [](ControllerLink& l, const auto& t) {
             return std::make_unique<FeedbackSoundModel>(l, t);
         },
         [](SettingsDialog& d) { static_cast<FeedbackSoundModel&>(d).ChooseOption(4); }, 4},
        {"virtual button",
         [](ControllerLink& l, const auto& t) {
             return std::make_unique<VirtualButtonModel>(l, t, pending, ".");
         },
         [](SettingsDialog& d) { static_cast<VirtualButtonModel&>(d).ChooseMode(1); }, 3},
        {"power save",
         [](ControllerLink& l, const auto&) { return std::make_unique<PowerSaveModel>(l); },
         [](SettingsDialog& d) { static_cast<PowerSaveModel&>(d).Settle(12); }, 2},
    };
}

class SettingsPatternTest : public DialogTest {};

TEST_F(SettingsPatternTest, OkWithApplyDisabledSendsNothingAndCloses) {
    Open();
    for (const DialogCase& dc : Dialogs()) {
        SCOPED_TRACE(dc.name);
        auto dialog = dc.open(Link(), texts);
        EXPECT_FALSE(dialog->ApplyEnabled());
        EXPECT_EQ(dialog->Apply(), std::nullopt);
        EXPECT_EQ(dialog->Ok(), std::nullopt);
        EXPECT_TRUE(dialog->Closed());
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SettingsPatternTest, OkWithApplyEnabledSendsOneWriteAndCloses) {
    Open();
    for (const DialogCase& dc : Dialogs()) {
        SCOPED_TRACE(dc.name);
        const std::size_t before = Sent().size();
        auto dialog = dc.open(Link(), texts);
        dc.change(*dialog);
        ASSERT_TRUE(dialog->ApplyEnabled());
        EXPECT_NE(dialog->Ok(), std::nullopt);
        EXPECT_TRUE(dialog->Closed());
        EXPECT_FALSE(dialog->ApplyEnabled());
        EXPECT_EQ(dialog->Ok(), std::nullopt);  // a second Enter before the window is gone
        ASSERT_EQ(Sent().size(), before + 1);
        EXPECT_EQ(Sent().back()[1], dc.command);
    }
}

TEST_F(SettingsPatternTest, CancelDropsTheChangeAndNothingIsSentAfterwards) {
    Open();
    const ControllerConfig read = Link().Config;
    for (const DialogCase& dc : Dialogs()) {
        SCOPED_TRACE(dc.name);
        auto dialog = dc.open(Link(), texts);
        dc.change(*dialog);
        dialog->Cancel();
        EXPECT_FALSE(dialog->ApplyEnabled());
        EXPECT_EQ(dialog->Apply(), std::nullopt);
        EXPECT_EQ(dialog->Ok(), std::nullopt);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Link().Config, read);
}

// Nothing reached the controller: the copy keeps what the controller holds,
// no summary line is given, and Apply stays for another try; OK still closes.
// An OK that fails as the Apply before it did, on the same values, has
// nothing new to tell.
TEST_F(SettingsPatternTest, AFailedWriteIsReportedOnceAndTheCopyKeepsWhatTheControllerHolds) {
    Open();
    Unplug();
    const std::string failure = "Fail to Write To USB Device! ( Error: 13h )";
    for (const DialogCase& dc : Dialogs()) {
        SCOPED_TRACE(dc.name);
        const ControllerConfig before = Link().Config;
        auto dialog = dc.open(Link(), texts);
        dc.change(*dialog);
        EXPECT_EQ(dialog->Apply(), std::nullopt);
        EXPECT_EQ(dialog->WriteFailure(), failure);
        EXPECT_EQ(Link().Config, before);
        EXPECT_TRUE(dialog->ApplyEnabled());
        EXPECT_FALSE(dialog->Closed());
        // A second Apply is the user's own try: its failure is told again.
        EXPECT_EQ(dialog->Apply(), std::nullopt);
        EXPECT_EQ(dialog->WriteFailure(), failure);

        EXPECT_EQ(dialog->Ok(), std::nullopt);
        EXPECT_EQ(dialog->WriteFailure(), "");
        EXPECT_EQ(Link().Config, before);
        EXPECT_TRUE(dialog->Closed());
    }
}

// Values changed after the failed Apply are another try: OK's failure is told.
TEST_F(SettingsPatternTest, OkAfterAFailedApplyTellsTheFailureOfOtherValues) {
    Open();
    Unplug();
    PowerSaveModel dialog(Link());
    dialog.Settle(12);
    EXPECT_EQ(dialog.Apply(), std::nullopt);
    dialog.Settle(20);
    EXPECT_EQ(dialog.Ok(), std::nullopt);
    EXPECT_EQ(dialog.WriteFailure(), "Fail to Write To USB Device! ( Error: 13h )");
}

// A write that goes through after one that failed clears the failure.
TEST_F(SettingsPatternTest, AWriteThatGoesThroughLeavesNoFailure) {
    Open();
    for (const DialogCase& dc : Dialogs()) {
        SCOPED_TRACE(dc.name);
        auto dialog = dc.open(Link(), texts);
        dc.change(*dialog);
        ASSERT_NE(dialog->Apply(), std::nullopt);
        EXPECT_EQ(dialog->WriteFailure(), "");
        EXPECT_FALSE(dialog->ApplyEnabled());
    }
}

}  // namespace
