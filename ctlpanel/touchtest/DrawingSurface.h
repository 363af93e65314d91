#pragma once

#include "common/windows/PictureBox.h"
#include "ctlpanel/touchtest/TestState.h"

namespace ctlpanel::touchtest {

// The drawing test's white picture box, drawn on stroke by stroke.
class DrawingSurface : public common::PictureBox {
    Q_OBJECT
public:
    explicit DrawingSurface(QWidget* parent = nullptr);

    void Draw(const Stroke& stroke, int penWidth, Rgb colour);
};

}  // namespace ctlpanel::touchtest
