/*
 * Drives the virtual button dialog with simulated clicks and keys, starting from preset controller
 * bytes 16 to 21. Choices made in the dialog go into the panel's pending VirtualButton values, and
 * Apply is enabled when these differ from what the controller stored. Apply or OK then sends one
 * report in which only the changed bytes differ from those read. The tests therefore look at three
 * places in turn: the controls, the pending values and the sent reports. They also cover stored
 * values that no control can show.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTest>

#include "DialogWindowFixture.h"
#include "ctlpanel/dialogs/frmVirtualButton.h"

using namespace dialog_windows_test;
using ctlpanel::dialogs::frmVirtualButton;

namespace {

// Drag drop, function on, automatic, on after 1.5 s, off after 2 s, beep on.
const ByteChanges DragDropAutomatic = {{16, 4}, {17, 1}, {18, 1}, {19, 2}, {20, 3}, {21, 1}};

class VirtualButtonWindowTest : public DialogWindowTest {
protected:
    frmVirtualButton* OpenWith(const ByteChanges& changes) {
        StartWith(changes);
        return Open<frmVirtualButton>(main->cmdVirtualButton);
    }

    // The controls that must change state together, labels included. ExpectTiming walks this list,
    // so a timing control added to the dialog has to be added here to be covered.
    static std::vector<QWidget*> Timing(frmVirtualButton& w) {
        return {w.lblRBAutoSTime, w.cboRBAutoSTime,    w.lblRBAutoSTimeSec, w.lblRBAutoETime,
                w.cboRBAutoETime, w.lblRBAutoETimeSec, w.lblRBAutoBeep,     w.cboRBAutoBeep};
    }
    // Enabled or greyed out together, in the desktop's own colours.
    static void ExpectTiming(frmVirtualButton& w, bool enabled) {
        const QPalette plain = QApplication::palette();
        for (QWidget* control : Timing(w)) {
            EXPECT_EQ(control->isEnabled(), enabled) << control->objectName().toStdString();
            // Both colour groups are compared with the application's palette, so a control that is
            // greyed by a colour of its own, rather than by being disabled, fails here.
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled}) {
                EXPECT_EQ(control->palette().color(group, QPalette::WindowText),
                          plain.color(group, QPalette::WindowText))
                    << control->objectName().toStdString() << " group " << group;
            }
        }
    }
    static void ExpectShownTimes(frmVirtualButton& w, const char* on, const char* off,
                                 const char* beep) {
        EXPECT_EQ(w.cboRBAutoSTime->currentText().toStdString(), on);
        EXPECT_EQ(w.cboRBAutoETime->currentText().toStdString(), off);
        EXPECT_EQ(w.cboRBAutoBeep->currentText().toStdString(), beep);
    }
    static void Click(QRadioButton* option) { QTest::mouseClick(option, Qt::LeftButton); }
};

TEST_F(VirtualButtonWindowTest, StoredAutomaticDragDropShowsItsTiming) {
    frmVirtualButton* w = OpenWith(DragDropAutomatic);
    ASSERT_NE(w, nullptr);
    // The mode options are numbered from 1, like the stored mode byte, so entry 0 is only a filler
    // that the loop never reads.
    const char* modes[] = {nullptr, " Stream Mode", " Lift Off Mode", " Touch Down Mode",
                           " Drag Drop Mode"};
    for (int i = 1; i <= 4; ++i) {
        QRadioButton* option = w->optVirtualButton[static_cast<std::size_t>(i)];
        EXPECT_EQ(option->text().toStdString(), modes[i]);
        EXPECT_EQ(option->isChecked(), i == 4);
        EXPECT_EQ(TextColour(option), i == 4 ? Black : Teal);
    }
    EXPECT_EQ(w->optRBFunction[0]->text(), "Disable ( Off )");
    EXPECT_EQ(w->optRBFunction[1]->text(), "Enable  ( On )");
    EXPECT_TRUE(w->optRBFunction[1]->isChecked());
    EXPECT_EQ(TextColour(w->optRBFunction[1]), Black);
    EXPECT_EQ(TextColour(w->optRBFunction[0]), Teal);
    EXPECT_EQ(w->cboRBAutoMode->currentText(), " Automatic Mode");
    EXPECT_TRUE(w->cboRBAutoMode->isEnabled());
    ExpectTiming(*w, true);
    ExpectShownTimes(*w, "1.5", "2", "On");
    // The lists run from 0.5 to 5 seconds in steps of 0.5, and the stored index counts from 0:
    // index 2 is (2 + 1) x 0.5 = 1.5 and index 3 is 2.
    ASSERT_EQ(w->cboRBAutoSTime->count(), 10);
    ASSERT_EQ(w->cboRBAutoETime->count(), 10);
    EXPECT_EQ(w->cboRBAutoSTime->itemText(0), "0.5");
    EXPECT_EQ(w->cboRBAutoSTime->itemText(9), "5");
    EXPECT_EQ(w->cboRBAutoBeep->count(), 2);
    EXPECT_EQ(w->cboRBAutoMode->count(), 1);
    EXPECT_FALSE(w->cmdApply->isEnabled());
}

TEST_F(VirtualButtonWindowTest, TheTimesAreWrittenWithTheUsersDecimalSeparator) {
    // A default-constructed QLocale takes the current default, which is put back right after the
    // window opens and before any assertion can leave the test. The German texts must therefore
    // already be made during opening.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    frmVirtualButton* w = OpenWith(DragDropAutomatic);
    QLocale::setDefault(before);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cboRBAutoSTime->itemText(0), "0,5");
    EXPECT_EQ(w->cboRBAutoETime->itemText(8), "4,5");
    EXPECT_EQ(w->cboRBAutoSTime->itemText(9), "5");
    EXPECT_EQ(w->cboRBAutoSTime->currentText(), "1,5");
}

TEST_F(VirtualButtonWindowTest, StreamModeGreysTheAutomaticControlsAndKeepsTheirValues) {
    frmVirtualButton* w = OpenWith(DragDropAutomatic);
    ASSERT_NE(w, nullptr);
    Click(w->optVirtualButton[1]);
    EXPECT_FALSE(w->cboRBAutoMode->isEnabled());
    ExpectTiming(*w, false);
    // Greying must not clear the choices: they are still shown here, and the report below changes
    // byte 16 alone.
    ExpectShownTimes(*w, "1.5", "2", "On");
    EXPECT_EQ(TextColour(w->optVirtualButton[1]), Black);
    EXPECT_EQ(TextColour(w->optVirtualButton[4]), Teal);
    EXPECT_TRUE(w->optRBFunction[0]->isEnabled());
    ASSERT_TRUE(w->cmdApply->isEnabled());
    QTest::mouseClick(w->cmdApply, Qt::LeftButton);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], AsReadWith(3, {{16, 1}}));  // the automatic bytes as stored
    EXPECT_EQ(main->lblVirtualButton->text(), "Stream Mode, RBF Enable");
}

TEST_F(VirtualButtonWindowTest, TurningTheFunctionOffAndOnInDragDrop) {
    frmVirtualButton* w = OpenWith(DragDropAutomatic);
    ASSERT_NE(w, nullptr);
    Click(w->optRBFunction[0]);
    EXPECT_FALSE(w->cboRBAutoMode->isEnabled());
    ExpectTiming(*w, false);
    // Switching the function off also clears the pending automatic mode, and switching it on in
    // drag drop sets it again. The pending values then equal the stored ones, so Apply goes back
    // to disabled.
    EXPECT_EQ(panel->VirtualButton.AutoMode, 0);
    EXPECT_TRUE(w->cmdApply->isEnabled());
    Click(w->optRBFunction[1]);
    EXPECT_TRUE(w->cboRBAutoMode->isEnabled());
    ExpectTiming(*w, true);
    EXPECT_EQ(panel->VirtualButton.AutoMode, 1);
    EXPECT_FALSE(w->cmdApply->isEnabled());
}

TEST_F(VirtualButtonWindowTest, InLiftOffModeOnlyTheFunctionCanChange) {
    frmVirtualButton* w = OpenWith({{16, 2}, {17, 0}, {18, 1}, {19, 2}, {20, 3}, {21, 1}});
    ASSERT_NE(w, nullptr);
    ExpectTiming(*w, false);
    // The list is disabled in this mode, so the key must neither move it from 1.5 nor enable
    // Apply.
    QTest::keyClick(w->cboRBAutoSTime, Qt::Key_Down);
    EXPECT_EQ(w->cboRBAutoSTime->currentText(), "1.5");
    EXPECT_FALSE(w->cmdApply->isEnabled());
    Click(w->optRBFunction[1]);
    EXPECT_TRUE(w->cmdApply->isEnabled());
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(Sent().size(), 1u);
    // Only the function byte differs. The automatic byte stays 1 although the timing controls are
    // greyed in this mode.
    EXPECT_EQ(Sent()[0], AsReadWith(3, {{17, 1}}));
    EXPECT_EQ(main->lblVirtualButton->text(), "Lift Off Mode, RBF Enable");
}

TEST_F(VirtualButtonWindowTest, AListChoiceCountsAndTypedTextDoesNot) {
    frmVirtualButton* w = OpenWith(DragDropAutomatic);
    ASSERT_NE(w, nullptr);
    // Typed text that names an item, then the field is left.
    QLineEdit* field = w->cboRBAutoSTime->lineEdit();
    ASSERT_NE(field, nullptr);
    field->selectAll();
    QTest::keyClicks(field, "4");
    // Typing alone does not leave the field, so the signal for it is emitted by hand. The typed 4
    // matches the item at index 7, but the pending index must stay at the stored 2.
    emit field->editingFinished();
    QTest::keyClicks(w->cboRBAutoBeep->lineEdit(), "x");
    emit w->cboRBAutoBeep->lineEdit()->editingFinished();
    EXPECT_EQ(panel->VirtualButton.ToggleOnIndex, 2);
    EXPECT_EQ(panel->VirtualButton.Beep, 1);
    EXPECT_EQ(w->cboRBAutoSTime->count(), 10);  // nothing added to the list
    EXPECT_FALSE(w->cmdApply->isEnabled());

    // The keyboard's next item is a choice.
    QTest::keyClick(w->cboRBAutoETime, Qt::Key_Down);
    // One step down from the stored index 3 is index 4, which shows (4 + 1) x 0.5 = 2.5 and is the
    // value sent in byte 20.
    EXPECT_EQ(w->cboRBAutoETime->currentText(), "2.5");
    EXPECT_EQ(panel->VirtualButton.ToggleOffIndex, 4);
    EXPECT_TRUE(w->cmdApply->isEnabled());
    QTest::mouseClick(w->cmdApply, Qt::LeftButton);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], AsReadWith(3, {{20, 4}}));
    EXPECT_EQ(main->lblVirtualButton->text(), "Drag Drop Mode, RBF Enable ( Automatic Mode )");
}

TEST_F(VirtualButtonWindowTest, ReturnInATypedFieldIsOkAndSendsNothing) {
    // The window may be deleted once it closes, and a QPointer turns null then, where a plain
    // pointer would dangle.
    QPointer<frmVirtualButton> w = OpenWith(DragDropAutomatic);
    ASSERT_FALSE(w.isNull());
    QLineEdit* field = w->cboRBAutoETime->lineEdit();
    field->selectAll();
    QTest::keyClicks(field, "5");
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(Closed(w));
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(Sent().empty());
    // The typed 5 names the item at index 9, yet the pending index is still the stored 3, so OK
    // finds nothing to send.
    EXPECT_EQ(panel->VirtualButton.ToggleOffIndex, 3);
}

TEST_F(VirtualButtonWindowTest, StoredManualDragDropTurnsAutomaticOnlyWhenApplied) {
    frmVirtualButton* w = OpenWith({{16, 4}, {17, 1}, {18, 0}, {19, 2}, {20, 3}, {21, 1}});
    ASSERT_NE(w, nullptr);
    // Loading already sets the pending automatic mode to 1 over a stored 0, but this alone does
    // not enable Apply. The difference counts only after the user has chosen something.
    EXPECT_EQ(panel->VirtualButton.AutoMode, 1);
    ExpectTiming(*w, true);
    EXPECT_FALSE(w->cmdApply->isEnabled());
    // Going to another mode and back leaves the mode byte as stored, so the report differs in byte
    // 18 alone.
    Click(w->optVirtualButton[3]);
    Click(w->optVirtualButton[4]);
    EXPECT_TRUE(w->cmdApply->isEnabled());
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], AsReadWith(3, {{18, 1}}));
}

TEST_F(VirtualButtonWindowTest, EachOpeningReloadsThePendingValues) {
    frmVirtualButton* w = OpenWith(DragDropAutomatic);
    ASSERT_NE(w, nullptr);
    Click(w->optVirtualButton[2]);
    EXPECT_EQ(panel->VirtualButton.Mode, 2);
    QTest::mouseClick(w->cmdCandel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(panel->VirtualButton.Mode, 2);  // kept for the run, not applied
    // Opening the dialog again replaces the abandoned pending mode 2 with the stored 4, so a
    // cancelled choice cannot slip into a later Apply.
    w = Open<frmVirtualButton>(main->cmdVirtualButton);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(panel->VirtualButton.Mode, 4);
    EXPECT_TRUE(w->optVirtualButton[4]->isChecked());
    EXPECT_FALSE(w->cmdApply->isEnabled());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(VirtualButtonWindowTest, StoredValuesNoControlShowsAreKeptWhenUntouched) {
    // Mode 9, a toggle-on index of 12 and a beep of 3.
    frmVirtualButton* w = OpenWith({{16, 9}, {17, 1}, {18, 1}, {19, 12}, {20, 3}, {21, 3}});
    ASSERT_NE(w, nullptr);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(w->optVirtualButton[static_cast<std::size_t>(i)]->isChecked()) << i;
    }
    // Index 12 lies past the ten items, so none is selected, but the text still follows the same
    // rule: (12 + 1) x 0.5 = 6.5.
    EXPECT_EQ(w->cboRBAutoSTime->currentIndex(), -1);
    EXPECT_EQ(w->cboRBAutoSTime->currentText(), "6.5");
    EXPECT_EQ(w->cboRBAutoBeep->currentIndex(), -1);
    Click(w->optRBFunction[0]);
    QTest::mouseClick(w->cmdApply, Qt::LeftButton);
    ASSERT_EQ(Sent().size(), 1u);
    // Mode 9, index 12 and beep 3 must go back unchanged. Filling the report from what the
    // controls show would lose them, as no option or item stands for these values.
    EXPECT_EQ(Sent()[0], AsReadWith(3, {{17, 0}}));
}

}  // namespace
