#pragma once

#include <functional>

#include "common/windows/PictureBox.h"

namespace ctlpanel::calibration {

// The calibration screen's picture boxes: lines and boxes in whole pixels,
// and the keys pressed on them.
class DrawingSurface : public common::PictureBox {
    Q_OBJECT
public:
    DrawingSurface(QWidget* parent, const QColor& background) : PictureBox(parent, background) {}

    // Corners are inclusive, in either order.
    void Line(int x1, int y1, int x2, int y2, const QColor& colour);
    void Outline(int x1, int y1, int x2, int y2, const QColor& colour);
    void FillBox(int x1, int y1, int x2, int y2, const QColor& colour);

    // A key press, as its ASCII code.
    std::function<void(int)> KeyPressed;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace ctlpanel::calibration
