/*
 * Checks the model behind the feedback sound dialog: what it shows of the stored option, tone and
 * duration, when Apply is enabled, and which bytes reach the controller. A test opens a simulated
 * controller with an edited configuration, changes the model as a user would, and compares Sent()
 * with the report as read plus the few bytes that should differ. Link().Config holds the stored
 * values; a successful Apply updates them, and later changes are compared with the new ones.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "controller/settings/FeedbackSoundModel.h"

using namespace controller::settings;
using namespace dialogs_test;
using controller::settings::FeedbackSoundText;

namespace {

// Expected in byte 1 of a settings write, where AsReadWith puts it. The sound test's samples carry
// 130 there instead.
constexpr std::uint8_t WriteFeedbackSoundCommand = 4;

class FeedbackSoundTest : public DialogTest {
protected:
    // The controller is opened first because the model is built from its link. A further Load
    // replaces the model held in model_, so callers must use the newly returned reference and not
    // an older one.
    FeedbackSoundModel& Load(const std::function<void(ControllerConfig&)>& change = {}) {
        Open(change);
        model_.emplace(Link(), texts);
        return *model_;
    }
    // Gives the chosen option counted from 1, or 0 if none is chosen. On the way it checks for
    // each option that the colour agrees with the choice and that no second option is chosen.
    static int ChosenOption(const FeedbackSoundModel& m) {
        int chosen = 0;
        for (int i = 1; i <= FeedbackSoundModel::OptionCount; ++i) {
            const OptionButton b = m.Option(i);
            EXPECT_EQ(b.TextColour, b.Chosen ? ChosenOptionColour : OtherOptionColour) << i;
            if (b.Chosen) {
                EXPECT_EQ(chosen, 0) << "two options chosen";
                chosen = i;
            }
        }
        return chosen;
    }

    std::optional<FeedbackSoundModel> model_;
};

TEST_F(FeedbackSoundTest, LoadShowsTheStoredValues) {
    FeedbackSoundModel& m = Load();  // touch down only, tone 1000, duration 30
    // Button captions start with a space, which the summary texts do not have. The doubled
    // ampersand is the usual way to show a single one in a caption, where a lone one would mark a
    // shortcut key.
    const std::vector<std::string> captions = {" Silence ( No Sound )", " Touch Down Only",
                                               " Lift Off Only", " Both Touch Down && Lift Off"};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(m.Option(i).Caption, captions[static_cast<std::size_t>(i - 1)]);
    }
    EXPECT_EQ(ChosenOption(m), 2);
    EXPECT_EQ(m.Tone().Position(), 1000);
    EXPECT_EQ(m.ToneLabel(), "1000");
    EXPECT_EQ(m.Duration().Position(), 30);
    EXPECT_EQ(m.DurationLabel(), "30");
    EXPECT_FALSE(m.SoundTestEnabled());
    EXPECT_FALSE(m.ApplyEnabled());
}

TEST_F(FeedbackSoundTest, ApplyFollowsWhetherAnythingDiffersFromTheStoredValues) {
    struct Case {
        const char* name;
        std::function<void(FeedbackSoundModel&)> act;
        bool applyEnabled;
    };
    const std::vector<Case> cases = {
        {"the chosen option again", [](auto& m) { m.ChooseOption(2); }, false},
        {"another option", [](auto& m) { m.ChooseOption(3); }, true},
        {"another option and back",
         [](auto& m) {
             m.ChooseOption(3);
             m.ChooseOption(2);
         },
         false},
        {"tone one step", [](auto& m) { m.MoveTone(1001); }, true},
        {"tone away and back",
         [](auto& m) {
             m.MoveTone(4000);
             m.MoveTone(1000);
         },
         false},
        {"duration away", [](auto& m) { m.MoveDuration(50); }, true},
        {"duration away and back",
         [](auto& m) {
             m.MoveDuration(11);
             m.MoveDuration(30);
         },
         false},
        {"all away, two back",
         [](auto& m) {
             // Option and tone return to 2 and 1000 but the duration stays at 20 instead of 30, so
             // Apply has to look at all three values and not just the last one moved.
             m.ChooseOption(1);
             m.MoveTone(300);
             m.MoveDuration(20);
             m.ChooseOption(2);
             m.MoveTone(1000);
         },
         true},
        {"no option outside the table",
         [](auto& m) {
             // Options run from 1 to 4; numbers on either side are ignored and leave option 2
             // chosen.
             m.ChooseOption(5);
             m.ChooseOption(0);
         },
         false},
    };
    Open();  // touch down only, tone 1000, duration 30
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new model on the one open controller. That works because no case
        // applies anything, which the check after the loop confirms.
        FeedbackSoundModel m(Link(), texts);
        c.act(m);
        EXPECT_EQ(m.ApplyEnabled(), c.applyEnabled);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FeedbackSoundTest, ApplySendsTheFeedbackSectionAndEverythingElseAsRead) {
    FeedbackSoundModel& m = Load();
    m.ChooseOption(4);
    m.MoveTone(5000);
    m.MoveDuration(50);
    EXPECT_EQ(m.ToneLabel(), "5000");
    EXPECT_EQ(m.DurationLabel(), "50");
    EXPECT_EQ(Link().Config.FeedbackSound, 2) << "nothing is stored before Apply";

    const auto summary = m.Apply();
    ASSERT_EQ(Sent().size(), 1u);
    // Tone and duration take two bytes each, low byte first: 5000 is 0x1388, so byte 24 is 0x88
    // and byte 25 is 0x13, and the duration 50 becomes 50 and 0. Byte 23 is the option.
    EXPECT_EQ(Sent()[0], AsReadWith(WriteFeedbackSoundCommand,
                                    {{23, 4}, {24, 0x88}, {25, 0x13}, {26, 50}, {27, 0}}));
    EXPECT_EQ(Link().Config.FeedbackSound, 4);
    EXPECT_EQ(Link().Config.FeedbackTone, 5000);
    EXPECT_EQ(Link().Config.FeedbackDuration, 50);
    ASSERT_NE(summary, std::nullopt);
    EXPECT_EQ(*summary, FeedbackSoundText(texts, Sent()[0][23]));
    EXPECT_EQ(*summary, "Both Touch Down && Lift Off");
    EXPECT_FALSE(m.ApplyEnabled());

    // From now on the values just applied are the ones compared against.
    m.MoveTone(1000);
    // 1000 was the stored tone when the model was loaded, yet it now counts as a change, because
    // Apply made 5000 the stored one.
    EXPECT_TRUE(m.ApplyEnabled());
    m.MoveTone(5000);
    EXPECT_FALSE(m.ApplyEnabled());
}

TEST_F(FeedbackSoundTest, BarsStepByTheirChanges) {
    FeedbackSoundModel& m = Load([](ControllerConfig& c) {
        c.FeedbackTone = 200;
        c.FeedbackDuration = 10;
    });
    EXPECT_EQ(m.ToneLabel(), "200");
    EXPECT_EQ(m.DurationLabel(), "10");
    // The flag selects the large step: 100 for the tone and 5 for the duration, against 1 for the
    // small one. A step down from 200 stays there, as that is the lower end. Stepped only computes
    // the target; the bar moves when MoveTone is called with it.
    EXPECT_EQ(m.Tone().Stepped(+1, true), 300);
    EXPECT_EQ(m.Tone().Stepped(+1, false), 201);
    EXPECT_EQ(m.Tone().Stepped(-1, true), 200);
    EXPECT_EQ(m.Duration().Stepped(+1, true), 15);
    EXPECT_EQ(m.Duration().Stepped(+1, false), 11);
    m.MoveTone(m.Tone().Stepped(+1, true));
    EXPECT_EQ(m.ToneLabel(), "300");
    EXPECT_TRUE(m.ApplyEnabled());
}

TEST_F(FeedbackSoundTest, OneClickOnTheSoundTestPlaysTwoSamplesOfTheBarsAsShown) {
    FeedbackSoundModel& m = Load([](ControllerConfig& c) {
        // Option 1 is silence, and the sound test is available only while that is the stored
        // option.
        c.FeedbackSound = 1;
        c.FeedbackTone = 200;
        c.FeedbackDuration = 10;
    });
    ASSERT_TRUE(m.SoundTestEnabled());
    // Press and release at the bars' initial positions.
    EXPECT_TRUE(m.PlaySoundTest());
    EXPECT_TRUE(m.PlaySoundTest());
    // Then with values not applied.
    m.MoveTone(300);
    m.MoveDuration(45);
    EXPECT_TRUE(m.PlaySoundTest());
    EXPECT_TRUE(m.PlaySoundTest());

    // A sample carries the bars' values low byte first, the tone in bytes 8 and 9 and the duration
    // in bytes 10 and 11. The moved tone 300 is 0x012C, hence 0x2c and 0x01.
    const Bytes initial = {0, 130, 0, 0, 0, 0, 0, 0, 200, 0, 10, 0};
    const Bytes moved = {0, 130, 0, 0, 0, 0, 0, 0, 0x2c, 0x01, 45, 0};
    EXPECT_EQ(Sent(), (std::vector<Bytes>{initial, initial, moved, moved}));
    EXPECT_EQ(Link().Config.FeedbackTone, 200) << "a sample applies nothing";
    EXPECT_TRUE(m.ApplyEnabled());
}

TEST_F(FeedbackSoundTest, SoundTestIsEnabledOnlyWhileSilenceIsApplied) {
    FeedbackSoundModel& m = Load();  // touch down only
    EXPECT_FALSE(m.SoundTestEnabled());
    m.ChooseOption(1);
    EXPECT_FALSE(m.SoundTestEnabled()) << "chosen, not applied";
    // While disabled, the call itself refuses and sends nothing, so the rule does not depend on a
    // window greying out its button.
    EXPECT_FALSE(m.PlaySoundTest());
    EXPECT_TRUE(Sent().empty());

    EXPECT_EQ(m.Apply(), "Silence ( No Sound )");
    EXPECT_TRUE(m.SoundTestEnabled());
    m.ChooseOption(3);
    EXPECT_TRUE(m.SoundTestEnabled()) << "still applied";
    EXPECT_EQ(m.Apply(), "Lift Off Only");
    EXPECT_FALSE(m.SoundTestEnabled());
    // Only the two Applies were sent; the refused sound test added nothing.
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(FeedbackSoundTest, StoredValuesNoControlCanShowAreKeptUntilTheUserChangesThem) {
    struct Case {
        const char* name;
        std::function<void(ControllerConfig&)> stored;
        int chosenOption;  // 0: none
        int tonePosition;
        std::string toneLabel;
        int durationPosition;
        std::string durationLabel;
    };
    // The thumb is held within the bar while the label tells the stored value: a tone of 9000 puts
    // the thumb at 5000 and reads 9000, and -1 puts it at 200. A sound outside 1 to 4 leaves no
    // option chosen.
    const std::vector<Case> cases = {
        {"sound 0", [](auto& c) { c.FeedbackSound = 0; }, 0, 1000, "1000", 30, "30"},
        {"sound 7", [](auto& c) { c.FeedbackSound = 7; }, 0, 1000, "1000", 30, "30"},
        {"tone 9000", [](auto& c) { c.FeedbackTone = 9000; }, 2, 5000, "9000", 30, "30"},
        {"tone -1", [](auto& c) { c.FeedbackTone = -1; }, 2, 200, "-1", 30, "30"},
        {"duration 0", [](auto& c) { c.FeedbackDuration = 0; }, 2, 1000, "1000", 10, "0"},
        {"duration 300", [](auto& c) { c.FeedbackDuration = 300; }, 2, 1000, "1000", 50, "300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case opens the controller anew, which is why one sent report is expected each time
        // and not a growing number.
        FeedbackSoundModel& m = Load(c.stored);
        EXPECT_EQ(ChosenOption(m), c.chosenOption);
        EXPECT_EQ(m.Tone().Position(), c.tonePosition);
        EXPECT_EQ(m.ToneLabel(), c.toneLabel);
        EXPECT_EQ(m.Duration().Position(), c.durationPosition);
        EXPECT_EQ(m.DurationLabel(), c.durationLabel);
        EXPECT_FALSE(m.SoundTestEnabled());
        EXPECT_FALSE(m.ApplyEnabled());
        // A window setting its bars to the positions shown reports no change.
        m.MoveTone(c.tonePosition);
        m.MoveDuration(c.durationPosition);
        EXPECT_FALSE(m.ApplyEnabled());

        // Changing only the option sends the tone and duration back as they were read.
        m.ChooseOption(3);
        ASSERT_TRUE(m.Ok().has_value());
        ASSERT_EQ(Sent().size(), 1u);
        // Byte 23 alone may differ. For the stored tone 9000 this means that 9000 goes out again,
        // not the 5000 the thumb stands at.
        EXPECT_EQ(Sent()[0], AsReadWith(WriteFeedbackSoundCommand, {{23, 3}}));
    }
}

TEST_F(FeedbackSoundTest, AnUnshownSoundIsSentBackAsReadWhenOnlyABarChanges) {
    FeedbackSoundModel& m = Load([](ControllerConfig& c) { c.FeedbackSound = 7; });
    m.MoveDuration(31);
    // A sound without an option still needs a summary line, so it is named by its number.
    EXPECT_EQ(m.Apply(), "Invalid#7");
    ASSERT_EQ(Sent().size(), 1u);
    // Byte 23 is not among the changes, so it has to go out as the 7 that was read.
    EXPECT_EQ(Sent()[0], AsReadWith(WriteFeedbackSoundCommand, {{26, 31}}));
}

}  // namespace
