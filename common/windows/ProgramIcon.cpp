#include "common/windows/ProgramIcon.h"

#include <QPainter>

namespace common {

namespace {

// Drawn rather than shipped as a file, so that it cannot go missing.
QPixmap DrawIcon() {
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(64, 64, 64), 1.5));
    p.setBrush(QColor(192, 192, 192));
    p.drawRoundedRect(QRectF(2.5, 3.5, 27, 20), 2, 2);
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(QRectF(5.5, 6.5, 21, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 64, 64));
    p.drawRect(QRectF(13, 24, 6, 3));
    p.drawRect(QRectF(9, 27, 14, 2));
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(QPointF(19, 12), 3.5, 3.5);
    p.setPen(QPen(QColor(255, 255, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(19, 12), 6, 6);
    p.end();
    return icon;
}

}  // namespace

QPixmap ProgramIcon() {
    // Never destroyed: a pixmap must not outlive the application object, and
    // the last window may go after it.
    static const QPixmap* const icon = new QPixmap(DrawIcon());
    return *icon;
}

}  // namespace common
