/*
 * A horizontal scroll bar that takes keyboard focus, turns keys into slider actions and marks the
 * focus on its slider. Keys without an action go on to QScrollBar, and the focus mark is painted
 * over the bar that QScrollBar has drawn.
 */
#include "common/windows/HorizontalScrollBar.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QStylePainter>

namespace common {

namespace {

// Up and Down work like Left and Right although the bar is horizontal; only the key counts, not
// modifiers or layout direction.
QAbstractSlider::SliderAction ScrollBarKeyAction(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            return QAbstractSlider::SliderSingleStepSub;
        case Qt::Key_Right:
        case Qt::Key_Down:
            return QAbstractSlider::SliderSingleStepAdd;
        case Qt::Key_PageUp:
            return QAbstractSlider::SliderPageStepSub;
        case Qt::Key_PageDown:
            return QAbstractSlider::SliderPageStepAdd;
        case Qt::Key_Home:
            return QAbstractSlider::SliderToMinimum;
        case Qt::Key_End:
            return QAbstractSlider::SliderToMaximum;
        default:
            return QAbstractSlider::SliderNoAction;
    }
}

}  // namespace

HorizontalScrollBar::HorizontalScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    // Both Tab and a click give focus, without which no keys would reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
}

void HorizontalScrollBar::keyPressEvent(QKeyEvent* event) {
    const SliderAction action = ScrollBarKeyAction(event->key());
    if (action == SliderNoAction) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    // The slider applies its own step sizes and keeps the value in range; accepting the event then
    // stops it from going on to the parent.
    triggerAction(action);
    event->accept();
}

void HorizontalScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // The styles draw no focus on a scroll bar; without a mark the keys
    // would seem to go nowhere.
    QStyleOptionSlider bar;
    initStyleOption(&bar);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Computed at each paint, so the mark follows the slider; 2 pixels in from every side keep it
    // within the edge.
    focus.rect = style()
                     ->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider, this)
                     .adjusted(2, 2, -2, -2);
    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

}  // namespace common
