/*
 * Checks the header that windows share: logo or vendor title, version label and icon.
 * WindowHeader::AddTo builds it as designed, LoadMainHeader then applies the install record and
 * logo file to the main window, and CopyMainHeader passes the result on to a dialog. That order
 * matters, since a dialog copies what the main window shows at that moment. ApplyFormHeader also
 * sets a dialog's caption, version and position, and CenterIcon places the icon in its frame.
 * Windows are mostly inspected without being shown.
 */
#include <gmock/gmock.h>

#include <QDialog>
#include <QFontInfo>
#include <QFrame>
#include <filesystem>
#include <map>

#include "BrandingFixture.h"
#include "common/windows/Branding.h"
#include "common/windows/WindowPlacement.h"

using common::HeaderPlacement;
using common::WindowHeader;

namespace {

// A designed face, or the face that stands in for it where it is missing.
::testing::Matcher<std::string> DesignedFace(const std::string& designed) {
    // Holds just the faces the tests name; at() throws for any other, so a new designed face needs
    // an entry here.
    const std::map<std::string, std::string> standIns = {
        {"MS Sans Serif", "Liberation Sans Narrow"},
        {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"}};
    return ::testing::AnyOf(designed, standIns.at(designed));
}

}  // namespace

TEST_F(Branding, HeaderControlsSitWhereTheyWereDesigned) {
    const struct {
        HeaderPlacement placement;
        QRect logo;
        QRect icon;
    } cases[] = {
        // 480, 360, 4740 x 780 and 5280, 360, 780 x 780 twips, 15 to the pixel.
        {HeaderPlacement::Standard, {32, 24, 316, 52}, {352, 24, 52, 52}},
        {HeaderPlacement::AutoapplyMain, {28, 24, 316, 52}, {348, 24, 52, 52}},
    };
    // AutoapplyMain moves logo and icon 4 pixels (60 twips) to the left and changes nothing else
    // that is checked. The title's position is relative to picLogo, its parent, so it is the same
    // in both cases.
    for (const auto& c : cases) {
        QWidget window;
        const WindowHeader h =
            WindowHeader::AddTo(window, common::AutoloadVersionCaption, c.placement);
        EXPECT_EQ(h.picLogo->geometry(), c.logo);
        EXPECT_EQ(h.picIcon->geometry(), c.icon);
        // The frame takes 2 pixels on each side: 52 - 4 = 48. Centring the icon relies on this
        // inner size.
        EXPECT_EQ(h.picIcon->contentsRect().size(), QSize(48, 48));
        EXPECT_EQ(h.imgIcon->size(), QSize(32, 32));
        EXPECT_EQ(h.lblOemTitle->pos(), QPoint(0, 0));
        EXPECT_EQ(h.lblSystem->pos(), QPoint(0, 40));
        EXPECT_EQ(h.lblOemTitle->parentWidget(), h.picLogo);
        EXPECT_EQ(h.imgIcon->parentWidget(), h.picIcon);
    }
}

TEST_F(Branding, DesignedTitleAndVersionLabel) {
    QWidget window;
    const WindowHeader h = WindowHeader::AddTo(window, common::AutoloadVersionCaption);
    EXPECT_EQ(h.lblOemTitle->text(), "Morvane");
    EXPECT_THAT(h.lblOemTitle->font().family().toStdString(), DesignedFace("Times New Roman"));
    EXPECT_DOUBLE_EQ(h.lblOemTitle->font().pointSizeF(), 20.25);
    EXPECT_TRUE(h.lblOemTitle->font().bold());
    EXPECT_EQ(TextColour(h.lblOemTitle), QColor(255, 0, 0));
    // The caption ends in a blank because the version number is appended to it, as MakeMain does
    // with "2.1".
    EXPECT_EQ(h.lblSystem->text(), "Tactilis Autoload Version ");
    EXPECT_THAT(h.lblSystem->font().family().toStdString(), DesignedFace("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(h.lblSystem->font().pointSizeF(), 8.25);
    EXPECT_EQ(TextColour(h.lblSystem), QColor(0, 0, 255));
    // Faces this machine lacks come out in their stand-ins.
    EXPECT_THAT(QFontInfo(h.lblOemTitle->font()).family().toStdString(),
                DesignedFace("Times New Roman"));
    EXPECT_THAT(QFontInfo(h.lblSystem->font()).family().toStdString(),
                DesignedFace("MS Sans Serif"));
    // Sized to their texts.
    EXPECT_EQ(h.lblOemTitle->size(), h.lblOemTitle->sizeHint());
    EXPECT_EQ(h.lblSystem->size(), h.lblSystem->sizeHint());
}

TEST_F(Branding, EveryWindowShowsTheOneDrawingOfTheIcon) {
    QWidget first;
    QWidget second;
    const WindowHeader a = WindowHeader::AddTo(first, common::ConsoleVersionCaption);
    const WindowHeader b = WindowHeader::AddTo(second, common::ConsoleVersionCaption);
    // Checked first because null pixmaps also have equal cache keys, which would let the
    // comparison below pass with no icon at all.
    ASSERT_FALSE(a.imgIcon->pixmap().isNull());
    EXPECT_EQ(a.imgIcon->pixmap().size(), QSize(32, 32));
    // The same pixel data, not a second drawing of it.
    EXPECT_EQ(a.imgIcon->pixmap().cacheKey(), b.imgIcon->pixmap().cacheKey());
}

// The fixture's code "13200912" gives Times New Roman, bold and italic, 20 points, title colour 9
// (blue) and system colour 12 (red). The design has red and blue the other way round, so the
// colours show that the code was applied to both labels.
TEST_F(Branding, WithoutLogoTheMainWindowShowsTheVendorInItsStyle) {
    QWidget& window = MakeMain();
    common::LoadMainHeader(context, record, window);
    EXPECT_FALSE(context.LogoPresent);
    QLabel* title = Label(window, "lblOemTitle");
    // isVisibleTo asks whether the label would appear if the window were shown; isVisible would be
    // false for every label here, as the window stays hidden.
    EXPECT_TRUE(title->isVisibleTo(&window));
    EXPECT_EQ(title->text(), "Ulvin Systems");
    EXPECT_THAT(title->font().family().toStdString(), DesignedFace("Times New Roman"));
    EXPECT_TRUE(title->font().bold());
    EXPECT_TRUE(title->font().italic());
    EXPECT_EQ(title->font().pointSize(), 20);
    EXPECT_EQ(TextColour(title), QColor(0, 0, 255));
    EXPECT_EQ(TextColour(Label(window, "lblSystem")), QColor(255, 0, 0));
    EXPECT_EQ(Label(window, "lblSystem")->pos(), QPoint(0, 40));
    EXPECT_TRUE(Label(window, "picLogo")->pixmap().isNull());
}

// Each field falls back on its own. A size of 0 keeps the designed 20.25 points, but colour 0 is a
// real entry, black, so "20000000" turns both labels black. In "91301699" family 9 is unknown and
// keeps the face, style 1 is bold, size 30 applies, and colours 16 and 99 are ignored. A code of
// seven characters changes nothing at all, while style 0 does take away the designed bold.
TEST_F(Branding, StyleCodesThatChangeLittleOrNothing) {
    const struct {
        const char* code;
        const char* family;
        bool bold;
        bool italic;
        double points;
        QColor title;
        QColor system;
    } cases[] = {
        {"1320091", "Times New Roman", true, false, 20.25, {255, 0, 0}, {0, 0, 255}},  // 7 long
        {"20000000", "Arial", false, false, 20.25, {0, 0, 0}, {0, 0, 0}},
        // Outside the palette: the colour stays as designed.
        {"91301699", "Times New Roman", true, false, 30, {255, 0, 0}, {0, 0, 255}},
        {"1016-1-1", "Times New Roman", false, false, 16, {255, 0, 0}, {0, 0, 255}},
        {"2xyzabcd", "Arial", false, false, 20.25, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        record.VenderStyle = c.code;
        // A new window for each code starts from the design again, so nothing carries over from
        // the code before.
        QWidget& window = MakeMain();
        common::LoadMainHeader(context, record, window);
        const QLabel* title = Label(window, "lblOemTitle");
        EXPECT_THAT(title->font().family().toStdString(), DesignedFace(c.family)) << c.code;
        EXPECT_EQ(title->font().bold(), c.bold) << c.code;
        EXPECT_EQ(title->font().italic(), c.italic) << c.code;
        EXPECT_DOUBLE_EQ(title->font().pointSizeF(), c.points) << c.code;
        EXPECT_EQ(TextColour(title), c.title) << c.code;
        EXPECT_EQ(TextColour(Label(window, "lblSystem")), c.system) << c.code;
    }
}

TEST_F(Branding, TheLogoReplacesTheTitleInTheMainWindow) {
    WriteBitmap("brandmark.BMP", 300, 50);  // letter case of the file does not matter
    QWidget& window = MakeMain();
    common::LoadMainHeader(context, record, window);
    EXPECT_TRUE(context.LogoPresent);
    EXPECT_FALSE(Label(window, "lblOemTitle")->isVisibleTo(&window));
    // With a logo the version label moves from (0, 40) to (2, 38); without one it stays where it
    // was designed.
    EXPECT_EQ(Label(window, "lblSystem")->pos(), QPoint(2, 38));
    EXPECT_EQ(Label(window, "picLogo")->pixmap().size(), QSize(300, 50));
}

// It is not enough that the file exists: LogoPresent depends on its being readable as a picture,
// and otherwise the vendor title stays.
TEST_F(Branding, ALogoThatIsNoPictureCountsAsNoLogo) {
    WriteText("Brandmark.Bmp");
    QWidget& window = MakeMain();
    common::LoadMainHeader(context, record, window);
    EXPECT_FALSE(context.LogoPresent);
    EXPECT_TRUE(Label(window, "lblOemTitle")->isVisibleTo(&window));
    EXPECT_EQ(Label(window, "lblOemTitle")->text(), "Ulvin Systems");
    EXPECT_EQ(Label(window, "lblSystem")->pos(), QPoint(0, 40));
}

TEST_F(Branding, AVendorNameWithMarkupIsShownAsWritten) {
    record.VenderName = "<b>A&B</b> " + std::string(300, 'x');
    QWidget& window = MakeMain();
    common::LoadMainHeader(context, record, window);
    // Left to guess the format, a QLabel would take the <b> for markup. text() returns the string
    // as set in either case, so this check is the one that covers how it is drawn.
    EXPECT_EQ(Label(window, "lblOemTitle")->textFormat(), Qt::PlainText);
    EXPECT_EQ(Label(window, "lblOemTitle")->text().toStdString(), record.VenderName);
}

TEST_F(Branding, ADialogCopiesTheMainWindowsTitleNotTheRecords) {
    QWidget& window = MakeMain();
    common::LoadMainHeader(context, record, window);
    // Set after LoadMainHeader, which would overwrite it. The record still says "Ulvin Systems",
    // so the dialog's text shows which source was used.
    Label(window, "lblOemTitle")->setText(QStringLiteral("As the main window shows it"));

    QDialog dialog;
    WindowHeader::AddTo(dialog, common::ConsoleVersionCaption);
    common::CopyMainHeader(context, record, dialog);
    const QLabel* title = Label(dialog, "lblOemTitle");
    EXPECT_EQ(title->text(), "As the main window shows it");
    EXPECT_TRUE(title->font().italic());
    EXPECT_EQ(TextColour(title), QColor(0, 0, 255));
    EXPECT_EQ(TextColour(Label(dialog, "lblSystem")), QColor(255, 0, 0));
}

TEST_F(Branding, ADialogShowsTheMainWindowsLogoWithoutReadingItAgain) {
    WriteBitmap("Brandmark.Bmp", 120, 40);
    QWidget& window = MakeMain();
    common::LoadMainHeader(context, record, window);
    // With the file gone, the logo can only come from the main window's label; the equal cache
    // keys below confirm that the pixmap is shared.
    std::filesystem::remove(install.File("Brandmark.Bmp"));

    QDialog dialog;
    WindowHeader::AddTo(dialog, common::ConsoleVersionCaption);
    common::CopyMainHeader(context, record, dialog);
    EXPECT_FALSE(Label(dialog, "lblOemTitle")->isVisibleTo(&dialog));
    EXPECT_EQ(Label(dialog, "lblSystem")->pos(), QPoint(2, 38));
    EXPECT_EQ(Label(dialog, "picLogo")->pixmap().cacheKey(),
              Label(window, "picLogo")->pixmap().cacheKey());
}

TEST_F(Branding, FormHeaderTakesCaptionAndVersionFromTheMainWindowAndPlacesTheDialog) {
    QWidget& window = MakeMain();
    common::LoadMainHeader(context, record, window);

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("designed caption"));
    dialog.setFixedSize(443, 368);  // 6645 x 5520 twips
    WindowHeader::AddTo(dialog, common::ConsoleVersionCaption);
    common::ApplyFormHeader(context, record, dialog);
    EXPECT_EQ(dialog.windowTitle(), "Tactilis Console");
    EXPECT_EQ(Label(dialog, "lblSystem")->text(), "Tactilis Console Version 2.1");
    EXPECT_EQ(Label(dialog, "lblOemTitle")->text(), "Ulvin Systems");
    EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(291, 142));
    const QLabel* icon = Label(dialog, "imgIcon");
    EXPECT_DOUBLE_EQ(icon->property("twipsTop").toDouble(), 120);
    EXPECT_DOUBLE_EQ(icon->property("twipsLeft").toDouble(), 120);
    EXPECT_EQ(icon->pos(), QPoint(10, 10));  // 2 pixels of frame and 8 inside
}

TEST_F(Branding, AnOddFrameGivesTheIconAHalfTwipOffset) {
    QWidget window;
    const WindowHeader h = WindowHeader::AddTo(window, common::ConsoleVersionCaption);
    h.picIcon->resize(53, 52);  // inner width 49 pixels = 735 twips
    // Has to run after the resize, since it works from the frame's present inner size. The icon is
    // 480 twips wide, so left is (735 - 480) / 2 = 127.5 and top (720 - 480) / 2 = 120. The
    // properties keep the half twip, which a whole-pixel position cannot.
    common::CenterIcon(window);
    EXPECT_DOUBLE_EQ(h.imgIcon->property("twipsLeft").toDouble(), 127.5);
    EXPECT_DOUBLE_EQ(h.imgIcon->property("twipsTop").toDouble(), 120);
}
