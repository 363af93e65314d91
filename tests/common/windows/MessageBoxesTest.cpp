#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "common/core/MessageBoxes.h"
#include "common/core/ScriptedBoxes.h"
#include "common/windows/QtBoxAnswerer.h"
#include "support/QtApplication.h"
#include "support/TempDir.h"

using common::BoxRequest;
using common::MessageBoxes;

namespace {

// Remembers what was asked, in order, and answers from a queue.
class RecordingAnswerer : public common::BoxAnswerer {
public:
    RecordingAnswerer(std::vector<std::string>& log, std::vector<int> answers)
        : log_(log), answers_(std::move(answers)) {}
    void Beep() override { log_.push_back("beep"); }
    int Answer(const BoxRequest& r) override {
        log_.push_back(r.Title + "|" + r.Text + "|" + std::to_string(r.Style));
        int answer = answers_.front();
        answers_.erase(answers_.begin());
        return answer;
    }

private:
    std::vector<std::string>& log_;
    std::vector<int> answers_;
};

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(MessageBoxes, ErrorBoxBeepsFirstThenShowsStopAndOkSystemModal) {
    std::vector<std::string> log;
    MessageBoxes boxes(std::make_unique<RecordingAnswerer>(log, std::vector<int>{1}));
    EXPECT_EQ(common::ShowErrorBox(boxes, "Fail to load data from Register File!", "Tactilis"), 1);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "beep", "Tactilis|Fail to load data from Register File!|4112"}));
}

TEST(MessageBoxes, QuestionAddsItsStylesToTheCallersAndPassesTheAnswerBack) {
    std::vector<std::string> log;
    MessageBoxes boxes(std::make_unique<RecordingAnswerer>(log, std::vector<int>{6, 7}));
    EXPECT_EQ(common::AskYesNo(boxes, "Keep?", 0, "Calibration"), 6);
    EXPECT_EQ(common::AskYesNo(boxes, "Keep?", 256, "Calibration"), 7);
    // No beep for a question.
    EXPECT_EQ(log, (std::vector<std::string>{"Calibration|Keep?|4132", "Calibration|Keep?|4388"}));
}

TEST(MessageBoxes, EachButtonSetHasItsDefaultAndItsAnswerToEsc) {
    const struct {
        int style;
        std::vector<int> buttons;
        int byDefault;
        int byEscape;  // 0: Esc and a close request do nothing
    } cases[] = {
        {4112, {1}, 1, 1},           // the error box: OK alone
        {4132, {6, 7}, 6, 0},        // a question: Yes or No, nothing else
        {4388, {6, 7}, 7, 0},        // the same with No as the default
        {3 + 32, {6, 7, 2}, 6, 2},   // Yes, No and Cancel
        {3 + 512, {6, 7, 2}, 2, 2},  // the third button the default
        {1 + 256, {1, 2}, 2, 2},     // OK and Cancel
        {2, {3, 4, 5}, 3, 0},        // Abort, Retry, Ignore
        {5, {4, 2}, 4, 2},           // Retry and Cancel
        {4 + 512, {6, 7}, 6, 0},     // no third button: the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(common::BoxButtons(c.style), c.buttons);
        EXPECT_EQ(common::DefaultResult(c.style), c.byDefault);
        EXPECT_EQ(common::EscapeResult(c.style), c.byEscape);
    }
}

TEST(ScriptedBoxes, AnswersInTurnAndRecordsEveryBoxOnOneLine) {
    TempDir dir;
    const std::string file = dir.File("boxes");
    std::ofstream(file) << "answer No\nanswer yes\nanswer 7\n";
    MessageBoxes boxes(std::make_unique<common::ScriptedBoxes>(file));

    EXPECT_EQ(common::AskYesNo(boxes, "First\rline two", 0, "T"), 7);
    EXPECT_EQ(common::AskYesNo(boxes, "Second", 256, "T"), 6);
    // The third answer does not fit an OK box: OK it is.
    EXPECT_EQ(common::ShowErrorBox(boxes, "Tab\there \\ back", "Error"), 1);
    // Answers used up: each box takes its default button.
    EXPECT_EQ(common::AskYesNo(boxes, "Fourth", 0, "T"), 6);
    EXPECT_EQ(common::AskYesNo(boxes, "Fifth", 256, "T"), 7);

    const std::vector<std::string> expected = {
        "answer No",
        "answer yes",
        "answer 7",
        "box\tT\tFirst\\rline two\t4132\t7",
        "box\tT\tSecond\t4388\t6",
        "beep",
        "box\tError\tTab\\there \\\\ back\t4112\t1",
        "box\tT\tFourth\t4132\t6",
        "box\tT\tFifth\t4388\t7",
    };
    EXPECT_EQ(Lines(file), expected);
}

TEST(ScriptedBoxes, AnswersWrittenLaterStillLineUpWithTheirBoxes) {
    TempDir dir;
    const std::string file = dir.File("boxes");
    MessageBoxes boxes(std::make_unique<common::ScriptedBoxes>(file));
    EXPECT_EQ(common::AskYesNo(boxes, "One", 256, "T"), 7);  // nothing scripted: default
    std::ofstream(file, std::ios::app) << "answer Yes\nanswer Yes\n";
    // The first answer belongs to the first box, already answered.
    EXPECT_EQ(common::AskYesNo(boxes, "Two", 256, "T"), 6);
}

TEST(ScriptedBoxes, AreChosenByTheEnvironment) {
    TempDir dir;
    const std::string file = dir.File("boxes");
    setenv("TOUCHSCREEN_BOXES", file.c_str(), 1);
    MessageBoxes boxes = common::MessageBoxesFromEnvironment();
    unsetenv("TOUCHSCREEN_BOXES");
    common::ShowErrorBox(boxes, "Text", "Title");
    EXPECT_EQ(Lines(file), (std::vector<std::string>{"beep", "box\tTitle\tText\t4112\t1"}));
}

// Around the word any Unicode white space is a blank: a no-break space, a form feed.
TEST(ScriptedBoxes, AnswerWords) {
    const struct {
        const char* word;
        int result;
    } cases[] = {{"OK", 1},     {"ok", 1},          {"Yes", 6},   {" NO ", 7},
                 {"cancel", 2}, {"Ignore", 5},      {"6", 6},     {"maybe", 0},
                 {"", 0},       {"yes\xc2\xa0", 6}, {"\fno\v", 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(common::ParseBoxAnswer(c.word), c.result) << c.word;
    }
}

TEST(QtMessageBox, IsBuiltAsTheStyleSays) {
    TestApplication();
    auto error = common::BuildMessageBox({"Title", "One\rTwo", 4112});
    EXPECT_EQ(error->windowTitle(), "Title");
    EXPECT_EQ(error->text(), "One\nTwo");
    EXPECT_EQ(error->icon(), QMessageBox::Critical);
    EXPECT_EQ(error->buttons().size(), 1);
    EXPECT_EQ(error->defaultButton(), error->button(QMessageBox::Ok));
    EXPECT_TRUE(error->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(error->windowModality(), Qt::ApplicationModal);

    auto question = common::BuildMessageBox({"T", "Q", 4132});
    EXPECT_EQ(question->icon(), QMessageBox::Question);
    EXPECT_EQ(question->buttons().size(), 2);
    EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::Yes));

    auto noFirst = common::BuildMessageBox({"T", "Q", 4388});
    EXPECT_EQ(noFirst->defaultButton(), noFirst->button(QMessageBox::No));
}

namespace {

// Presses a button of the box that is open, once it is; never leaves a box open.
void PressWhenShown(QMessageBox::StandardButton which) {
    QTimer::singleShot(0, [which]() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* open = qobject_cast<QMessageBox*>(w);
            if (open != nullptr && open->isVisible()) {
                QAbstractButton* button = open->button(which);
                if (button != nullptr) {
                    button->click();
                } else {
                    ADD_FAILURE() << "the box has no such button";
                    open->done(0);
                }
                return;
            }
        }
        PressWhenShown(which);
    });
}

}  // namespace

TEST(QtMessageBox, GivesTheButtonPressedAsTheResult) {
    TestApplication();
    const struct {
        int style;
        QMessageBox::StandardButton press;
        int result;
    } cases[] = {
        {4112, QMessageBox::Ok, 1},
        {4132, QMessageBox::Yes, 6},
        {4132, QMessageBox::No, 7},
        {4388, QMessageBox::Yes, 6},
    };
    common::QtBoxAnswerer answerer;
    for (const auto& c : cases) {
        PressWhenShown(c.press);
        EXPECT_EQ(answerer.Answer({"T", "Q", c.style}), c.result) << c.style;
    }
}

namespace {

// What the box does with a key or a close request while it is open: the
// result it gave, or -1 when it was still open afterwards (it is then
// answered with its first button).
int ResultAfter(int style, const std::function<void(QMessageBox&)>& act) {
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* open = qobject_cast<QMessageBox*>(w);
            if (open != nullptr && open->isVisible()) {
                act(*open);
                QApplication::processEvents();
                if (open->isVisible()) {
                    stayedOpen = true;
                    open->buttons().front()->click();
                }
                return;
            }
        }
        ADD_FAILURE() << "no box opened";
    });
    const int result = common::QtBoxAnswerer().Answer({"T", "Q", style});
    return stayedOpen ? -1 : result;
}

}  // namespace

TEST(QtMessageBox, EscAndACloseRequestAnswerOnlyABoxThatHasCancelOrOkAlone) {
    TestApplication();
    const auto esc = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
    const auto close = [](QMessageBox& box) { box.close(); };
    const struct {
        int style;
        int result;  // -1: the box stays open
    } cases[] = {
        {4132, -1},   // Yes/No, Yes the default
        {4388, -1},   // Yes/No, No the default
        {3 + 32, 2},  // Yes/No/Cancel: Cancel
        {4112, 1},    // the error box: OK
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(ResultAfter(c.style, esc), c.result) << "Esc";
        EXPECT_EQ(ResultAfter(c.style, close), c.result) << "close request";
    }
}
