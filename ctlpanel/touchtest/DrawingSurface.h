#pragma once

#include <QImage>
#include <QWidget>

#include "ctlpanel/touchtest/TestState.h"

namespace ctlpanel::touchtest {

// A white picture box whose drawing persists: strokes go to a picture that
// the box paints from, so covering or resizing the window keeps them.
class DrawingSurface : public QWidget {
    Q_OBJECT
  public:
    explicit DrawingSurface(QWidget* parent = nullptr);

    void Clear();
    void Draw(const Stroke& stroke, int penWidth, Rgb colour);
    const QImage& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace ctlpanel::touchtest
