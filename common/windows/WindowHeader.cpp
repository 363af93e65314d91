/*
 * Builds the header controls in one call and hands back plain pointers to them. The logo box and
 * the icon frame are children of the window, and the labels and the icon are children of those, so
 * inner positions are relative and Qt deletes them all with the window. CenterIcon and the about
 * box later find controls by the object names set here.
 */
#include "common/windows/WindowHeader.h"

#include <QFrame>
#include <QLabel>

#include "common/windows/DesignFont.h"
#include "common/windows/ProgramIcon.h"
#include "common/windows/WindowPlacement.h"

namespace common {

namespace {

void SetTextColour(QLabel& label, const QColor& colour) {
    // The label gives its palette as const, so a copy is changed and set back.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

}  // namespace

WindowHeader WindowHeader::AddTo(QWidget& window, const QString& versionCaption,
                                 HeaderPlacement placement) {
    // For AutoapplyMain the logo box starts at 420 twips and the icon frame at 5220: 28 and 348
    // pixels at 15 twips per pixel.
    const double shift = placement == HeaderPlacement::AutoapplyMain ? 60 : 0;
    WindowHeader h;

    h.picLogo = new QLabel(&window);
    h.picLogo->setObjectName(QStringLiteral("picLogo"));
    h.picLogo->setGeometry(TwipsRect(window, 480 - shift, 360, 4740, 780));
    h.picLogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    h.picLogo->setFrameShape(QFrame::NoFrame);

    h.lblOemTitle = new QLabel(QStringLiteral("Morvane"), h.picLogo);
    h.lblOemTitle->setObjectName(QStringLiteral("lblOemTitle"));
    h.lblOemTitle->setTextFormat(Qt::PlainText);
    h.lblOemTitle->setFont(DesignFont(QStringLiteral("Times New Roman"), 20.25, true));
    SetTextColour(*h.lblOemTitle, QColor(255, 0, 0));
    h.lblOemTitle->move(0, 0);
    h.lblOemTitle->adjustSize();

    h.lblSystem = new QLabel(versionCaption, h.picLogo);
    h.lblSystem->setObjectName(QStringLiteral("lblSystem"));
    h.lblSystem->setTextFormat(Qt::PlainText);
    h.lblSystem->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    SetTextColour(*h.lblSystem, QColor(0, 0, 255));
    // Transparent, so a logo shows through.
    h.lblSystem->setAutoFillBackground(false);
    h.lblSystem->move(0, TwipsRect(window, 0, 600, 0, 0).top());
    h.lblSystem->adjustSize();

    h.picIcon = new QFrame(&window);
    h.picIcon->setObjectName(QStringLiteral("picIcon"));
    h.picIcon->setGeometry(TwipsRect(window, 5280 - shift, 360, 780, 780));
    h.picIcon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    h.picIcon->setLineWidth(2);

    h.imgIcon = new QLabel(h.picIcon);
    h.imgIcon->setObjectName(QStringLiteral("imgIcon"));
    // 480 twips are 32 pixels at 96 dpi, the pixmap's own size; at another resolution the label's
    // size differs and the picture is scaled to it.
    const QRect iconRect = TwipsRect(window, 0, 0, 480, 480);
    h.imgIcon->resize(iconRect.size());
    h.imgIcon->setScaledContents(true);
    h.imgIcon->setPixmap(ProgramIcon());
    return h;
}

}  // namespace common
