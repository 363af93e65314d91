#include "ctlpanel/touchtest/DrawingSurface.h"

#include <QPainter>
#include <QPen>

namespace ctlpanel::touchtest {

DrawingSurface::DrawingSurface(QWidget* parent) : PictureBox(parent, Qt::white) {
    setMouseTracking(true);  // moves without a button reach the window too, and draw nothing
}

void DrawingSurface::Draw(const Stroke& stroke, int penWidth, Rgb colour) {
    QPainter painter(&Canvas());
    // Round ends so a dot is as wide as the line the same pen would draw.
    painter.setPen(
        QPen(QColor::fromRgb(colour), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPoint to(stroke.To.X, stroke.To.Y);
    if (stroke.Shape == Stroke::Kind::Dot) {
        painter.drawPoint(to);
    } else {
        painter.drawLine(QPoint(stroke.From.X, stroke.From.Y), to);
    }
    update();
}

}  // namespace ctlpanel::touchtest
