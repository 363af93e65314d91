/*
 * Builds the dialog that sets the power down time with one bar. A movement goes to model_ as Drag
 * while the thumb is held and as Settle otherwise; Refresh then updates the two changing labels
 * and the Apply button. SettingsWindow handles applying and cancelling.
 */
#include "ctlpanel/dialogs/frmSleepTime.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>

#include "common/windows/DesignFont.h"
#include "ctlpanel/context/ControlPanel.h"

namespace ctlpanel::dialogs {

namespace {

constexpr double FrameWidth = 5655, BarLeft = 240, BarWidth = FrameWidth - 2 * BarLeft;

// Call this after Label, which sets the normal font and plain colours and would undo both changes.
// Without a colour group, setColor covers the disabled state too.
void Emphasise(QLabel& label) {
    label.setFont(common::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText,
                     QColor::fromRgb(controller::settings::ToRgb(0x00FF0000)));  // blue
    label.setPalette(palette);
}

}  // namespace

// Not shown in the task bar, unlike the other dialogs.
frmSleepTime::frmSleepTime(ctlpanel::ControlPanel& panel)
    : SettingsWindow(panel, "frmSleepTime", 6615, 5445, 4680, Qt::Tool), model_(panel.Link) {
    Frame3 = Frame("Frame3", "  Power Down Timer Adjustment ", 480, 1320, FrameWidth, 3060);
    lblSS = Label(Frame3, "lblSS", "Disable Power Down Function", BarLeft, 480, BarWidth, 300,
                  Qt::AlignHCenter);
    Emphasise(*lblSS);
    Label1[3] = Label(Frame3, "Label1_3", "0", BarLeft, 1140, 900, 240, Qt::AlignLeft);
    Label1[4] = Label(Frame3, "Label1_4", "300", FrameWidth - BarLeft - 900, 1140, 900, 240,
                      Qt::AlignRight);
    hscSleepTime = Bar(Frame3, "hscSleepTime", model_.SleepTime(), BarLeft, 1440, BarWidth, 300);
    lblST =
        Label(Frame3, "lblST", "150", BarLeft + 900, 1860, BarWidth - 1800, 300, Qt::AlignHCenter);
    Emphasise(*lblST);
    Label1[1] = Label(Frame3, "Label1_1", "Short", BarLeft, 1860, 900, 240, Qt::AlignLeft);
    Label1[2] = Label(Frame3, "Label1_2", "Long", FrameWidth - BarLeft - 900, 1860, 900, 240,
                      Qt::AlignRight);

    // This replaces the first texts of lblSS and lblST with the model's; the captions at the bar's
    // ends stay.
    Load();

    // While the thumb is held the labels follow it; Apply waits for the value to settle.
    connect(hscSleepTime, &QScrollBar::valueChanged, this, [this](int v) {
        // Keys and the wheel move the bar without holding the thumb, so no release will follow and
        // the value settles at once.
        if (hscSleepTime->isSliderDown()) {
            model_.Drag(v);
        } else {
            model_.Settle(v);
        }
        Refresh();
    });
    // Letting go need not change the value, so valueChanged may not come: after a drag from 150 to
    // 200 the model has 200 only as a Drag until this settles it.
    connect(hscSleepTime, &QScrollBar::sliderReleased, this, [this] {
        model_.Settle(hscSleepTime->value());
        Refresh();
    });
}

void frmSleepTime::ShowModel() {
    lblST->setText(QString::fromStdString(model_.SecondsLabel()));
    lblSS->setText(QString::fromStdString(model_.TimerLabel()));
}

}  // namespace ctlpanel::dialogs
