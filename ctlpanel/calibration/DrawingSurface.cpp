#include "ctlpanel/calibration/DrawingSurface.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace ctlpanel::calibration {

DrawingSurface::DrawingSurface(QWidget* parent, const QColor& background)
    : QWidget(parent), background_(background) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Clear();
}

void DrawingSurface::SetBackground(const QColor& colour) {
    background_ = colour;
    Clear();
}

void DrawingSurface::FillBox(int x1, int y1, int x2, int y2, const QColor& colour) {
    // Whole pixels, both corners included, as the drawing primitive has it.
    const QRect box(QPoint(std::min(x1, x2), std::min(y1, y2)),
                    QPoint(std::max(x1, x2), std::max(y1, y2)));
    Grow();
    QPainter painter(&drawing_);
    painter.fillRect(box, colour);
    update(box);
}

void DrawingSurface::Line(int x1, int y1, int x2, int y2, const QColor& colour) {
    if (x1 == x2 || y1 == y2) {
        FillBox(x1, y1, x2, y2, colour);
        return;
    }
    Grow();
    QPainter painter(&drawing_);
    painter.setPen(QPen(colour, 0));
    painter.drawLine(x1, y1, x2, y2);
    update();
}

void DrawingSurface::Outline(int x1, int y1, int x2, int y2, const QColor& colour) {
    FillBox(x1, y1, x2, y1, colour);
    FillBox(x1, y2, x2, y2, colour);
    FillBox(x1, y1, x1, y2, colour);
    FillBox(x2, y1, x2, y2, colour);
}

void DrawingSurface::Clear() {
    const QSize size = this->size().expandedTo(QSize(1, 1));
    drawing_ = QImage(size, QImage::Format_RGB32);
    drawing_.fill(background_);
    update();
}

QColor DrawingSurface::PixelAt(int x, int y) const {
    if (!rect().contains(x, y) || !drawing_.rect().contains(x, y)) {
        return background_;
    }
    return drawing_.pixelColor(x, y);
}

void DrawingSurface::paintEvent(QPaintEvent* event) {
    Grow();
    QPainter painter(this);
    painter.drawImage(event->rect(), drawing_, event->rect());
}

void DrawingSurface::Grow() {
    // A hidden widget hears of its new size only when shown, so every
    // drawing looks at the size itself. Grown, the drawing keeps what it
    // has; shrunk, it keeps the part out of sight for a later growth.
    if (drawing_.width() >= width() && drawing_.height() >= height()) {
        return;
    }
    QImage grown(drawing_.size().expandedTo(size()), QImage::Format_RGB32);
    grown.fill(background_);
    QPainter painter(&grown);
    painter.drawImage(0, 0, drawing_);
    painter.end();
    drawing_ = grown;
}

void DrawingSurface::resizeEvent(QResizeEvent* event) {
    Grow();
    QWidget::resizeEvent(event);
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
    QWidget::keyPressEvent(event);
}

}  // namespace ctlpanel::calibration
