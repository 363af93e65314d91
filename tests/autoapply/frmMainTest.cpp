/*
 * Drives the editor window inside the test process, with live settings, window list and message
 * boxes that the tests preset and read back. One fixture stores settings, presets the live ones,
 * loads and shows the window, and from then on records what the test's own clicks and key presses
 * cause. The checks then compare the bars and labels with the live values, the registry and the
 * signal that ends the program. A second fixture stops at the result of loading, for the starts
 * that show only the header or that must be refused.
 */
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "AutoapplyFixture.h"
#include "autoapply/frmMain.h"
#include "common/windows/frmAbout.h"

namespace {

using namespace autoapply;
using Stored = std::vector<std::optional<std::int32_t>>;

// The edit-mode tests call Open first, since the helpers below read through window, which is null
// until then. Calling Open again within a test replaces both the window and the spy, so the count
// of ended starts from zero each time.
class AutoapplyEditor : public AutoapplyTest {
protected:
    // The window loaded in edit mode over the stored and live values.
    frmMain& Open(std::optional<DoubleClickSettings> stored, DoubleClickSettings shownLive) {
        // With no value given the registry is left as it stands, so a test can write unusual
        // entries beforehand and have the window load those.
        if (stored) {
            StoreSettings(stored->Speed, stored->Width, stored->Height);
        }
        live.Preset(shownLive.Speed, shownLive.Width, shownLive.Height);
        program.EditMode = true;
        // The edit mode and both sets of values are in place before this, because Load reads them.
        // The last argument says that no earlier instance is running.
        window = std::make_unique<frmMain>(program, windows, false);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method
        // returns a reference.
        EXPECT_TRUE(window->Load());
        window->show();
        // Attached after loading and showing, so it counts only an end that the test itself brings
        // about.
        ended = std::make_unique<QSignalSpy>(window.get(), &frmMain::Ended);
        // From here on, the list holds only calls that follow from the test's own actions.
        live.calls.clear();
        return *window;
    }
    std::vector<QString> BarLabels() const {
        return {window->lblTT->text(), window->lblWW->text(), window->lblHH->text()};
    }
    std::vector<QString> SystemInformation() const {
        return {window->lblSiTT->text(), window->lblSiWW->text(), window->lblSiHH->text()};
    }
    // Two clicks on the test picture that shows, ms apart. The events carry
    // their own times, as the window system stamps them, and the second press
    // comes as Qt hands it to a widget: as a double-click event alone when it
    // is within Qt's own interval.
    void PressTwice(int ms) {
        // Chosen once for both clicks: a toggle swaps the picture that shows, and the pair has to
        // land on a single widget.
        QWidget* picture = window->TestAreaOn() ? static_cast<QWidget*>(window->imgON)
                                                : static_cast<QWidget*>(window->imgOFF);
        // Keeps this pair well apart from the one before, so its first click cannot complete a
        // double-click with an earlier one. Calling with 400 and then 200 gives clicks at 5000 and
        // 5400, then at 10400 and 10600.
        clickTime += 5000;
        Click(*picture, clickTime, QEvent::MouseButtonPress);
        clickTime += static_cast<unsigned long>(ms);
        // The choice follows Qt's application-wide interval, not the live settings of the test.
        // The window may therefore get either kind of event and must decide from the time stamps:
        // 400 ms against a live 300 ms is no double-click in either form.
        Click(*picture, clickTime,
              ms < QApplication::doubleClickInterval() ? QEvent::MouseButtonDblClick
                                                       : QEvent::MouseButtonPress);
    }
    // Sends a press and its release straight to the widget, and both are handled before it
    // returns. The point is the same at each call, so the distance between two clicks is zero and
    // only the time between them can decide.
    static void Click(QWidget& widget, unsigned long timestamp, QEvent::Type press) {
        const QPointF at(8, 8);
        for (QEvent::Type type : {press, QEvent::MouseButtonRelease}) {
            // The button counts as held during the press, of either kind, and as up again at the
            // release, which is how Qt reports it.
            QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                              type == press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            // Set by hand, so the test decides the time between clicks and need not wait for a
            // real clock.
            event.setTimestamp(timestamp);
            QApplication::sendEvent(&widget, &event);
        }
    }
    unsigned long clickTime = 0;
    QColor TestBackground() const { return window->picTest->palette().color(QPalette::Window); }

    // Members are destroyed in reverse order: the spy goes first, then the window it listens to,
    // then the list the window was built with.
    platform::desktop::FakeWindowList windows;
    std::unique_ptr<frmMain> window;
    std::unique_ptr<QSignalSpy> ended;
};

TEST_F(AutoapplyEditor, ShowsTheControlsAsDesigned) {
    frmMain& w = Open(DoubleClickSettings{500, 32, 32}, {500, 32, 32});
    EXPECT_EQ(w.windowTitle(), "Tactilis Autoload");
    EXPECT_EQ(w.Header.lblSystem->text(), "Tactilis Autoload Version 1.0.0-USB");
    EXPECT_EQ(w.size(), QSize(433, 353));  // 6495 × 5295 twips at 15 twips a pixel
    EXPECT_EQ(w.Frame1->title(), "  Double Click Configuration");
    EXPECT_EQ(w.Frame2->title(), " System Information");
    // Magenta caption, blue bold value labels, the ends as any label.
    EXPECT_EQ(w.Frame1->palette().color(QPalette::WindowText), QColor(255, 0, 255));
    EXPECT_EQ(w.lblTT->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(w.lblHH->font().bold());
    EXPECT_EQ(w.Label1[0]->palette().color(QPalette::WindowText),
              w.Frame2->palette().color(QPalette::WindowText));
    // Two labels for each bar, its lowest and highest value, in the order speed, width, height.
    const std::vector<QString> ends{"100", "900", "0", "64", "0", "64"};
    for (std::size_t i = 0; i < ends.size(); ++i) {
        EXPECT_EQ(w.Label1[i]->text(), ends[i]);
    }
    struct Bar {
        QScrollBar* bar;
        int minimum, maximum, large, small;
    };
    for (const Bar& b :
         {Bar{w.hscTT, 100, 900, 50, 1}, Bar{w.hscWW, 0, 64, 5, 1}, Bar{w.hscHH, 0, 64, 5, 1}}) {
        SCOPED_TRACE(b.bar->objectName().toStdString());
        EXPECT_EQ(b.bar->minimum(), b.minimum);
        EXPECT_EQ(b.bar->maximum(), b.maximum);
        EXPECT_EQ(b.bar->pageStep(), b.large);
        EXPECT_EQ(b.bar->singleStep(), b.small);
    }
    // Bottom row from left to right, OK the default.
    EXPECT_LT(w.cmdCandel->x(), w.cmdOK->x());
    EXPECT_LT(w.cmdOK->x(), w.cmdApply->x());
    EXPECT_TRUE(w.cmdOK->isDefault());
    EXPECT_EQ(w.cmdCandel->text(), "&Cancel");
    EXPECT_EQ(w.cmdApply->text(), "&Apply");
    // The test pictures share the centre of the test area.
    EXPECT_EQ(w.imgOFF->geometry(), w.imgON->geometry());
    EXPECT_EQ(w.imgOFF->geometry().center(), w.picTest->contentsRect().center());
    EXPECT_TRUE(w.imgOFF->isVisible());
    EXPECT_FALSE(w.imgON->isVisible());
    EXPECT_EQ(TestBackground(), QColor(250, 250, 250));
    EXPECT_EQ(w.findChild<QWidget*>("Shape1"), w.Shape1);
    EXPECT_TRUE(boxes.empty());
}

struct LoadCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::optional<DoubleClickSettings> stored;  // empty: nothing stored
    DoubleClickSettings live;
    // The height reads "Height: 32" while its bar has stayed at its starting 32, and "Hight: 12"
    // once a change of the bar has rewritten the label. The spelling thus shows whether loading
    // moved the bar, so both forms must be kept.
    std::vector<QString> labels;
    std::vector<QString> systemInformation;
    // True when loading moved a bar and the bars then differ from the live values. A stored 400
    // against a live 500 gives true; a stored 500, 32, 32 moves no bar and gives false, even
    // against a live 400, 4, 4.
    bool applyEnabled;
};

// GoogleTest finds this by the parameter's type, so it has to stay in the same namespace as
// LoadCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoapplyEditorLoad : public AutoapplyEditor,
                            public ::testing::WithParamInterface<LoadCase> {};

TEST_P(AutoapplyEditorLoad, BarsLabelsAndApply) {
    const LoadCase& c = GetParam();
    Open(c.stored, c.live);
    EXPECT_EQ(BarLabels(), c.labels);
    EXPECT_EQ(SystemInformation(), c.systemInformation);
    EXPECT_EQ(window->cmdApply->isEnabled(), c.applyEnabled);
    EXPECT_TRUE(boxes.empty());
    // Loading stores nothing.
    EXPECT_TRUE(live.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(registry.Locations().UserFile));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoapplyEditorLoad,
    ::testing::Values(LoadCase{"StoredEqualsLive",
                               DoubleClickSettings{400, 10, 12},
                               {400, 10, 12},
                               {"Speed: 400", "Width: 10", "Hight: 12"},
                               {"400", "10", "12"},
                               false},
                      LoadCase{"LiveDiffersAfterABarChanged",
                               DoubleClickSettings{400, 32, 32},
                               {500, 4, 4},
                               {"Speed: 400", "Width: 32", "Height: 32"},
                               {"500", "4", "4"},
                               true},
                      LoadCase{"StoredAtTheBarsStartChangesNoBar",
                               DoubleClickSettings{500, 32, 32},
                               {400, 4, 4},
                               {"Speed: 500", "Width: 32", "Height: 32"},
                               {"400", "4", "4"},
                               false},
                      LoadCase{"NothingStoredGivesTheDefaults",
                               std::nullopt,
                               {500, 4, 4},
                               {"Speed: 500", "Width: 32", "Height: 32"},
                               {"500", "4", "4"},
                               false},
                      // Values the bars cannot show: the nearest end, and Apply offers it.
                      LoadCase{"TooLargeForTheBars",
                               DoubleClickSettings{2000, 65, 2147483647},
                               {2000, 65, 99},
                               {"Speed: 900", "Width: 64", "Hight: 64"},
                               {"2000", "65", "99"},
                               true},
                      LoadCase{"TooSmallForTheBars",
                               DoubleClickSettings{99, -1, -2147483647 - 1},
                               {500, 4, 4},
                               {"Speed: 100", "Width: 0", "Hight: 0"},
                               {"500", "4", "4"},
                               true}),
    [](const ::testing::TestParamInfo<LoadCase>& param) { return std::string(param.param.name); });

// A single value of the wrong type discards the other two as well: the valid 10 and 12 give way to
// 32 and 32.
TEST_F(AutoapplyEditor, ATextWhereANumberBelongsGivesAllThreeDefaults) {
    StoreSettings(400, 10, 12);
    PutText(platform::registry::HKEY_LOCAL_MACHINE, InstallPath, "DoubleClickSpeed", "400");
    Open(std::nullopt, {500, 4, 4});
    EXPECT_EQ(program.Settings, (DoubleClickSettings{500, 32, 32}));
    EXPECT_EQ(BarLabels(), (std::vector<QString>{"Speed: 500", "Width: 32", "Height: 32"}));
}

// The stored 400 moves the speed bar off its starting 500 and differs from the live 500, so Apply
// is enabled on loading and OK has something to apply.
TEST_F(AutoapplyEditor, OkAppliesWhatTheBarsShowWhenApplyIsOffered) {
    Open(DoubleClickSettings{400, 32, 32}, {500, 4, 4});
    QTest::mouseClick(window->cmdOK, Qt::LeftButton);
    EXPECT_EQ(live.Live(), (DoubleClickSettings{400, 32, 32}));
    EXPECT_EQ(StoredSettings(), (Stored{400, 32, 32}));
    // The length of 4 takes in the terminating zero, which is part of the stored text.
    EXPECT_EQ(MouseText("DoubleClickSpeed"), std::string("400", 4));
    EXPECT_EQ(ended->count(), 1);
    EXPECT_FALSE(window->isVisible());
}

// OK is tried with Apply disabled, although the live values differ, because no bar has moved.
// Cancel is tried after a change that OK would have applied.
TEST_F(AutoapplyEditor, OkWithApplyDisabledAndCancelTouchNothing) {
    for (const char* button : {"cmdOK", "cmdCandel"}) {
        SCOPED_TRACE(button);
        Open(DoubleClickSettings{500, 32, 32}, {400, 4, 4});
        if (std::string(button) == "cmdCandel") {
            window->hscTT->setValue(700);
            ASSERT_TRUE(window->cmdApply->isEnabled());
        }
        // Read after Open has stored its values, so a difference later can only come from the
        // click.
        const std::string machine = ReadText(registry.Locations().MachineFile);
        // Looked up by object name, so the names in the loop must match those the window gives its
        // buttons.
        QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
        EXPECT_EQ(ended->count(), 1);
        EXPECT_TRUE(live.calls.empty());
        EXPECT_EQ(ReadText(registry.Locations().MachineFile), machine);
        EXPECT_FALSE(std::filesystem::exists(registry.Locations().UserFile));
    }
}

// Apply is on offer here, so if Escape acted as OK it would show up as calls to the live settings.
TEST_F(AutoapplyEditor, EscapeIsCancel) {
    Open(DoubleClickSettings{400, 32, 32}, {500, 4, 4});
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(ended->count(), 1);
    EXPECT_TRUE(live.calls.empty());
}

// Once a bar moves, Apply depends on the live values and not on what was loaded. Going from 32 to
// 33 and back leaves 500, 32, 32 on the bars, which still differs from the live 400, 4, 4.
TEST_F(AutoapplyEditor, MovingABarAwayAndBackOffersApplyWhenTheLiveValuesDiffer) {
    Open(DoubleClickSettings{500, 32, 32}, {400, 4, 4});
    ASSERT_FALSE(window->cmdApply->isEnabled());
    window->hscWW->setValue(33);
    EXPECT_TRUE(window->cmdApply->isEnabled());
    window->hscWW->setValue(32);
    EXPECT_TRUE(window->cmdApply->isEnabled());
    EXPECT_EQ(window->lblWW->text(), "Width: 32");

    // With the live values equal, back is back: nothing to apply.
    Open(DoubleClickSettings{500, 32, 32}, {500, 32, 32});
    window->hscHH->setValue(10);
    EXPECT_TRUE(window->cmdApply->isEnabled());
    EXPECT_EQ(window->lblHH->text(), "Hight: 10");
    window->hscHH->setValue(32);
    EXPECT_FALSE(window->cmdApply->isEnabled());
}

// The click has to land in the groove: from 500 a page step gives 550, while the arrow's single
// step would give 501.
TEST_F(AutoapplyEditor, ALargeStepMovesTheSpeedBy50AndTheSizesBy5) {
    Open(DoubleClickSettings{500, 32, 32}, {500, 32, 32});
    struct Step {
        QScrollBar* bar;
        QLabel* label;
        const char* after;
    };
    for (const Step& s : {Step{window->hscTT, window->lblTT, "Speed: 550"},
                          Step{window->hscWW, window->lblWW, "Width: 37"},
                          Step{window->hscHH, window->lblHH, "Hight: 37"}}) {
        SCOPED_TRACE(s.after);
        // A click in the groove to the right of the thumb, as the user makes it.
        QTest::mouseClick(s.bar, Qt::LeftButton, {},
                          QPoint(s.bar->width() - 24, s.bar->height() / 2));
        EXPECT_EQ(s.label->text(), s.after);
    }
    EXPECT_TRUE(window->cmdApply->isEnabled());
}

TEST_F(AutoapplyEditor, ApplyMakesTheBarsLiveAndShowsWhatIsLive) {
    Open(DoubleClickSettings{500, 32, 32}, {500, 32, 32});
    window->hscTT->setValue(650);
    window->hscWW->setValue(8);
    // Makes only the height call fail, so the test can see that speed and width still go through.
    live.failing = {platform::desktop::SPI_SETDOUBLECLKHEIGHT};
    window->hscHH->setValue(9);
    QTest::mouseClick(window->cmdApply, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Fail to SetDoubleClock (H)!");
    // The height stayed what it was: System Information tells.
    EXPECT_EQ(SystemInformation(), (std::vector<QString>{"650", "8", "32"}));
    EXPECT_FALSE(window->cmdApply->isEnabled());
    // The registry takes what the bars show, including the 9 that could not be made live.
    EXPECT_EQ(StoredSettings(), (Stored{650, 8, 9}));
    EXPECT_EQ(QApplication::doubleClickInterval(), 650);
    EXPECT_EQ(ended->count(), 0);
    EXPECT_TRUE(window->isVisible());
}

// The stored time is 500 ms and the live one 300, so the pair 400 ms apart shows which of them
// counts: it would toggle by the stored value and does not by the live one.
TEST_F(AutoapplyEditor, TheTestAreaTogglesOnADoubleClickAsTheLiveSettingsDecide) {
    Open(DoubleClickSettings{500, 32, 32}, {300, 4, 4});
    PressTwice(400);  // slower than the live 300 ms
    EXPECT_FALSE(window->TestAreaOn());

    PressTwice(200);
    EXPECT_TRUE(window->TestAreaOn());
    EXPECT_TRUE(window->imgON->isVisible());
    EXPECT_FALSE(window->imgOFF->isVisible());
    EXPECT_FALSE(window->imgOFF->isEnabled());
    EXPECT_EQ(TestBackground(), QColor(0, 0, 255));

    PressTwice(200);
    EXPECT_FALSE(window->TestAreaOn());
    EXPECT_TRUE(window->imgOFF->isVisible());
    EXPECT_EQ(TestBackground(), QColor(250, 250, 250));

    // After applying a longer time the slower pair counts.
    window->hscTT->setValue(450);
    QTest::mouseClick(window->cmdApply, Qt::LeftButton);
    PressTwice(400);
    EXPECT_TRUE(window->TestAreaOn());
}

// The About box is still visible when the double-click call returns, so it is shown without
// blocking. The test then finds it among the application's top-level windows, having no pointer of
// its own to it.
TEST_F(AutoapplyEditor, DoubleClickOnTheIconShowsAboutAndItsOkBringsTheWindowBack) {
    Open(DoubleClickSettings{500, 32, 32}, {500, 32, 32});
    QTest::mouseDClick(window->Header.imgIcon, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    common::frmAbout* about = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* a = qobject_cast<common::frmAbout*>(top); a != nullptr && a->isVisible()) {
            about = a;
        }
    }
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->Header.lblSystem->text(), "Tactilis Autoload Version 1.0.0-USB");
    QTest::mouseClick(about->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ended->count(), 0);
}

// Hands back the result of Load instead of expecting success, and leaves the window unshown, so
// refused starts can be tested too.
class AutoapplyLoad : public AutoapplyTest {
protected:
    bool LoadWindow(bool previous, bool editMode) {
        program.EditMode = editMode;
        window = std::make_unique<frmMain>(program, windows, previous);
        return window->Load();
    }
    platform::desktop::FakeWindowList windows;
    std::unique_ptr<frmMain> window;
};

TEST_F(AutoapplyLoad, ANormalStartShowsTheHeaderAlone) {
    ASSERT_TRUE(LoadWindow(false, false));
    window->show();
    EXPECT_EQ(window->height(), 135);  // 2025 twips
    EXPECT_EQ(window->width(), 433);
    EXPECT_FALSE(window->Shape1->isVisible());
    EXPECT_FALSE(window->Frame1->isVisible());
    EXPECT_FALSE(window->Frame2->isVisible());
    EXPECT_TRUE(window->Header.picLogo->isVisible());
    EXPECT_TRUE(window->Header.imgIcon->isVisible());
    // Nothing has cleared the list in this fixture, so this covers Load as well.
    EXPECT_TRUE(live.calls.empty());
}

// The earlier window is found by its title and raised by its id, 9. If no title matches, a box
// asks the user to find it. Load returns false both times, in edit mode and in a normal start.
TEST_F(AutoapplyLoad, AnEarlierInstanceIsBroughtToTheFrontOrNamed) {
    windows.Windows() = {{7, 0, "Other"}, {9, 0, "Tactilis Autoload"}};
    EXPECT_FALSE(LoadWindow(true, true));
    EXPECT_EQ(windows.Raised(), (std::vector<platform::desktop::WindowId>{9}));
    EXPECT_TRUE(boxes.empty());

    windows.Windows() = {{7, 0, "Other"}};
    EXPECT_FALSE(LoadWindow(true, false));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text,
              "Application is running!\r\rPlease find and select the running window from Taskbar.");
    EXPECT_EQ(boxes[0].Title, "Tactilis Autoload");
    EXPECT_TRUE(live.calls.empty());
}

TEST_F(AutoapplyLoad, WithoutTheRecordTheProgramEnds) {
    struct Case {
        const char* name;
        std::string machineFile;
    };
    for (const Case& c : {Case{"unparseable", "garbage\n"},
                          Case{"without HardwareID",
                               "Windows Registry Editor Version 5.00\n\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin]\n"
                               "\"VenderName\"=\"x\"\n"}}) {
        SCOPED_TRACE(c.name);
        // The list keeps growing over the loop, and each case expects exactly one box.
        boxes.clear();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the window loads it.
        std::ofstream(registry.Locations().MachineFile, std::ios::trunc) << c.machineFile;
        EXPECT_FALSE(LoadWindow(false, true));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, "Fail to load data from Register File!");
        EXPECT_EQ(ReadText(registry.Locations().MachineFile), c.machineFile);
    }
}

}  // namespace
