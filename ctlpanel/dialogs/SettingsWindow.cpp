/*
 * Gives the settings dialogs their common window, button row, control builders and exchange with
 * their model. A derived constructor builds its controls, calls Load to show the model, and then
 * connects signals that change the model and call Refresh. Apply and OK write through the model,
 * and ShowApplied passes the resulting summary to the main window or shows the failure. Accepting
 * and rejecting both reach done, which returns to the main window once.
 */
#include "ctlpanel/dialogs/SettingsWindow.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "common/core/MessageBoxes.h"
#include "common/windows/Branding.h"
#include "common/windows/BusyPointer.h"
#include "common/windows/DesignFont.h"
#include "common/windows/HorizontalScrollBar.h"
#include "common/windows/MainWindow.h"
#include "common/windows/ProgramIcon.h"
#include "common/windows/WindowFrame.h"
#include "common/windows/WindowPlacement.h"
#include "ctlpanel/context/ControlPanel.h"

namespace ctlpanel::dialogs {

namespace {

// An option takes a click anywhere on its designed area, as the toolkit the
// windows were designed in did, not only on its circle and text.
class AreaOption : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // The toolkit asks this when the mouse is pressed and released, so the blank space beside a
    // short caption counts too.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    // Tab enters a group on its chosen option, as on the designed desktop: the
    // toolkit would stop on the group's first, where an arrow only moves the
    // focus instead of choosing the next option.
    void focusInEvent(QFocusEvent* event) override {
        // Only Tab and Shift+Tab are redirected; focus from a click or an arrow key must stay
        // where it lands.
        const bool tabbed =
            event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        // If the third option is checked and Tab lands on the first, focus moves on to the third.
        // The search covers direct children of the same parent, which are also the options that
        // exclude each other. With none checked, focus stays here.
        if (tabbed && !isChecked() && parentWidget() != nullptr) {
            for (QRadioButton* other :
                 parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
                if (other != this && other->isChecked() && other->isEnabled() &&
                    other->isVisible()) {
                    // The checked option receives the same Tab reason but fails the isChecked test
                    // above, so the redirect cannot loop. The base call is skipped because focus
                    // has already moved on.
                    other->setFocus(event->reason());
                    return;
                }
            }
        }
        QRadioButton::focusInEvent(event);
    }
};

// In twips. The row takes 3 * 1215 + 2 * 105 = 3855, so a window 6540 wide keeps a margin of
// 1342.5 on each side.
constexpr double ButtonWidth = 1215, ButtonHeight = 495, ButtonGap = 105;

QFont ControlFont() {
    return common::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, false);
}

QColor QtColour(controller::settings::Colour colour) {
    return QColor::fromRgb(controller::settings::ToRgb(colour));
}

// Different kinds of control draw their text with different roles, so the helpers below set all
// three together.
constexpr QPalette::ColorRole TextRoles[] = {QPalette::WindowText, QPalette::ButtonText,
                                             QPalette::Text};

// The colour of enabled text; disabled text keeps the grey of the desktop.
void SetTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    for (QPalette::ColorRole role : TextRoles) {
        palette.setColor(QPalette::Active, role, colour);
        palette.setColor(QPalette::Inactive, role, colour);
    }
    widget.setPalette(palette);
}

}  // namespace

// The derived part does not exist yet while this runs, so nothing here may call Model or
// ShowModel. The button handlers do call them, but not before a click.
SettingsWindow::SettingsWindow(ctlpanel::ControlPanel& panel, const char* name, double width,
                               double height, double buttonTop, Qt::WindowFlags kind)
    : QDialog(nullptr, kind), panel_(panel) {
    setObjectName(QString::fromLatin1(name));
    // A close request is a Cancel.
    common::SetWindowFrame(*this, common::WindowFrame::FixedDialog, [this] { reject(); });
    setWindowIcon(common::ProgramIcon());
    setModal(false);
    setFixedSize(Twips(0, 0, width, height).size());
    Header = common::WindowHeader::AddTo(*this, panel.Common.VersionCaption);

    const auto button = [this](const char* objectName, const char* caption, double left,
                               double top) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setFont(ControlFont());
        b->setGeometry(Twips(left, top, ButtonWidth, ButtonHeight));
        return b;
    };
    // Cancel, OK and Apply, centred in the window's width.
    const double first = (width - 3 * ButtonWidth - 2 * ButtonGap) / 2;
    cmdCandel = button("cmdCandel", "&Cancel", first, buttonTop);
    cmdOK = button("cmdOK", "&OK", first + ButtonWidth + ButtonGap, buttonTop);
    cmdApply = button("cmdApply", "&Apply", first + 2 * (ButtonWidth + ButtonGap), buttonTop);
    cmdOK->setDefault(true);
    cmdApply->setEnabled(false);

    connect(cmdCandel, &QPushButton::clicked, this, &SettingsWindow::reject);
    connect(cmdOK, &QPushButton::clicked, this, &SettingsWindow::Ok);
    connect(cmdApply, &QPushButton::clicked, this, &SettingsWindow::Apply);
}

// Call this from the derived constructor once its controls exist, since ShowModel writes to them.
void SettingsWindow::Load() {
    ShowModel();
    // The load leaves Apply as the model's load rule set it.
    cmdApply->setEnabled(Model().ApplyEnabled());
    common::ApplyFormHeader(panel_.Common, panel_.Install.Record, *this);
}

// This runs inside the controls' own signal handlers, so a ShowModel that changes a control can
// lead back here. Such changes must stop once the control matches the model, as the test in
// ShowOption ensures.
void SettingsWindow::Refresh() {
    ShowModel();
    cmdApply->setEnabled(Model().ApplyEnabled());
}

void SettingsWindow::Apply() {
    common::BusyPointer busy(*this);
    // The outcome is shown before Refresh takes the new state of the Apply button from the model.
    ShowApplied(Model().Apply());
    Refresh();
}

// There are three outcomes: a summary, a failure text, or neither, in which case nothing is shown.
// The optional is tested and not the string, so an empty summary is still passed on.
void SettingsWindow::ShowApplied(const std::optional<std::string>& summary) {
    if (!summary) {
        if (!Model().WriteFailure().empty()) {
            common::ShowErrorBox(panel_.Common.Boxes, Model().WriteFailure(),
                                 windowTitle().toStdString());
        }
        return;
    }
    // The panel may have no receiver for summaries; the caption is then dropped.
    if (panel_.Summary != nullptr) {
        panel_.Summary->ShowSummary(Model().SummaryLabel(), *summary);
    }
}

void SettingsWindow::Ok() {
    common::BusyPointer busy(*this);
    // The model's Ok applies at most once, when Apply is enabled: after a
    // failed write its Apply would be enabled again.
    ShowApplied(Model().Ok());
    // The dialog closes even after a failed write, once ShowApplied has shown the reason.
    accept();
}

void SettingsWindow::reject() {
    // Cancel, Esc and the window manager's close all end here.
    common::BusyPointer busy(*this);
    // The model is cancelled before the base class closes the dialog, because closing runs done
    // and with it the return to the main window.
    Model().Cancel();
    QDialog::reject();
}

// The base class hides the dialog before the main window is brought back. unloaded_ is set ahead
// of that call, so a second done, even one reached from within it, does not return again.
void SettingsWindow::done(int result) {
    QDialog::done(result);
    if (!unloaded_) {
        unloaded_ = true;
        common::ReturnToMain(panel_.Common.Main);
    }
}

QRect SettingsWindow::Twips(double left, double top, double width, double height) const {
    return common::TwipsRect(*this, left, top, width, height);
}

QGroupBox* SettingsWindow::Frame(const char* name, const char* caption, double left, double top,
                                 double width, double height) {
    auto* frame = new QGroupBox(QString::fromLatin1(caption), this);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFont(common::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    frame->setGeometry(Twips(left, top, width, height));
    // Child widgets inherit this palette. Label and Bar therefore call KeepPlainText, and Option
    // sets a colour of its own.
    SetTextColour(*frame, QtColour(controller::settings::FrameCaptionColour));
    return frame;
}

QLabel* SettingsWindow::Label(QWidget* parent, const char* name, const char* caption, double left,
                              double top, double width, double height, Qt::Alignment align) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    // name may be null, which leaves the object name empty.
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setFont(ControlFont());
    label->setGeometry(Twips(left, top, width, height));
    KeepPlainText(*label);
    return label;
}

// The option starts without a caption; ShowOption later supplies text, choice and colour. Options
// under one parent exclude each other.
QRadioButton* SettingsWindow::Option(QWidget* parent, const QString& name, double left, double top,
                                     double width, double height) {
    auto* option = new AreaOption(parent);
    option->setObjectName(name);
    option->setFont(ControlFont());
    option->setGeometry(Twips(left, top, width, height));
    SetTextColour(*option, QtColour(controller::settings::OtherOptionColour));
    return option;
}

QScrollBar* SettingsWindow::Bar(QWidget* parent, const char* name,
                                const controller::settings::BarValue& value, double left,
                                double top, double width, double height) {
    auto* bar = new common::HorizontalScrollBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setGeometry(Twips(left, top, width, height));
    // The range must come before the value, because a scroll bar limits its value to the current
    // range, 0 to 99 at first: a position of 150 set too early would become 99.
    bar->setRange(value.Minimum(), value.Maximum());
    bar->setSingleStep(value.SmallChange());
    bar->setPageStep(value.LargeChange());
    bar->setValue(value.Position());
    KeepPlainText(*bar);
    return bar;
}

// The plain colours come from the application's palette, since the control's own may already have
// inherited the frame's colour. Setting them explicitly in all three groups keeps the parent's
// text colours from reaching the control.
void SettingsWindow::KeepPlainText(QWidget& control) {
    const QPalette plain = QApplication::palette(&control);
    QPalette palette = control.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : TextRoles) {
            palette.setColor(group, role, plain.color(group, role));
        }
    }
    control.setPalette(palette);
}

void SettingsWindow::ShowOption(QRadioButton& button,
                                const controller::settings::OptionButton& shown) {
    button.setText(QString::fromStdString(shown.Caption));
    // Options are only ever checked here; the toolkit unchecks the previous one. Once signals are
    // connected, this emits toggled like a user's choice.
    if (shown.Chosen && !button.isChecked()) {
        button.setChecked(true);
    }
    SetTextColour(button, QtColour(shown.TextColour));
}

}  // namespace ctlpanel::dialogs
