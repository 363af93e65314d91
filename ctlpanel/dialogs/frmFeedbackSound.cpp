/*
 * Builds the dialog for the sound option, tone and duration, and keeps it in step with its model.
 * Choosing an option or moving a bar changes model_ and calls Refresh, which comes back through
 * ShowModel to redraw the options, value labels and test button. SettingsWindow handles applying
 * and cancelling. The test button works through an event filter on its mouse presses and releases,
 * not through a clicked signal.
 */
#include "ctlpanel/dialogs/frmFeedbackSound.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "common/windows/DesignFont.h"
#include "ctlpanel/context/ControlPanel.h"

namespace ctlpanel::dialogs {

namespace {

constexpr double FrameWidth = 2760, FrameHeight = 960;

}  // namespace

frmFeedbackSound::frmFeedbackSound(ctlpanel::ControlPanel& panel)
    : SettingsWindow(panel, "frmFeedbackSound", 6540, 5085, 4380),
      model_(panel.Link, panel.Options) {
    Frame1 = Frame("Frame1", "  Feedback Sound Option  ", 480, 1320, 2700, 2895);
    // Names, model and array all count from 1. With four options the last starts at 420 + 3 * 600
    // = 2220 and ends at 2595, inside the frame's 2895.
    for (int i = 1; i <= controller::settings::FeedbackSoundModel::OptionCount; ++i) {
        QRadioButton* option = Option(Frame1, QStringLiteral("optFeedbackSound_%1").arg(i), 150,
                                      420 + (i - 1) * 600, 2490, 375);
        optFeedbackSound[static_cast<std::size_t>(i)] = option;
    }

    frameTone = Frame("frameTone", "  Tone  ", 3300, 1320, FrameWidth, FrameHeight);
    // The tone bar reads "High" at its left end and "Low" at its right. The middle text lasts only
    // until Load shows the model's.
    hscTone = BarWithLabels(frameTone, "hscTone", model_.Tone(), "lblTone", "9999", "High", "Low",
                            lblTone);
    frameDuration = Frame("frameDuration", "  Duration  ", 3300, 2400, FrameWidth, FrameHeight);
    hscDuration = BarWithLabels(frameDuration, "hscDuration", model_.Duration(), "lblDuration",
                                "99", "Short", "Long", lblDuration);

    cmdSoundTest = new QPushButton(QStringLiteral("Touch Here to Test"), this);
    cmdSoundTest->setObjectName(QStringLiteral("cmdSoundTest"));
    cmdSoundTest->setFont(common::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    cmdSoundTest->setGeometry(Twips(3300, 3480, FrameWidth, 735));
    cmdSoundTest->installEventFilter(this);

    Load();

    // Bound after the load: the load's own positions are no user's change.
    for (int i = 1; i <= controller::settings::FeedbackSoundModel::OptionCount; ++i) {
        connect(optFeedbackSound[static_cast<std::size_t>(i)], &QRadioButton::toggled, this,
                [this, i](bool on) {
                    // A change of option toggles two buttons, one off and one on; passing on only
                    // the latter makes it count once.
                    if (on) {
                        model_.ChooseOption(i);
                        Refresh();
                    }
                });
    }
    connect(hscTone, &QScrollBar::valueChanged, this, [this](int v) {
        model_.MoveTone(v);
        Refresh();
    });
    connect(hscDuration, &QScrollBar::valueChanged, this, [this](int v) {
        model_.MoveDuration(v);
        Refresh();
    });
}

// In the width of 2760 the bar spans 120 to 2640, and the labels below it meet at 720 and 2040
// without overlapping. label is the caller's own pointer and receives the middle label, which
// ShowModel writes to later.
QScrollBar* frmFeedbackSound::BarWithLabels(QGroupBox* frame, const char* barName,
                                            const controller::settings::BarValue& value,
                                            const char* labelName, const char* initial,
                                            const char* low, const char* high, QLabel*& label) {
    QScrollBar* bar = Bar(frame, barName, value, 120, 300, FrameWidth - 240, 255);
    Label(frame, nullptr, low, 120, 600, 600, 240, Qt::AlignLeft);
    Label(frame, nullptr, high, FrameWidth - 720, 600, 600, 240, Qt::AlignRight);
    label = Label(frame, labelName, initial, 720, 600, FrameWidth - 1440, 240, Qt::AlignHCenter);
    return bar;
}

// The bars are not written here: Bar places them at the start and the user moves them afterwards,
// so a Refresh during a drag leaves the thumb alone.
void frmFeedbackSound::ShowModel() {
    for (int i = 1; i <= controller::settings::FeedbackSoundModel::OptionCount; ++i) {
        ShowOption(*optFeedbackSound[static_cast<std::size_t>(i)], model_.Option(i));
    }
    lblTone->setText(QString::fromStdString(model_.ToneLabel()));
    lblDuration->setText(QString::fromStdString(model_.DurationLabel()));
    cmdSoundTest->setEnabled(model_.SoundTestEnabled());
}

// A single click calls PlaySoundTest twice, on press and on release, and a double click four
// times. The event still goes on to the button, which can draw itself pressed.
bool frmFeedbackSound::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmdSoundTest) {
        switch (event->type()) {
            // A second press of a double click is a press too.
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
                // The filter sees mouse events before the button does, even while it is disabled,
                // so the state must be tested here.
                if (cmdSoundTest->isEnabled()) {
                    model_.PlaySoundTest();
                }
                break;
            default:
                break;
        }
    }
    return SettingsWindow::eventFilter(watched, event);
}

}  // namespace ctlpanel::dialogs
