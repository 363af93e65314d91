/*
 * Draws lines, outlines and filled boxes on a picture box's canvas and passes key presses to a
 * callback as ASCII codes.
 */
#include "ctlpanel/calibration/DrawingSurface.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace ctlpanel::calibration {

void DrawingSurface::FillBox(int x1, int y1, int x2, int y2, const QColor& colour) {
    // Whole pixels, both corners included, as the drawing primitive has it.
    const QRect box(QPoint(std::min(x1, x2), std::min(y1, y2)),
                    QPoint(std::max(x1, x2), std::max(y1, y2)));
    QPainter painter(&Canvas());
    painter.fillRect(box, colour);
    update(box);
}

void DrawingSurface::Line(int x1, int y1, int x2, int y2, const QColor& colour) {
    // Straight lines become one-pixel-thick boxes, so both end pixels are filled and just that
    // strip is repainted.
    if (x1 == x2 || y1 == y2) {
        FillBox(x1, y1, x2, y2, colour);
        return;
    }
    QPainter painter(&Canvas());
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transformation.
    painter.setPen(QPen(colour, 0));
    painter.drawLine(x1, y1, x2, y2);
    update();
}

// The sides overlap at the corners, so a translucent colour would be blended twice there.
void DrawingSurface::Outline(int x1, int y1, int x2, int y2, const QColor& colour) {
    FillBox(x1, y1, x2, y1, colour);
    FillBox(x1, y2, x2, y2, colour);
    FillBox(x1, y1, x1, y2, colour);
    FillBox(x2, y1, x2, y2, colour);
}

void DrawingSurface::keyPressEvent(QKeyEvent* event) {
    int code = -1;
    if (event->key() == Qt::Key_Escape) {
        code = 27;
    } else if (!event->text().isEmpty() && event->text().at(0).unicode() < 128) {
        code = event->text().at(0).unicode();
    }
    if (code >= 0 && KeyPressed) {
        KeyPressed(code);
        return;
    }
    // Keys without an ASCII code, such as the arrows, and all keys while no callback is set get
    // the default handling, which lets the parent widget see them.
    QWidget::keyPressEvent(event);
}

}  // namespace ctlpanel::calibration
