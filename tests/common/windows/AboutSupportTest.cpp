/*
 * Checks the About and Support windows: their layout, what they take over from the main window or
 * a picture file, and how OK leads back to the main window. The Branding fixture supplies the
 * install folder, record and context. The About tests make a main window and run LoadMainHeader on
 * it before building frmAbout, which takes its header from there. frmSupport loads its picture
 * while being built, so SupportPicturePath is set first. Expected pixels come from twips, 15 to
 * the pixel.
 */
#include <QPushButton>

#include "BrandingFixture.h"
#include "common/core/FileExists.h"
#include "common/windows/Branding.h"
#include "common/windows/frmAbout.h"
#include "common/windows/frmSupport.h"

using common::frmAbout;
using common::frmSupport;

// The position subtracts half the window's size, dropping a half twip: 2880 / 2 = 1440 and 6975 /
// 2 = 3487. The results are then rounded to pixels: 3456 / 15 = 230.4 gives 230, and 4193 / 15 =
// 279.5 gives 280.
TEST_F(Branding, AboutWindowLayout) {
    QWidget& window = MakeMain();
    common::LoadMainHeader(context, record, window);
    frmAbout about(context, record);
    EXPECT_EQ(about.objectName(), "frmAbout");
    EXPECT_EQ(about.windowTitle(), " About");
    EXPECT_EQ(about.size(), QSize(465, 192));  // 6975 x 2880 twips
    EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(about.cmdOK->text(), "&OK");
    EXPECT_TRUE(about.cmdOK->isDefault());
    EXPECT_EQ(about.cmdOK->geometry(), QRect(192, 136, 81, 33));
    EXPECT_EQ(about.lblCopyright->pos(), QPoint(32, 100));
    EXPECT_EQ(about.lblCopyright->text(), common::CopyrightLine);
    EXPECT_TRUE(about.lblCopyright->wordWrap());
    EXPECT_EQ(TextColour(about.lblCopyright), QColor(0, 0, 128));
    EXPECT_EQ(about.lblCopyright->height(),
              about.lblCopyright->heightForWidth(about.lblCopyright->width()));
    // Top 4896 - 1440 = 3456 and left 7680 - 3487 = 4193 twips.
    EXPECT_EQ(about.frameGeometry().topLeft(), QPoint(280, 230));
    EXPECT_EQ(Label(about, "imgIcon")->pos(), QPoint(10, 10));
}

TEST_F(Branding, AboutWindowTakesVersionAndHeaderFromTheMainWindow) {
    // The pass without a logo has to come first, because the bitmap written in the second pass
    // stays in the install folder. MakeMain destroys the previous main window, so the reference is
    // taken anew in each pass.
    for (bool logo : {false, true}) {
        if (logo) {
            WriteBitmap("Brandmark.Bmp", 200, 45);
        }
        QWidget& window = MakeMain();
        common::LoadMainHeader(context, record, window);
        frmAbout about(context, record);
        EXPECT_EQ(about.windowTitle(), " About") << "keeps its own caption";
        EXPECT_EQ(Label(about, "lblSystem")->text(), "Tactilis Console Version 2.1");
        EXPECT_EQ(Label(about, "lblOemTitle")->isVisibleTo(&about), !logo);
        EXPECT_EQ(Label(about, "picLogo")->pixmap().isNull(), !logo);
        if (!logo) {
            EXPECT_EQ(Label(about, "lblOemTitle")->text(), "Ulvin Systems");
            EXPECT_TRUE(Label(about, "lblOemTitle")->font().italic());
        } else {
            EXPECT_EQ(Label(about, "lblSystem")->pos(), QPoint(2, 38));
        }
    }
}

TEST_F(Branding, OkInTheAboutWindowBringsTheMainWindowBack) {
    QWidget& window = MakeMain();
    common::LoadMainHeader(context, record, window);
    frmAbout about(context, record);
    about.show();
    // MakeMain does not show its window, so it can only become visible below through the click on
    // OK.
    ASSERT_FALSE(window.isVisible());
    about.cmdOK->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "hourglass left on";
}

TEST_F(Branding, ReturningToAMainWindowNotYetMadeMakesIt) {
    int made = 0;
    // The fixture keeps ownership of the window; Create hands out a plain pointer. The count shows
    // that the second return reuses the window.
    context.Main.Create = [&]() {
        ++made;
        return &MakeMain();
    };
    common::ReturnToMain(context.Main);
    EXPECT_EQ(made, 1);
    ASSERT_NE(context.Main.Window, nullptr);
    EXPECT_TRUE(context.Main.Window->isVisible());
    common::ReturnToMain(context.Main);
    EXPECT_EQ(made, 1);
}

TEST_F(Branding, SupportWindowGrowsAroundItsPicture) {
    MakeMain();
    WriteBitmap("brandsheet.bmp", 200, 100);
    // The file was written as "brandsheet.bmp", so this lookup has to find it whatever its letter
    // case.
    context.SupportPicturePath = common::VendorFilePath(record.InstallPath, "Brandsheet.Bmp");
    frmSupport support(context);
    EXPECT_EQ(support.objectName(), "frmSupport");
    EXPECT_TRUE(support.PictureShown());
    EXPECT_EQ(support.windowTitle(), "Tactilis Console");
    EXPECT_FALSE(support.windowFlags() & Qt::WindowCloseButtonHint);
    // The picture starts one 60-twip gap (4 pixels) down. Two gaps lie between it and the button,
    // and two below the button, which makes the five in the height.
    EXPECT_EQ(support.picSupport->geometry(), QRect(0, 4, 200, 100));
    // 3000 wide; 1500 + 5 x 60 + 495 = 2295 high.
    EXPECT_EQ(support.size(), QSize(200, 153));
    // Top 3 x 60 + 1500 = 1680; left (3000 - 1215) / 2 = 892.5 twips, 59.5 pixels.
    EXPECT_EQ(support.cmdOK->geometry(), QRect(60, 112, 81, 33));
    EXPECT_TRUE(support.cmdOK->isDefault());
    // Top 4896 - 1147 = 3749, left 7680 - 1500 = 6180 twips.
    EXPECT_EQ(support.frameGeometry().topLeft(), QPoint(412, 250));
}

// A file that is no picture and a path without a file must end the same way. No main window is
// made here, so building frmSupport must work without one.
TEST_F(Branding, SupportPictureThatCannotBeReadLeavesJustTheButton) {
    for (const char* kind : {"text", "missing"}) {
        if (std::string(kind) == "text") {
            WriteText("Brandsheet.Bmp");
        }
        context.SupportPicturePath =
            install.File(std::string(kind) == "text" ? "Brandsheet.Bmp" : "absent.bmp");
        frmSupport support(context);
        EXPECT_FALSE(support.PictureShown()) << kind;
        EXPECT_EQ(support.picSupport->size(), QSize(0, 0)) << kind;
        // A blank strip 1455 twips wide: the button keeps 120 twips either side.
        EXPECT_EQ(support.width(), 97) << kind;
        EXPECT_EQ(support.cmdOK->x(), 8) << kind;
        // The height is only bounded from below: the button must fit inside the window.
        EXPECT_GE(support.height(), support.cmdOK->geometry().bottom()) << kind;
    }
}

TEST_F(Branding, OkInTheSupportWindowBringsTheMainWindowBack) {
    QWidget& window = MakeMain();
    WriteBitmap("Brandsheet.Bmp", 50, 50);
    context.SupportPicturePath = install.File("Brandsheet.Bmp");
    frmSupport support(context);
    support.show();
    support.cmdOK->click();
    EXPECT_FALSE(support.isVisible());
    EXPECT_TRUE(window.isVisible());
}
