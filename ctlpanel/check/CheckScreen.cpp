/*
 * Picks the primary screen and turns a Qt screen into the monitor record the check measures with.
 */
#include "ctlpanel/check/CheckScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace ctlpanel::check {

QScreen* CheckScreen() {
    return QGuiApplication::primaryScreen();
}

// Qt's geometry is multiplied by the pixel ratio: a width of 1280 at ratio 1.5 becomes 1920 device
// pixels. The physical size is already in millimetres and is only rounded.
platform::desktop::Monitor MonitorOfScreen(const QScreen& screen) {
    const double ratio = screen.devicePixelRatio();
    const QRect area = screen.geometry();
    platform::desktop::Monitor m;
    m.Connector = screen.name().toStdString();
    m.X = static_cast<int>(std::lround(area.x() * ratio));
    m.Y = static_cast<int>(std::lround(area.y() * ratio));
    m.Width = static_cast<int>(std::lround(area.width() * ratio));
    m.Height = static_cast<int>(std::lround(area.height() * ratio));
    m.Primary = &screen == QGuiApplication::primaryScreen();
    m.WidthMm = static_cast<int>(std::lround(screen.physicalSize().width()));
    m.HeightMm = static_cast<int>(std::lround(screen.physicalSize().height()));
    return m;
}

}  // namespace ctlpanel::check
