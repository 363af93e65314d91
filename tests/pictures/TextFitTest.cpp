/*
 * Exercises the text check from two sides: small hand-built windows with a known outcome, and the
 * windows left open by each scene, where no finding is allowed. Both tests call TestApplication
 * before they touch a widget, then build, show and process events before measuring, since a hidden
 * window yields no findings. The names of the parameterized tests are derived from the case and
 * scene names.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "SceneStage.h"
#include "TextFit.h"
#include "support/QtApplication.h"

namespace {

// A shown window with one control in it; build places the control.
struct FitCase {
    const char* Name;
    // Runs before the window is shown, but after its font and size are set. The controls are
    // created as children of the window, which deletes them.
    std::function<void(QWidget&)> Build;
    const char* Reported;  // a piece of the one line expected, or nullptr for none
};

// A size in pixels keeps the measured widths independent of the screen's resolution setting.
QFont Sans() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
}

// Each failing case breaks one rule only, because the test accepts exactly one line. Labels meant
// to run past something are therefore sized with adjustSize, so that their own room is sufficient.
const FitCase FitCases[] = {
    {"roomy controls",
     [](QWidget& w) {
         (new QPushButton(QStringLiteral("&OK"), &w))->setGeometry(0, 0, 120, 30);
         // The frame is created before the label so that it comes earlier among the children and
         // counts as lying behind it.
         auto* box = new QFrame(&w);
         box->setFrameStyle(QFrame::Box | QFrame::Plain);
         box->setGeometry(0, 40, 200, 30);
         auto* label = new QLabel(QStringLiteral("Silence"), &w);
         label->move(8, 48);
         label->adjustSize();
         auto* combo = new QComboBox(&w);
         combo->addItems({QStringLiteral(" 1"), QStringLiteral(" 2")});
         combo->setGeometry(0, 80, 120, 24);
         auto* list = new QListWidget(&w);
         list->addItem(QStringLiteral("one"));
         list->setGeometry(0, 110, 120, 60);
     },
     nullptr},
    {"button narrower than its text",
     [](QWidget& w) {
         (new QPushButton(QStringLiteral("&Feedback Sound"), &w))->setGeometry(0, 0, 40, 30);
     },
     "\"&Feedback Sound\" needs"},
    {"label past the box behind it",
     [](QWidget& w) {
         // With a one-pixel frame the inside of the box ends at x = 68. The label starts at x =
         // 18, which leaves 51 pixels for a much longer text, while the 300 pixel window still
         // holds it.
         auto* box = new QFrame(&w);
         box->setObjectName(QStringLiteral("shpBox"));
         box->setFrameStyle(QFrame::Box | QFrame::Plain);
         box->setGeometry(10, 10, 60, 30);
         auto* label = new QLabel(QStringLiteral("Disable Power Down Function"), &w);
         label->move(18, 18);
         label->adjustSize();
     },
     "runs past window/shpBox"},
    {"label past the window that holds it",
     [](QWidget& w) {
         auto* label = new QLabel(QStringLiteral("Please lift off from TouchScreen"), &w);
         // The window is already 300 wide here, so the label starts at 280 and has 20 pixels
         // before the edge.
         label->move(w.width() - 20, 0);
         label->adjustSize();
     },
     "runs past window"},
    {"label cut short",
     [](QWidget& w) {
         (new QLabel(QStringLiteral("Resolution: 1024 X 768"), &w))->setGeometry(0, 0, 50, 20);
     },
     "\"Resolution: 1024 X 768\" needs"},
    {"second entry of a drop-down list too wide",
     [](QWidget& w) {
         // The first entry is current and fits. The expected index 1 shows that entries not on
         // display are measured as well.
         auto* combo = new QComboBox(&w);
         combo->addItems({QStringLiteral("1"), QStringLiteral(" 4 points, mode 2 and more")});
         combo->setGeometry(0, 0, 80, 24);
     },
     "entry 1 \" 4 points, mode 2 and more\" needs"},
    {"list entry too wide",
     [](QWidget& w) {
         auto* list = new QListWidget(&w);
         list->addItem(QStringLiteral("Device 1: Touch Controller on port 1-1"));
         list->setGeometry(0, 0, 80, 60);
     },
     "entry 0"},
    {"option cut short",
     [](QWidget& w) {
         (new QRadioButton(QStringLiteral("Drag Drop Mode"), &w))->setGeometry(0, 0, 40, 20);
     },
     "\"Drag Drop Mode\" needs"},
    {"text taller than its button",
     [](QWidget& w) { (new QPushButton(QStringLiteral("E&xit"), &w))->setGeometry(0, 0, 80, 6); },
     "\"E&xit\" needs"},
};

class TextFitCheck : public testing::TestWithParam<FitCase> {};

TEST_P(TextFitCheck, ReportsExactlyTheTextThatDoesNotFit) {
    TestApplication();
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    // Must come before Build, where adjustSize measures with the font inherited from the window.
    window.setFont(Sans());
    window.setFixedSize(300, 200);
    GetParam().Build(window);
    window.show();
    QApplication::processEvents();
    const QStringList lines = TextsThatDoNotFit(window);
    if (GetParam().Reported == nullptr) {
        EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
    } else {
        // ASSERT leaves the test here on a wrong count, so front() is not reached with an empty
        // list.
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.front().contains(QString::fromUtf8(GetParam().Reported)))
            << lines.front().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFitCheck, testing::ValuesIn(FitCases),
                         [](const testing::TestParamInfo<FitCase>& param) {
                             // Test names may hold only letters, digits and underscores, so "label
                             // cut short" becomes "label_cut_short". The cast keeps isalnum
                             // defined for negative char values.
                             std::string name = param.param.Name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// Replaces hyphens only, so "a-b" becomes "a_b". Other characters in a scene name must already be
// allowed in a test name, and two names may not differ merely in "-" and "_".
std::string TestName(const std::string& scene) {
    std::string name = scene;
    for (char& c : name) {
        if (c == '-') {
            c = '_';
        }
    }
    return name;
}

class SceneTexts : public testing::TestWithParam<Scene> {};

// Every window the scene leaves on the screen, not only the one pictured.
TEST_P(SceneTexts, EveryTextFitsItsControl) {
    TestApplication();
    // Created once, on the first scene and after TestApplication, then shared by the remaining
    // scenes. Each test takes its own run from it.
    static const SceneStage stage;
    ASSERT_TRUE(stage.IsReady());
    const std::unique_ptr<SceneRun> run = stage.NewRun();
    QWidget& window = GetParam().Build(*run);
    window.show();
    QApplication::processEvents();
    QStringList lines;
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        // Hidden top-level widgets need no filter, as they return an empty list.
        lines << TextsThatDoNotFit(*shown);
    }
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
    // A window left visible would turn up among the top-level widgets of the next scene. The check
    // above is an EXPECT, so this loop runs even after a failure.
    for (auto& w : run->Windows) {
        w->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, SceneTexts, testing::ValuesIn(AllScenes()),
                         [](const testing::TestParamInfo<Scene>& param) {
                             return TestName(param.param.Name);
                         });

}  // namespace
