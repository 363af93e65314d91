#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "common/windows/WindowHeader.h"
#include "controller/settings/SettingsDialog.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace ctlpanel {
struct ControlPanel;
}

namespace ctlpanel::dialogs {

// What the three settings windows share: the header, the Cancel/OK/Apply
// row bound to the model's pattern, the summary line in the main window,
// and the way back to it when the window unloads.
class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    common::WindowHeader Header;
    QPushButton* cmdCandel = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;

    void reject() override;
    void done(int result) override;

protected:
    // A fixed window of the designed size in twips, with its header and the
    // bottom button row at buttonTop.
    SettingsWindow(ctlpanel::ControlPanel& panel, const char* name, double width, double height,
                   double buttonTop, Qt::WindowFlags kind = Qt::Dialog);

    virtual controller::settings::SettingsDialog& Model() = 0;
    // Shows the model's state on the window's own controls.
    virtual void ShowModel() = 0;

    // The end of each window's load: the controls show the model, then the header.
    void Load();
    // After every user action: the controls and Apply follow the model.
    void Refresh();

    QRect Twips(double left, double top, double width, double height) const;
    // A frame whose caption alone is magenta.
    QGroupBox* Frame(const char* name, const char* caption, double left, double top, double width,
                     double height);
    QLabel* Label(QWidget* parent, const char* name, const char* caption, double left, double top,
                  double width, double height, Qt::Alignment align = Qt::AlignLeft);
    QRadioButton* Option(QWidget* parent, const QString& name, double left, double top,
                         double width, double height);
    static void ShowOption(QRadioButton& button, const controller::settings::OptionButton& shown);
    // A frame's magenta caption colour would pass to the controls it holds.
    static void KeepPlainText(QWidget& control);
    // A horizontal bar with the range and steps of value, its thumb where value stands.
    QScrollBar* Bar(QWidget* parent, const char* name, const controller::settings::BarValue& value,
                    double left, double top, double width, double height);

    ctlpanel::ControlPanel& panel_;

private:
    void Apply();
    void Ok();
    // The summary line in the main window after a write that went through,
    // or the box that says why it did not.
    void ShowApplied(const std::optional<std::string>& summary);

    bool unloaded_ = false;
};

}  // namespace ctlpanel::dialogs
