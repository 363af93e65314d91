/*
 * Checks the one-line summaries built from raw controller bytes for the feedback sound, the
 * virtual right button and the idle power-down time. The fixture fills one table of option texts,
 * which the sound and button tests hand to the functions they call; the power-down text needs no
 * table. Button texts keep their ampersands doubled, and LabelText reduces them to what a label
 * shows.
 */
#include <gtest/gtest.h>

#include "controller/settings/SummaryTexts.h"

using namespace controller::settings;

namespace {

class SummaryTextsTest : public testing::Test {
protected:
    SummaryTextsTest() { FillOptionTexts(texts); }
    OptionTexts texts;
};

TEST_F(SummaryTextsTest, FeedbackSound) {
    // The values are int, not std::uint8_t, because a failing check streams v and a byte would
    // print as a character.
    const std::vector<std::pair<int, std::string>> cases = {{1, "Silence ( No Sound )"},
                                                            {2, "Touch Down Only"},
                                                            {3, "Lift Off Only"},
                                                            {4, "Both Touch Down && Lift Off"},
                                                            {0, "Invalid#0"},
                                                            {5, "Invalid#5"},
                                                            {255, "Invalid#255"}};
    for (const auto& [v, text] : cases) {
        EXPECT_EQ(FeedbackSoundText(texts, static_cast<std::uint8_t>(v)), text) << v;
    }
    EXPECT_EQ(LabelText(FeedbackSoundText(texts, 4)), "Both Touch Down & Lift Off");
}

TEST_F(SummaryTextsTest, VirtualButton) {
    struct Case {
        int mode, rbf, autoButton;
        std::string text;
    };
    // The automatic byte counts only in mode 4 with the function on, where 1 means automatic while
    // 0 and 2 read as manual. A function byte of 7 still counts as enabled. An unknown mode prints
    // the three raw bytes instead.
    const std::vector<Case> cases = {
        {4, 1, 1, "Drag Drop Mode, RBF Enable ( Automatic Mode )"},
        {4, 1, 0, "Drag Drop Mode, RBF Enable ( Manual Mode )"},
        {4, 1, 2, "Drag Drop Mode, RBF Enable ( Manual Mode )"},
        {4, 7, 1, "Drag Drop Mode, RBF Enable ( Automatic Mode )"},
        {4, 0, 1, "Drag Drop Mode, RBF Disable"},
        {1, 1, 1, "Stream Mode, RBF Enable"},
        {3, 1, 0, "Touch Down Mode, RBF Enable"},
        {2, 0, 1, "Lift Off Mode, RBF Disable"},
        {9, 1, 0, "Invalid#9,1,0"},
        {0, 0, 0, "Invalid#0,0,0"},
        {255, 255, 255, "Invalid#255,255,255"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualButtonText(texts, static_cast<std::uint8_t>(c.mode),
                                    static_cast<std::uint8_t>(c.rbf),
                                    static_cast<std::uint8_t>(c.autoButton)),
                  c.text)
            << c.mode << "," << c.rbf << "," << c.autoButton;
    }
}

TEST_F(SummaryTextsTest, PowerDown) {
    // One unit is ten seconds: 15 gives 150 seconds, so 2 minutes 30, and 255 gives 2550 seconds,
    // so 42 minutes 30. A part that is zero is left out, but the blank after "Min." stays.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Disable Power Down Function"},
        {3, "Power Down When Idle  30 Sec."},
        {6, "Power Down When Idle  1 Min. "},
        {12, "Power Down When Idle  2 Min. "},
        {15, "Power Down When Idle  2 Min.  30 Sec."},
        {30, "Power Down When Idle  5 Min. "},
        {255, "Power Down When Idle  42 Min.  30 Sec."},
    };
    for (const auto& [v, text] : cases) {
        EXPECT_EQ(PowerDownText(static_cast<std::uint8_t>(v)), text) << v;
    }
}

TEST(LabelTextTest, DoubledAmpersandsShowOnce) {
    EXPECT_EQ(LabelText("A && B"), "A & B");
    // Ampersands are taken in pairs, so four become two and are not reduced again to one.
    EXPECT_EQ(LabelText("&&&&"), "&&");
    EXPECT_EQ(LabelText("no ampersand"), "no ampersand");
}

}  // namespace
