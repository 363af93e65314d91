/*
 * Shows one picture with an OK button in a window sized to fit. The constructor loads the picture,
 * measures it and the button in twips, has LayOutSupport work out the window's size and the
 * button's place, and applies them in pixels before centring. The dialog ends through done(),
 * which brings the main window back, so the context held by reference must outlive it.
 */
#include "common/windows/frmSupport.h"

#include <QLabel>
#include <QPushButton>

#include "common/core/ScreenLayout.h"
#include "common/core/Twips.h"
#include "common/windows/ProgramIcon.h"
#include "common/windows/WindowFrame.h"
#include "common/windows/WindowPlacement.h"

namespace common {

frmSupport::frmSupport(CommonContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("frmSupport"));
    // A close request is an OK.
    SetWindowFrame(*this, WindowFrame::FixedDialog, [this] { accept(); });
    setWindowIcon(ProgramIcon());
    // A starting size, 320 by 240 pixels at 96 dpi: it goes into the layout as the window's size,
    // and the result replaces it.
    resize(TwipsRect(*this, 0, 0, 4800, 3600).size());

    picSupport = new QLabel(this);
    picSupport->setObjectName(QStringLiteral("picSupport"));
    picSupport->setFrameShape(QFrame::NoFrame);
    picSupport->move(TwipsRect(*this, 0, 60, 0, 0).topLeft());

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->resize(TwipsRect(*this, 0, 0, 1215, 495).size());
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    if (const QWidget* main = context.Main.Window.data()) {
        setWindowTitle(main->windowTitle());
    }
    QPixmap picture;
    // A failed load leaves a null pixmap of 0 by 0 pixels, so the label shrinks to nothing and the
    // layout takes another picture size below.
    pictureShown_ = picture.load(QString::fromStdString(context.SupportPicturePath));
    picSupport->setPixmap(picture);
    picSupport->resize(picture.size());

    const double tpp = TwipsPerPixelOf(*this);
    auto twips = [tpp](int pixels) { return PixelsToTwips(pixels, tpp); };
    SupportDesign design;
    // Decorations belong to the window manager here, so outer and inner agree.
    design.Window = {twips(width()), twips(height())};
    design.Inner = design.Window;
    design.PictureLeft = twips(picSupport->x());
    design.PictureTop = twips(picSupport->y());
    design.Picture = {twips(picSupport->width()), twips(picSupport->height())};
    design.Ok = {twips(cmdOK->width()), twips(cmdOK->height())};
    // At 96 dpi the button's 81 pixels are 1215 twips, so the strip is 1215 + 240 = 1455 twips
    // wide, or 97 pixels.
    if (!pictureShown_) {
        // Lay out as for a blank strip a little wider than the button, so
        // the button stays inside the window.
        design.Picture = {design.Ok.Width + 240, 0};
    }
    const SupportLayout layout = LayOutSupport(design);
    setFixedSize(TwipsToPixels(layout.WindowWidth, tpp), TwipsToPixels(layout.WindowHeight, tpp));
    cmdOK->move(TwipsToPixels(layout.OkLeft, tpp), TwipsToPixels(layout.OkTop, tpp));
    CenterForm(*this);
}

void frmSupport::done(int result) {
    QDialog::done(result);
    ReturnToMain(context_.Main);
}

}  // namespace common
