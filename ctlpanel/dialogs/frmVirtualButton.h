/*
 * Declares a settings window that pairs public widget pointers with one private model. The
 * constructor creates the widgets; after that Model() gives the base class access to the model,
 * and ShowModel() writes the model's state into the widgets.
 */
#pragma once

#include <array>

#include "controller/settings/VirtualButtonModel.h"
#include "ctlpanel/dialogs/SettingsWindow.h"

class QComboBox;

namespace ctlpanel::dialogs {

// How touches become mouse-button actions: the virtual button mode, the
// right-button function and the automatic right button's timing.
class frmVirtualButton : public SettingsWindow {
    Q_OBJECT
public:
    explicit frmVirtualButton(ctlpanel::ControlPanel& panel);

    QGroupBox* Frame1 = nullptr;
    // optVirtualButton(1) to (4); element 0 stays empty.
    std::array<QRadioButton*, controller::settings::VirtualButtonModel::ModeCount + 1>
        optVirtualButton{};
    QGroupBox* Frame2 = nullptr;
    // The index, 0 or 1, is the number handed to the model's ChooseFunction().
    std::array<QRadioButton*, 2> optRBFunction{};
    QComboBox* cboRBAutoMode = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* lblRBAutoSTime = nullptr;
    QComboBox* cboRBAutoSTime = nullptr;
    QLabel* lblRBAutoSTimeSec = nullptr;
    QLabel* lblRBAutoETime = nullptr;
    QComboBox* cboRBAutoETime = nullptr;
    QLabel* lblRBAutoETimeSec = nullptr;
    QLabel* lblRBAutoBeep = nullptr;
    QComboBox* cboRBAutoBeep = nullptr;

protected:
    controller::settings::SettingsDialog& Model() override { return model_; }
    // Dereferences the widget pointers unchecked, so it must not run before the constructor has
    // created them all.
    void ShowModel() override;

private:
    QComboBox* List(QWidget* parent, const char* name, const char* initial, double left, double top,
                    double width);

    controller::settings::VirtualButtonModel model_;
};

}  // namespace ctlpanel::dialogs
