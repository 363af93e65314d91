/*
 * Pins the arithmetic for placing windows, icons and a button below a picture, mostly in twips,
 * and then checks one placement on a Qt screen. The centring cases run through a parameterised
 * test, with a printer that names them in failures. The last test stops early unless the screen is
 * 1024 x 768 at 96 dpi, because it repeats the first table row in pixels.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QScreen>
#include <QWidget>

#include "common/core/ScreenLayout.h"
#include "common/core/Twips.h"
#include "common/windows/WindowPlacement.h"
#include "support/QtApplication.h"

using common::CenterFormOrigin;
using common::CenterIconOffset;
using common::FormOrigin;
using common::LayOutSupport;
using common::SupportDesign;
using common::TwipSize;

struct CenterCase {
    const char* what;
    TwipSize screen;
    TwipSize window;
    FormOrigin expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CenterCase; without it a case is printed as raw bytes.
inline void PrintTo(const CenterCase& c, std::ostream* os) {
    *os << c.what;
}

class CenterFormOriginTest : public ::testing::TestWithParam<CenterCase> {};

TEST_P(CenterFormOriginTest, HalvesEachOperandBeforeSubtracting) {
    const CenterCase& c = GetParam();
    EXPECT_EQ(CenterFormOrigin(c.screen, c.window), c.expected) << c.what;
}

// The expected origin is top first, then left. In the first row 85 % of 11520 is 9792, and 4896 -
// 2760 gives the top, 2136; the left is 7680 - 3322 = 4358, as halving 6645 drops the half.
INSTANTIATE_TEST_SUITE_P(
    Cases, CenterFormOriginTest,
    ::testing::Values(
        // 1024 x 768 pixels at 15 twips each.
        CenterCase{"worked example", {15360, 11520}, {6645, 5520}, {2136, 4358}},
        // 1000 div 2 - 301 div 2 = 350, where (1000 - 301) div 2 would be 349.
        CenterCase{"odd window", {1000, 1000 / 0.85}, {301, 301}, {350, 350}},
        CenterCase{"taller than 85 %", {15360, 11520}, {6645, 12000}, {-1104, 4358}},
        CenterCase{"wider than the screen", {15360, 11520}, {16000, 5520}, {2136, -320}},
        // R rounds halves to even before the halving: 6645.5 -> 6646, 6644.5 -> 6644.
        CenterCase{"half up to even", {15360, 11520}, {6645.5, 5520}, {2136, 4357}},
        CenterCase{"half down to even", {15360, 11520}, {6644.5, 5520}, {2136, 4358}}));

TEST(CenterIconOffset, KeepsHalves) {
    EXPECT_DOUBLE_EQ(CenterIconOffset(720, 480), 120);
    EXPECT_DOUBLE_EQ(CenterIconOffset(601, 480), 60.5);
    EXPECT_DOUBLE_EQ(CenterIconOffset(400, 480), -40);
}

TEST(LayOutSupport, GrowsTheWindowAroundThePictureWithTheDesignedMargins) {
    SupportDesign d;
    d.Window = {4800, 3600};
    d.Inner = {4680, 3180};  // a border of 120 across and 420 down
    d.PictureLeft = 0;
    d.PictureTop = 60;
    d.Picture = {3000, 2000};
    d.Ok = {1215, 495};
    const auto out = LayOutSupport(d);
    EXPECT_DOUBLE_EQ(out.WindowWidth, 3120);
    EXPECT_DOUBLE_EQ(out.WindowHeight, 3215);
    EXPECT_DOUBLE_EQ(out.OkTop, 2180);
    EXPECT_DOUBLE_EQ(out.OkLeft, 892.5);
    const double innerHeight = out.WindowHeight - 420;
    EXPECT_DOUBLE_EQ(out.OkTop - (d.PictureTop + d.Picture.Height), 120);
    EXPECT_DOUBLE_EQ(innerHeight - (out.OkTop + d.Ok.Height), 120);

    d.PictureLeft = 30;
    const auto shifted = LayOutSupport(d);
    // The left margin is repeated on the right: 30 + 3000 + 30 + 120 = 3180, and the button is
    // centred at (3060 - 1215) / 2 = 922.5.
    EXPECT_DOUBLE_EQ(shifted.WindowWidth, 3180);
    EXPECT_DOUBLE_EQ(shifted.OkLeft, 922.5);
}

TEST(Twips, ConvertWithTheScreensDpi) {
    EXPECT_DOUBLE_EQ(common::TwipsPerPixel(96), 15);
    EXPECT_DOUBLE_EQ(common::TwipsPerPixel(120), 12);
    EXPECT_EQ(common::TwipsToPixels(4740, 15), 316);
    EXPECT_EQ(common::TwipsToPixels(22.5, 15), 2);  // 1.5 -> 2
    EXPECT_EQ(common::TwipsToPixels(37.5, 15), 2);  // 2.5 -> 2
}

TEST(CenterForm, PlacesAWindowOnTheRealScreen) {
    TestApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->geometry().size(), QSize(1024, 768)) << "screen-1024x768.json not in use";
    ASSERT_DOUBLE_EQ(screen->logicalDotsPerInch(), 96);
    QWidget window;
    window.resize(443, 368);  // 6645 x 5520 twips
    // x is 4358 / 15 = 290.53, rounded to 291, and y is 2136 / 15 = 142.4, rounded to 142.
    common::CenterForm(window);
    // 2136 and 4358 twips.
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(291, 142));
}
