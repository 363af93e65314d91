#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

namespace ctlpanel::calibration {

// A picture box drawn on with lines and boxes. What is drawn stays until
// Clear, so it survives the window system's repaints.
class DrawingSurface : public QWidget {
    Q_OBJECT
  public:
    explicit DrawingSurface(QWidget* parent, const QColor& background);

    QColor Background() const { return background_; }
    void SetBackground(const QColor& colour);

    // Corners are inclusive, in either order.
    void Line(int x1, int y1, int x2, int y2, const QColor& colour);
    void Outline(int x1, int y1, int x2, int y2, const QColor& colour);
    void FillBox(int x1, int y1, int x2, int y2, const QColor& colour);
    // Back to the background alone.
    void Clear();

    // The colour of one pixel as it would be painted now.
    QColor PixelAt(int x, int y) const;

    // A key press, as its ASCII code.
    std::function<void(int)> KeyPressed;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Grow();

    QImage drawing_;
    QColor background_;
};

}  // namespace ctlpanel::calibration
