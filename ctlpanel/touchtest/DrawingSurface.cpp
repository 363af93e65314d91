#include "ctlpanel/touchtest/DrawingSurface.h"

#include <QPainter>
#include <QPen>
#include <QResizeEvent>

namespace ctlpanel::touchtest {

namespace {

QImage WhitePicture(QSize size) {
    QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

}  // namespace

DrawingSurface::DrawingSurface(QWidget* parent)
    : QWidget(parent), picture_(WhitePicture(QSize(1, 1))) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);  // moves without a button reach the window too, and draw nothing
}

void DrawingSurface::Clear() {
    picture_ = WhitePicture(picture_.size());
    update();
}

void DrawingSurface::Draw(const Stroke& stroke, int penWidth, Rgb colour) {
    QPainter painter(&picture_);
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

void DrawingSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.drawImage(event->rect().topLeft(), picture_, event->rect());
}

void DrawingSurface::resizeEvent(QResizeEvent* event) {
    // Grows only, so that a drawing survives a smaller window in between.
    const QSize needed = picture_.size().expandedTo(event->size());
    if (needed != picture_.size()) {
        QImage grown = WhitePicture(needed);
        QPainter(&grown).drawImage(0, 0, picture_);
        picture_ = grown;
    }
    QWidget::resizeEvent(event);
}

}  // namespace ctlpanel::touchtest
