/*
 * Runs the feedback sound, virtual button and sleep time windows through the same checks, so that
 * what they share behaves alike: opening in place of the main window, OK, Cancel, Apply and a
 * failed write. Windows supplies a table with the button that opens each window, a change to make
 * on it, and the report and summary line that must follow. The tests walk this table and use Open,
 * Sent and AsReadWith from the fixture. A window has to be closed before the next one of its kind
 * is opened, since Open returns the first visible match.
 */
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "DialogWindowFixture.h"
#include "controller/settings/SummaryTexts.h"
#include "ctlpanel/dialogs/frmFeedbackSound.h"
#include "ctlpanel/dialogs/frmSleepTime.h"
#include "ctlpanel/dialogs/frmVirtualButton.h"

using namespace dialog_windows_test;
using controller::link::ControllerConfig;
using ctlpanel::dialogs::SettingsWindow;

namespace {

// One settings window as the main window opens it, and one change on it.
struct WindowCase {
    // The window's object name, which OpenWindow compares and PointerWhileBuilt uses to pick out
    // the window being built.
    const char* name;
    std::function<QPushButton*(ctlpanel::shell::frmMain&)> button;
    // Must leave the window different from what is applied, or Apply stays disabled and the tests
    // stop there.
    std::function<void(SettingsWindow&)> change;
    // Expected in byte 1 of the report; the bytes in changed are set on top of the configuration
    // as read.
    std::uint8_t command;
    ByteChanges changed;
    std::function<QLabel*(ctlpanel::shell::frmMain&)> summary;
    std::string summaryText;
};

std::vector<WindowCase> Windows() {
    using Main = ctlpanel::shell::frmMain;
    // The controls are looked up by object name because the table sees just the shared base class,
    // SettingsWindow.
    return {
        {"frmFeedbackSound",
         [](Main& m) { return m.cmdFeedbackSound; },
         [](SettingsWindow& w) {
             QTest::mouseClick(w.findChild<QRadioButton*>("optFeedbackSound_4"), Qt::LeftButton);
         },
         4,
         {{23, 4}},
         [](Main& m) { return m.lblFeedbackSound; },
         "Both Touch Down & Lift Off"},
        {"frmVirtualButton",
         [](Main& m) { return m.cmdVirtualButton; },
         [](SettingsWindow& w) {
             QTest::mouseClick(w.findChild<QRadioButton*>("optVirtualButton_1"), Qt::LeftButton);
         },
         3,
         {{16, 1}},
         [](Main& m) { return m.lblVirtualButton; },
         "Stream Mode, RBF Enable"},
        {"frmSleepTime",
         [](Main& m) { return m.cmdSleepTime; },
         [](SettingsWindow& w) {
             // One page is 6 steps, so the bar goes from the factory's 6 to 12, which the summary
             // gives as 2 minutes.
             w.findChild<QScrollBar*>("hscSleepTime")->triggerAction(QScrollBar::SliderPageStepAdd);
         },
         2,
         {{15, 12}},
         [](Main& m) { return m.lblSleepTime; },
         "Power Down When Idle  2 Min. "},
    };
}

class SettingsWindowTest : public DialogWindowTest {
protected:
    // Open matches on the base class, which any of the three windows would satisfy, so the name
    // check is what proves that the button opened its own window. It returns null when nothing
    // opened; a fatal assertion cannot be used in a function that returns a value, so the callers
    // assert instead.
    SettingsWindow* OpenWindow(const WindowCase& c) {
        SettingsWindow* window = Open<SettingsWindow>(c.button(*main));
        if (window != nullptr) {
            EXPECT_EQ(window->objectName(), c.name);
        }
        return window;
    }
};

TEST_F(SettingsWindowTest, EachButtonShowsItsWindowInsteadOfTheMainWindowWithTheMainHeader) {
    StartWith();
    for (const WindowCase& c : Windows()) {
        SCOPED_TRACE(c.name);
        // The window deletes itself on closing. QPointer turns null when that happens, so Closed
        // can still be asked afterwards, where a plain pointer would dangle.
        QPointer<SettingsWindow> window = OpenWindow(c);
        ASSERT_FALSE(window.isNull());
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(window->windowTitle(), "Tactilis Console");
        EXPECT_EQ(window->Header.lblSystem->text(), main->Header.lblSystem->text());
        EXPECT_EQ(window->Header.lblOemTitle->text(), "Ulvin Systems");
        EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_FALSE(window->cmdApply->isEnabled());
        EXPECT_EQ(window->cmdCandel->text(), "&Cancel");
        EXPECT_EQ(window->cmdOK->text(), "&OK");
        EXPECT_EQ(window->cmdApply->text(), "&Apply");
        EXPECT_TRUE(window->cmdOK->isDefault());
        // The bottom row: Cancel, OK, Apply from left to right.
        EXPECT_LT(window->cmdCandel->x(), window->cmdOK->x());
        EXPECT_LT(window->cmdOK->x(), window->cmdApply->x());
        // Qt passes a parent's palette on to its children, so a colour set on the frame could
        // reach every control inside it. Both sides are checked: the frame has the colour and its
        // contents do not.
        for (QGroupBox* frame : window->findChildren<QGroupBox*>()) {
            EXPECT_EQ(TextColour(frame), Magenta) << frame->objectName().toStdString();
            // The caption alone: labels, bars and lists inside keep plain colours.
            for (QWidget* control : frame->findChildren<QWidget*>()) {
                for (QPalette::ColorRole role :
                     {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
                    EXPECT_NE(control->palette().color(role), Magenta)
                        << control->metaObject()->className() << " "
                        << control->objectName().toStdString() << " role " << role;
                }
            }
        }
        // Closing here also clears the way for the next case, which expects the main window to be
        // back.
        window->cmdCandel->click();
        QApplication::processEvents();
        EXPECT_TRUE(Closed(window));
        EXPECT_TRUE(main->isVisible());
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(boxes.empty());
}

// Notes, for each control a window being built gets, whether the main window
// shows the hourglass at that moment.
class PointerWhileBuilt : public QObject {
public:
    // A filter on the application sees the events of all objects, which is needed because the
    // window does not exist yet when watching starts. The main window is held by reference and
    // must outlive this object.
    PointerWhileBuilt(const QWidget& main, const char* window) : main_(main), window_(window) {
        qApp->installEventFilter(this);
    }
    ~PointerWhileBuilt() override { qApp->removeEventFilter(this); }

    int controls = 0, underHourglass = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends ChildAdded to the parent as soon as a child is attached, so this runs in the
        // middle of the window's construction. It matches only if the window has its object name
        // before its controls are made, and it counts direct children, not controls nested in a
        // frame.
        if (event->type() == QEvent::ChildAdded && watched->objectName() == window_) {
            ++controls;
            // The comparison adds 1 or 0, so the two counts end up equal only if the hourglass was
            // shown for each control counted.
            underHourglass += main_.cursor().shape() == Qt::WaitCursor;
        }
        // Lets the event go on to its receiver; the filter just watches.
        return false;
    }

private:
    const QWidget& main_;
    QString window_;
};

TEST_F(SettingsWindowTest, TheMainWindowShowsTheHourglassWhileAWindowLoads) {
    StartWith();
    for (const WindowCase& c : Windows()) {
        SCOPED_TRACE(c.name);
        QPointer<SettingsWindow> window;
        {
            PointerWhileBuilt seen(*main, c.name);
            window = OpenWindow(c);
            // Without this, a filter that matched nothing would pass the next check with 0 equal
            // to 0.
            ASSERT_GT(seen.controls, 0);
            EXPECT_EQ(seen.underHourglass, seen.controls);
        }
        ASSERT_FALSE(window.isNull());
        EXPECT_EQ(main->cursor().shape(), Qt::ArrowCursor) << "the pointer is normal again";
        window->cmdCandel->click();
        QApplication::processEvents();
    }
}

TEST_F(SettingsWindowTest, OkWithApplyDisabledSendsNothingAndReturnsToTheMainWindow) {
    StartWith();
    for (const WindowCase& c : Windows()) {
        SCOPED_TRACE(c.name);
        QPointer<SettingsWindow> window = OpenWindow(c);
        ASSERT_FALSE(window.isNull());
        // Return is sent to the window, not to a button, so it reaches OK only through its being
        // the default.
        QTest::keyClick(window, Qt::Key_Return);  // the default button
        QApplication::processEvents();
        EXPECT_TRUE(Closed(window));
        EXPECT_TRUE(main->isVisible());
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SettingsWindowTest, CancelAndEscDropTheChange) {
    StartWith();
    for (const WindowCase& c : Windows()) {
        for (bool esc : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (esc ? " Esc" : " Cancel"));
            QPointer<SettingsWindow> window = OpenWindow(c);
            ASSERT_FALSE(window.isNull());
            // The controller is started once for all six rounds, so Apply becoming enabled here
            // again also shows that the round before left nothing behind.
            c.change(*window);
            ASSERT_TRUE(window->cmdApply->isEnabled());
            if (esc) {
                QTest::keyClick(window, Qt::Key_Escape);
            } else {
                QTest::mouseClick(window->cmdCandel, Qt::LeftButton);
            }
            QApplication::processEvents();
            EXPECT_TRUE(Closed(window));
            EXPECT_TRUE(main->isVisible());
        }
    }
    EXPECT_TRUE(Sent().empty());
    // The program's copy must still match the last report read, since a dropped change could
    // otherwise slip into a later write.
    EXPECT_EQ(panel->Link.Config, controller::link::DecodeConfig(panel->Link.ConfigReport));
}

TEST_F(SettingsWindowTest, ApplySendsOneReportAndSetsTheSummaryLine) {
    for (const WindowCase& c : Windows()) {
        SCOPED_TRACE(c.name);
        for (bool byOk : {false, true}) {
            // An applied change is stored, so a second pass on the same controller would find
            // option 4 already chosen and Apply disabled. Each pass therefore gets a new panel and
            // a controller with factory bytes.
            main.reset();
            panel.reset();
            bus.Unplug("1-1", 0);
            StartWith();
            QPointer<SettingsWindow> window = OpenWindow(c);
            ASSERT_FALSE(window.isNull());
            c.change(*window);
            ASSERT_TRUE(window->cmdApply->isEnabled());
            // OK with a change pending does what Apply does and then closes the window, so both
            // ways must give the same single report.
            QTest::mouseClick(byOk ? window->cmdOK : window->cmdApply, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(Sent().size(), 1u) << (byOk ? "OK" : "Apply");
            EXPECT_EQ(Sent()[0], AsReadWith(c.command, c.changed));
            EXPECT_EQ(c.summary(*main)->text().toStdString(), c.summaryText);
            if (byOk) {
                EXPECT_TRUE(Closed(window));
                EXPECT_TRUE(main->isVisible());
            } else {
                EXPECT_FALSE(window->cmdApply->isEnabled());
                EXPECT_TRUE(window->isVisible());
                window->cmdOK->click();  // nothing left to apply
                QApplication::processEvents();
                EXPECT_EQ(Sent().size(), 1u);
                EXPECT_TRUE(main->isVisible());
            }
            // Checked again now that the window is closed, as its closing must not put the old
            // line back.
            EXPECT_EQ(c.summary(*main)->text().toStdString(), c.summaryText);
        }
    }
    EXPECT_TRUE(boxes.empty());
}

// A write that cannot reach the controller is no success: the user is told,
// the main window's line and the program's copy stay as the controller has
// them, and OK still closes the window without telling it twice. The controller having gone, the
// device dialog then comes up in place of the main window.
TEST_F(SettingsWindowTest, AFailedWriteIsReportedAndTheMainWindowKeepsItsLine) {
    StartWith();
    // A copy taken before any write. It stays valid for all cases because the controllers plugged
    // in later have the same factory settings.
    const ControllerConfig read = panel->Link.Config;
    for (const WindowCase& c : Windows()) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const QString shown = c.summary(*main)->text();
        QPointer<SettingsWindow> window = OpenWindow(c);
        ASSERT_FALSE(window.isNull());
        c.change(*window);
        // Pulled out after the change is made and before Apply, so the window opens normally and
        // the write is the first thing to fail.
        bus.Unplug("1-1", 0);
        window->cmdApply->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Title, "Tactilis Console");
        EXPECT_EQ(boxes[0].Text, "Fail to Write To USB Device! ( Error: 13h )");
        EXPECT_EQ(boxes[0].Style, 16 + 4096);
        EXPECT_TRUE(window->cmdApply->isEnabled());  // the change is still to be made
        EXPECT_EQ(c.summary(*main)->text(), shown);
        EXPECT_EQ(panel->Link.Config, read);

        window->cmdOK->click();
        QApplication::processEvents();
        // OK tried once more and failed as Apply did: the user was told once.
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(Closed(window));
        EXPECT_FALSE(main->isVisible());
        EXPECT_TRUE(Dialog().isVisible());
        // The lost controller's handle must be given up as well, so that nothing later writes
        // through it.
        EXPECT_EQ(panel->Link.Connection.ControllerHandle, platform::hid::InvalidHidHandle);
        EXPECT_EQ(Dialog().lstDevices->count(), 0);
        EXPECT_EQ(c.summary(*main)->text(), shown);
        EXPECT_EQ(panel->Link.Config, read);

        // Plugged back in, chosen again: the main window returns.
        bus.Plug(Controller("1-1"));
        QApplication::processEvents();
        ASSERT_EQ(Dialog().lstDevices->count(), 1);
        // Choosing the controller in the device dialog brings the main window back, which the next
        // case needs for its button.
        ValidateLine(0);
        ASSERT_TRUE(main->isVisible());
    }
    EXPECT_TRUE(Sent().empty());
}

// The bars carry the steps of their settings.
TEST_F(SettingsWindowTest, BarsStepByTheirSmallAndLargeChanges) {
    struct Case {
        const char* bar;
        std::size_t at;
        std::uint8_t stored;
        int largeUp, smallUp, largeDown;
    };
    const std::vector<Case> cases = {
        {"hscTone", 24, 200, 300, 201, 200},
        {"hscDuration", 26, 10, 15, 11, 10},
        {"hscSleepTime", 15, 15, 21, 16, 9},
    };
    // The high bytes 25 and 27 are cleared so that the tone is exactly 200 and the duration
    // exactly 10, the lower ends of their bars. The sleep time of 15 has room on both sides.
    StartWith({{24, 200}, {25, 0}, {26, 10}, {27, 0}, {15, 15}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        const bool sleep = std::string(c.bar) == "hscSleepTime";
        SettingsWindow* window =
            Open<SettingsWindow>(sleep ? main->cmdSleepTime : main->cmdFeedbackSound);
        ASSERT_NE(window, nullptr);
        auto* bar = window->findChild<QScrollBar*>(c.bar);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->value(), c.stored);
        // A page is 100 for the tone, 5 for the duration and 6 for the sleep time. Going down, 200
        // - 100 and 10 - 5 would pass the lower end, so those bars stay put, while the sleep time
        // goes from 15 to 9.
        bar->triggerAction(QScrollBar::SliderPageStepAdd);
        EXPECT_EQ(bar->value(), c.largeUp);
        // Back to the stored value before each step, so that every result is measured from the
        // same start.
        bar->setValue(c.stored);
        bar->triggerAction(QScrollBar::SliderSingleStepAdd);
        EXPECT_EQ(bar->value(), c.smallUp);
        bar->setValue(c.stored);
        bar->triggerAction(QScrollBar::SliderPageStepSub);
        EXPECT_EQ(bar->value(), c.largeDown);
        // Cancel drops the moves, so the duration case opens the same kind of window with its
        // stored values.
        window->cmdCandel->click();
        QApplication::processEvents();
    }
}

}  // namespace
