/*
 * Drives the feedback sound window through real clicks, keys and bar moves, and compares what it
 * shows and sends with the bytes stored in a simulated controller. A test changes factory bytes,
 * opens the window from the main window's button, and reads the reports back through Sent. Byte 23
 * holds the option, 24 and 25 the tone, 26 and 27 the duration, low byte first. Apply and OK send
 * the whole configuration under command 4, whereas the sound test sends a short report under
 * command 130 and stores nothing in the window's applied values.
 */
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "DialogWindowFixture.h"
#include "ctlpanel/dialogs/frmFeedbackSound.h"

using namespace dialog_windows_test;
using ctlpanel::dialogs::frmFeedbackSound;

namespace {

class FeedbackSoundWindowTest : public DialogWindowTest {
protected:
    // Starts the panel on a controller with these bytes changed before opening the window, because
    // the window shows what was read at the start. The result is null when no window came up, so
    // callers check it before use.
    frmFeedbackSound* OpenWith(const ByteChanges& changes) {
        StartWith(changes);
        return Open<frmFeedbackSound>(main->cmdFeedbackSound);
    }

    // The index is the option's stored value, 1 to 4.
    QRadioButton* Option(frmFeedbackSound& w, int i) {
        return w.optFeedbackSound[static_cast<std::size_t>(i)];
    }
};

TEST_F(FeedbackSoundWindowTest, LoadShowsTheStoredValues) {
    struct Case {
        const char* name;
        ByteChanges stored;
        int chosen;  // 0: none
        int tonePosition, durationPosition;
        const char* tone;
        const char* duration;
        bool soundTest;
    };
    // Tone bytes 0x88, 0x13 make 0x1388 = 5000, the top of the bar; 0x28, 0x23 make 9000, which
    // leaves the bar at 5000 while the label still says 9000. In the same way a duration of 0
    // leaves its bar at the lower end, 10. The sound test is enabled for stored option 1 alone.
    const std::vector<Case> cases = {
        {"factory", {}, 2, 1000, 30, "1000", "30", false},
        {"silence at the bars' ends",
         {{23, 1}, {24, 200}, {25, 0}, {26, 10}, {27, 0}},
         1,
         200,
         10,
         "200",
         "10",
         true},
        {"both", {{23, 4}, {24, 0x88}, {25, 0x13}, {26, 50}}, 4, 5000, 50, "5000", "50", false},
        // Values no control can show: the labels say what is stored.
        {"sound 7, tone 9000, duration 0",
         {{23, 7}, {24, 0x28}, {25, 0x23}, {26, 0}},
         0,
         5000,
         10,
         "9000",
         "0",
         false},
        {"sound 0", {{23, 0}}, 0, 1000, 30, "1000", "30", false},
    };
    // Options count from 1, so entry 0 is a filler. The doubled ampersand is how Qt writes a plain
    // one in a button's text; a single one would mark a shortcut key.
    const char* captions[] = {nullptr, " Silence ( No Sound )", " Touch Down Only",
                              " Lift Off Only", " Both Touch Down && Lift Off"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a panel that reads its own bytes, so the previous windows and controller
        // go first; the new controller is plugged in under the same name, 1-1.
        main.reset();
        panel.reset();
        bus.Unplug("1-1", 0);
        frmFeedbackSound* w = OpenWith(c.stored);
        ASSERT_NE(w, nullptr);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(Option(*w, i)->text().toStdString(), captions[i]);
            EXPECT_EQ(Option(*w, i)->isChecked(), i == c.chosen) << i;
            EXPECT_EQ(TextColour(Option(*w, i)), i == c.chosen ? Black : Teal) << i;
        }
        EXPECT_EQ(w->hscTone->value(), c.tonePosition);
        EXPECT_EQ(w->hscDuration->value(), c.durationPosition);
        EXPECT_EQ(w->lblTone->text().toStdString(), c.tone);
        EXPECT_EQ(w->lblDuration->text().toStdString(), c.duration);
        EXPECT_EQ(w->cmdSoundTest->isEnabled(), c.soundTest);
        EXPECT_FALSE(w->cmdApply->isEnabled());
        // With nothing changed OK just closes the window. That includes the cases whose bars
        // cannot show the stored value: opening and closing must not write the bar's limit back.
        w->cmdOK->click();
        QApplication::processEvents();
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(FeedbackSoundWindowTest, OptionClicksMoveTheBlackTextAndApply) {
    frmFeedbackSound* w = OpenWith({});
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(Option(*w, 3), Qt::LeftButton);
    EXPECT_TRUE(Option(*w, 3)->isChecked());
    EXPECT_EQ(TextColour(Option(*w, 3)), Black);
    EXPECT_EQ(TextColour(Option(*w, 2)), Teal);
    EXPECT_TRUE(w->cmdApply->isEnabled());
    // Going back to the applied option disables Apply again: the button reflects a difference from
    // the applied values, not the fact that something was clicked.
    QTest::mouseClick(Option(*w, 2), Qt::LeftButton);
    EXPECT_EQ(TextColour(Option(*w, 2)), Black);
    EXPECT_EQ(TextColour(Option(*w, 3)), Teal);
    EXPECT_FALSE(w->cmdApply->isEnabled());
    QTest::mouseClick(Option(*w, 2), Qt::LeftButton);  // the chosen one again
    EXPECT_FALSE(w->cmdApply->isEnabled());
}

TEST_F(FeedbackSoundWindowTest, TheLabelsFollowEveryMoveOfTheBars) {
    frmFeedbackSound* w = OpenWith({});
    ASSERT_NE(w, nullptr);
    // Holds the slider as a drag does, so the label is checked before the release and not just
    // after it.
    w->hscTone->setSliderDown(true);
    w->hscTone->setValue(1234);
    EXPECT_EQ(w->lblTone->text(), "1234");
    EXPECT_TRUE(w->cmdApply->isEnabled());
    w->hscTone->setValue(1000);
    w->hscTone->setSliderDown(false);
    EXPECT_EQ(w->lblTone->text(), "1000");
    EXPECT_FALSE(w->cmdApply->isEnabled());
    QTest::keyClick(w->hscDuration, Qt::Key_Right);
    EXPECT_EQ(w->lblDuration->text(), "31");
    EXPECT_TRUE(w->cmdApply->isEnabled());
}

TEST_F(FeedbackSoundWindowTest, EachPressAndReleaseOfAnyButtonPlaysTheBarsAsShown) {
    frmFeedbackSound* w =
        OpenWith({{23, 1}, {24, 200}, {25, 0}, {26, 10}, {27, 0}});  // silence applied
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->cmdSoundTest->isEnabled());
    // Tone 200 is at bytes 8 and 9 and duration 10 at bytes 10 and 11, low byte first.
    const Bytes stored = {0, 130, 0, 0, 0, 0, 0, 0, 200, 0, 10, 0};
    QTest::mousePress(w->cmdSoundTest, Qt::LeftButton);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], stored);
    QTest::mouseRelease(w->cmdSoundTest, Qt::LeftButton);
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1], stored);

    // Not applied: the sample plays the bars where they stand.
    w->hscTone->setValue(300);
    w->hscDuration->setValue(45);
    const Bytes moved = {0, 130, 0, 0, 0, 0, 0, 0, 0x2c, 0x01, 45, 0};
    // A push button gives no click for the right mouse button, so these reports have to come from
    // the press and the release themselves.
    QTest::mousePress(w->cmdSoundTest, Qt::RightButton);
    QTest::mouseRelease(w->cmdSoundTest, Qt::RightButton);
    ASSERT_EQ(Sent().size(), 4u);
    EXPECT_EQ(Sent()[2], moved);
    EXPECT_EQ(Sent()[3], moved);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FeedbackSoundWindowTest, TheSoundTestFollowsTheAppliedOptionOnly) {
    frmFeedbackSound* w = OpenWith({});  // touch down only
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->cmdSoundTest->isEnabled());
    QTest::mouseClick(Option(*w, 1), Qt::LeftButton);
    EXPECT_FALSE(w->cmdSoundTest->isEnabled());  // chosen, not applied
    QTest::mouseClick(w->cmdSoundTest, Qt::LeftButton);
    EXPECT_TRUE(Sent().empty());
    QTest::mouseClick(w->cmdApply, Qt::LeftButton);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], AsReadWith(4, {{23, 1}}));
    EXPECT_EQ(main->lblFeedbackSound->text(), "Silence ( No Sound )");
    EXPECT_TRUE(w->cmdSoundTest->isEnabled());
    QTest::mouseClick(w->cmdSoundTest, Qt::LeftButton);
    // One report from Apply and two from the click, one for its press and one for its release.
    EXPECT_EQ(Sent().size(), 3u);
    QTest::mouseClick(Option(*w, 3), Qt::LeftButton);
    QTest::mouseClick(w->cmdApply, Qt::LeftButton);
    EXPECT_FALSE(w->cmdSoundTest->isEnabled());
    EXPECT_EQ(Sent().size(), 4u);
}

TEST_F(FeedbackSoundWindowTest, ValuesNoControlShowsTravelBackUnlessTheUserMovesThem) {
    frmFeedbackSound* w = OpenWith({{23, 7}, {24, 0x28}, {25, 0x23}, {26, 0}, {27, 0}});
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(Option(*w, 2), Qt::LeftButton);
    QTest::mouseClick(w->cmdApply, Qt::LeftButton);
    ASSERT_EQ(Sent().size(), 1u);
    // Applying the option must not take the tone and duration from their bars, which stand at 5000
    // and 10.
    EXPECT_EQ(Sent()[0], AsReadWith(4, {{23, 2}}));  // tone 9000 and duration 0 as read
    w->hscTone->triggerAction(QScrollBar::SliderSingleStepSub);
    EXPECT_EQ(w->lblTone->text(), "4999");
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(Sent().size(), 2u);
    // The moved tone is 4999 = 0x1387, sent as 0x87, 0x13. The duration bar was not touched, so
    // its stored 0 still travels back. Byte 23 is listed again because the expected report starts
    // from the configuration first read.
    EXPECT_EQ(Sent()[1], AsReadWith(4, {{23, 2}, {24, 0x87}, {25, 0x13}}));
}

}  // namespace
