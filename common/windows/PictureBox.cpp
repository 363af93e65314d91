#include "common/windows/PictureBox.h"

#include <QPaintEvent>
#include <QPainter>

namespace common {

PictureBox::PictureBox(QWidget* parent, const QColor& background)
    : QWidget(parent), background_(background) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Clear();
}

void PictureBox::SetBackground(const QColor& colour) {
    background_ = colour;
    Clear();
}

void PictureBox::Clear() {
    picture_ =
        QImage(picture_.size().expandedTo(size()).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture_.fill(background_);
    update();
}

QColor PictureBox::PixelAt(int x, int y) const {
    if (!rect().contains(x, y) || !picture_.rect().contains(x, y)) {
        return background_;
    }
    return picture_.pixelColor(x, y);
}

QImage& PictureBox::Canvas() {
    Grow();
    return picture_;
}

void PictureBox::paintEvent(QPaintEvent* event) {
    Grow();
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    Grow();
    QWidget::resizeEvent(event);
}

void PictureBox::Grow() {
    // A hidden widget hears of its new size only when shown, so every
    // drawing looks at the size itself. Grown, the picture keeps what it
    // has; shrunk, it keeps the part out of sight for a later growth.
    if (picture_.width() >= width() && picture_.height() >= height()) {
        return;
    }
    QImage grown(picture_.size().expandedTo(size()), QImage::Format_RGB32);
    grown.fill(background_);
    QPainter painter(&grown);
    painter.drawImage(0, 0, picture_);
    painter.end();
    picture_ = grown;
}

}  // namespace common
