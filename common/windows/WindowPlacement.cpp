/*
 * Converts design measures in twips to pixels of a widget's own screen, and places windows and the
 * header icon. The centring functions turn the current pixel sizes into twips, let the shared
 * layout functions work out the offsets, and convert back for the move. Without any screen the
 * conversions assume 96 dpi and CenterForm does nothing.
 */
#include "common/windows/WindowPlacement.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "common/core/ScreenLayout.h"
#include "common/core/Twips.h"

namespace common {

namespace {

QScreen* ScreenOf(const QWidget& widget) {
    QScreen* screen = widget.screen();
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

double TwipsPerPixelOf(const QWidget& widget) {
    QScreen* screen = ScreenOf(widget);
    const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
    return TwipsPerPixel(dpi > 0 ? dpi : 96.0);
}

QRect TwipsRect(const QWidget& widget, double left, double top, double width, double height) {
    const double tpp = TwipsPerPixelOf(widget);
    return QRect(TwipsToPixels(left, tpp), TwipsToPixels(top, tpp), TwipsToPixels(width, tpp),
                 TwipsToPixels(height, tpp));
}

void CoverScreen(QWidget& window) {
    QScreen* screen = ScreenOf(window);
    if (screen != nullptr) {
        window.setGeometry(screen->geometry());
    }
    // After the geometry, which would otherwise take the state back.
    window.setWindowState(Qt::WindowFullScreen);
}

void CenterForm(QWidget& window) {
    QScreen* screen = ScreenOf(window);
    if (screen == nullptr) {
        return;
    }
    const double tpp = TwipsPerPixelOf(window);
    const QSize screenSize = screen->geometry().size();
    // Decorations count only once the window has them; before it is first shown, the frame
    // geometry equals the plain geometry.
    const QSize windowSize = window.frameGeometry().size();
    const FormOrigin origin = CenterFormOrigin(
        {PixelsToTwips(screenSize.width(), tpp), PixelsToTwips(screenSize.height(), tpp)},
        {PixelsToTwips(windowSize.width(), tpp), PixelsToTwips(windowSize.height(), tpp)});
    // CenterFormOrigin is given sizes only, so the screen's own corner is added: on a monitor that
    // starts at x = 1920, a left offset of 100 pixels becomes 2020.
    const QPoint screenOrigin = screen->geometry().topLeft();
    window.move(window.frameGeometry().left(), screenOrigin.y() + TwipsToPixels(origin.Top, tpp));
    window.move(screenOrigin.x() + TwipsToPixels(origin.Left, tpp), window.frameGeometry().top());
}

void CenterIcon(QWidget& window) {
    auto* frame = window.findChild<QWidget*>(QStringLiteral("picIcon"));
    auto* icon = window.findChild<QWidget*>(QStringLiteral("imgIcon"));
    if (frame == nullptr || icon == nullptr) {
        return;
    }
    const double tpp = TwipsPerPixelOf(window);
    // Leaves out the frame's line: with the header's 2-pixel line, a 52-pixel frame has 48 pixels
    // inside, starting at 2, which is why the inner corner is added in the move.
    const QRect inner = frame->contentsRect();
    const double top =
        CenterIconOffset(PixelsToTwips(inner.height(), tpp), PixelsToTwips(icon->height(), tpp));
    const double left =
        CenterIconOffset(PixelsToTwips(inner.width(), tpp), PixelsToTwips(icon->width(), tpp));
    icon->setProperty("twipsTop", top);
    icon->setProperty("twipsLeft", left);
    icon->move(inner.left() + TwipsToPixels(left, tpp), inner.top() + TwipsToPixels(top, tpp));
}

}  // namespace common
