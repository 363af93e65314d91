// The main window and a controller that leaves the bus: the window never
// goes on naming a controller that is not there.
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "ControlPanelFixture.h"
#include "ctlpanel/shell/MainWindowRules.h"
#include "ctlpanel/touchtest/frmTest.h"

using namespace ctlpanel::shell;
using platform::hid::InvalidHidHandle;
using platform::sim::SimDevice;

namespace {

const std::string FirstLine = "Device #1 Touch Controller ( 16FD-5453-0100 )";
const std::string SecondLine = "Device #2 Touch Controller ( 16FD-5453-0100 )";

std::vector<std::string> Lines(const QListWidget& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.count(); ++i) {
        lines.push_back(list.item(i)->text().toStdString());
    }
    return lines;
}

// The line shown chosen; -1 for none.
int Chosen(const QListWidget& list) {
    const auto selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.first());
}

class ControllerGoneTest : public ControlPanelTest {
protected:
    // Two controllers and a keyboard; the first controller is in use.
    void StartOnTheFirst() {
        WriteRecord();
        bus.Plug(Controller("1-1"));
        bus.Plug(Controller("1-2"));
        bus.Plug(platform::sim::ForeignDevice("3-1"));
        ASSERT_TRUE(StartOn(0));
        ASSERT_EQ(main->lblUsingDevice->text().toStdString(), FirstLine);
    }

    bool Connected() const { return panel->Link.Connection.ControllerHandle != InvalidHidHandle; }
};

// A device change while the main window shows: only the loss of the
// controller in use takes the user back to choosing one, with the list as
// the bus has it; the device gone and back before anyone looked is lost all
// the same (its connection answers nothing again), and is found chosen.
TEST_F(ControllerGoneTest, WhileTheMainWindowShowsOnlyTheControllerInUseGoingBringsTheDialog) {
    const struct {
        const char* name;
        std::function<void(platform::sim::SimBus&)> change;
        bool dialog;
        std::vector<std::string> lines;  // listed when the dialog is up
        int chosen;
    } cases[] = {
        {"the keyboard pulled", [](auto& b) { b.Unplug("3-1", 0); }, false, {}, -1},
        {"the other controller pulled", [](auto& b) { b.Unplug("1-2", 0); }, false, {}, -1},
        {"a controller plugged in", [](auto& b) { b.Plug(Controller("1-3")); }, false, {}, -1},
        {"the controller in use pulled",
         [](auto& b) { b.Unplug("1-1", 0); },
         true,
         {SecondLine},
         -1},
        {"the controller in use out and back in",
         [](auto& b) {
             b.Unplug("1-1", 0);
             b.Plug(Controller("1-1"));
         },
         true,
         {SecondLine, FirstLine},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main.reset();
        panel.reset();
        for (const char* port : {"1-1", "1-2", "1-3", "3-1"}) {
            bus.Unplug(port, 0);
        }
        boxes.clear();
        StartOnTheFirst();
        c.change(bus);
        QApplication::processEvents();

        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(main->isVisible(), !c.dialog);
        EXPECT_EQ(Dialog().isVisible(), c.dialog);
        EXPECT_EQ(Connected(), !c.dialog);
        if (c.dialog) {
            EXPECT_EQ(bus.OpenHandleCount(), 0u);
            EXPECT_EQ(Lines(*Dialog().lstDevices), c.lines);
            EXPECT_EQ(Chosen(*Dialog().lstDevices), c.chosen);
            EXPECT_EQ(Dialog().cmdOK->isEnabled(), c.chosen >= 0);
        } else {
            EXPECT_EQ(main->lblUsingDevice->text().toStdString(), FirstLine);
        }
    }
}

// The user picks again, and the main window names the one now in use.
TEST_F(ControllerGoneTest, AfterTheDialogTheMainWindowNamesTheControllerChosen) {
    StartOnTheFirst();
    bus.Unplug("1-1", 0);
    QApplication::processEvents();
    ASSERT_TRUE(Dialog().isVisible());
    ValidateLine(0);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->lblUsingDevice->text().toStdString(), SecondLine);
    EXPECT_TRUE(Connected());
    EXPECT_TRUE(ControllerStillInUse(panel->Link));
    EXPECT_TRUE(boxes.empty());
}

// Another window is up when the controller goes: it is left to finish (the
// calibration and the drawing test end by themselves), and only when it
// closes does the device dialog come in place of the main window.
TEST_F(ControllerGoneTest, AWindowUpWhenTheControllerGoesClosesFirstAndTheDialogFollows) {
    const struct {
        const char* name;
        std::function<void(frmMain&)> open;
        std::function<void(QWidget&)> close;
        std::vector<std::string> boxTexts;
    } cases[] = {
        {"about",
         [](frmMain& m) { m.cmdSupport->click(); },
         [](QWidget& w) { w.findChild<QPushButton*>("cmdOK")->click(); },
         {}},
        {"power save, cancelled",
         [](frmMain& m) { m.cmdSleepTime->click(); },
         [](QWidget& w) { w.findChild<QPushButton*>("cmdCandel")->click(); },
         {}},
        {"drawing test",
         [this](frmMain&) { OpenDrawingTest(); },
         [](QWidget& w) { w.findChild<QPushButton*>("cmdExit")->click(); },
         // Its drag-and-drop mode reached the controller, and cannot be taken back.
         {"Fail to Write To USB Device! ( Error: 13h )"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main.reset();
        panel.reset();
        for (const char* port : {"1-1", "1-2", "3-1"}) {
            bus.Unplug(port, 0);
        }
        boxes.clear();
        StartOnTheFirst();
        c.open(*main);
        QApplication::processEvents();
        QPointer<QWidget> window;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w != main.get() && w != &Dialog())
                window = w;
        }
        ASSERT_FALSE(window.isNull());
        ASSERT_FALSE(main->isVisible());

        bus.Unplug("1-1", 0);
        QApplication::processEvents();
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(Dialog().isVisible());
        EXPECT_TRUE(boxes.empty());

        c.close(*window);
        QApplication::processEvents();
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        EXPECT_FALSE(main->isVisible());
        EXPECT_TRUE(Dialog().isVisible());
        EXPECT_FALSE(Connected());
        EXPECT_EQ(Lines(*Dialog().lstDevices), std::vector<std::string>{SecondLine});
        std::vector<std::string> texts;
        for (const auto& b : boxes) {
            texts.push_back(b.Text);
        }
        EXPECT_EQ(texts, c.boxTexts);
    }
}

// Whether the main window may name its controller, as plain logic.
TEST(ControllerStillInUseTest, AnOpenConnectionToAControllerNotKnownGone) {
    platform::sim::SimBus bus;
    controller::link::ControllerLink link(bus);
    const struct {
        const char* name;
        bool open;
        bool removed;
        std::uint32_t lastError;
        bool inUse;
    } cases[] = {
        {"open", true, false, 0, true},
        {"open, a read refused", true, false, 71, true},
        {"open, its removal seen", true, true, 0, false},
        {"open, an answer said it is gone", true, false, platform::hid::DeviceGoneError, false},
        {"closed", false, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link.Connection.ControllerHandle = c.open ? 5 : InvalidHidHandle;
        link.Connection.Removed = c.removed;
        link.LastError = c.lastError;
        EXPECT_EQ(ControllerStillInUse(link), c.inUse);
    }
}

}  // namespace
