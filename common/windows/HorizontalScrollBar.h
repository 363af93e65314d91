#pragma once

#include <QScrollBar>

namespace common {

// The horizontal scroll bar of every window. Tab and a click give it the
// focus, which its thumb shows; then Left, Up and PageUp move it towards the
// minimum, Right, Down and PageDown towards the maximum, by its small or large
// change, and Home and End to the ends. (Qt's own bar takes no focus and
// turns Up and PageUp towards the maximum.)
class HorizontalScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit HorizontalScrollBar(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace common
