#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace common {

// A picture box whose drawing persists: what is drawn goes into a picture
// that the box paints from, so covering, hiding or resizing keeps it.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QWidget* parent, const QColor& background);

    QColor Background() const { return background_; }
    // A new background, and nothing drawn on it.
    void SetBackground(const QColor& colour);
    // Back to the background alone.
    void Clear();

    // The colour of one pixel as it would be painted now.
    QColor PixelAt(int x, int y) const;
    const QImage& Picture() const { return picture_; }

protected:
    // The picture to draw on, at least as large as the box; call update()
    // for what was drawn.
    QImage& Canvas();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Grow();

    QImage picture_;
    QColor background_;
};

}  // namespace common
