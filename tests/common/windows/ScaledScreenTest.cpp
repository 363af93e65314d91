#include <QFrame>
#include <QPushButton>
#include <QScreen>

#include "BrandingFixture.h"
#include "common/windows/Branding.h"
#include "common/windows/frmAbout.h"

TEST_F(Branding, TwipsFollowTheScreensDpi) {
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 144)
        << "screen-1280x1024-144dpi.json not in use";
    QWidget& window = MakeMain();
    common::LoadMainHeader(context, record, window);
    common::frmAbout about(context, record);
    EXPECT_EQ(about.size(), QSize(698, 288));  // 6975 x 2880 twips, 697.5 rounds to even
    EXPECT_EQ(Label(about, "picLogo")->geometry(), QRect(48, 36, 474, 78));
    EXPECT_EQ(about.findChild<QFrame*>("picIcon")->geometry(), QRect(528, 36, 78, 78));
    EXPECT_EQ(Label(about, "lblSystem")->pos(), QPoint(0, 60));
    EXPECT_EQ(about.cmdOK->geometry(), QRect(288, 204, 122, 50));  // 121.5 and 49.5 to even
    // Inner 74 pixels = 740 twips, icon 48 pixels = 480: 130 twips, 13 pixels, plus the frame.
    EXPECT_DOUBLE_EQ(Label(about, "imgIcon")->property("twipsTop").toDouble(), 130);
    EXPECT_EQ(Label(about, "imgIcon")->pos(), QPoint(15, 15));
    // Screen 12800 x 10240 twips: top 4352 - 1440 = 2912, left 6400 - 3490 = 2910.
    EXPECT_EQ(about.frameGeometry().topLeft(), QPoint(291, 291));
}
