#pragma once

#include <QEvent>
#include <QWidget>
#include <array>
#include <functional>

#include "common/windows/CommonContext.h"
#include "controller/link/ControllerLink.h"
#include "ctlpanel/touchtest/DrawingSurface.h"
#include "ctlpanel/touchtest/TestLayout.h"
#include "ctlpanel/touchtest/TestState.h"

class QFrame;
class QLabel;
class QPushButton;
class QScreen;

namespace ctlpanel::touchtest {

// The full-screen drawing test, on the panel's monitor (the primary one when
// null): strokes in the chosen width and colour, and
// which mouse buttons the controller reports as held. While it is open the
// controller is in the drag-and-drop button mode; closing it gives the
// previous mode back and brings the main window back.
//
// The elements of a control array are named "lblWidth(0)" and so on.
class frmTest : public QWidget {
    Q_OBJECT
public:
    frmTest(controller::link::ControllerLink& link, common::CommonContext& context,
            QWidget* parent = nullptr, QScreen* monitor = nullptr);

    const TestState& State() const { return state_; }

    // The key that opens the accuracy check from here, told on the help line.
    static constexpr char AccuracyCheckKey = 'A';
    void OfferAccuracyCheck(std::function<void()> open);

    QFrame* picHead = nullptr;
    QLabel* imgIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdExit = nullptr;
    DrawingSurface* picHome = nullptr;
    QFrame* picMesg = nullptr;
    QLabel* lblHelpBox = nullptr;
    QLabel* lblHelp = nullptr;
    QLabel* lblWidthName = nullptr;
    std::array<QLabel*, WidthCount> lblWidth{};
    QLabel* lblColorName = nullptr;
    std::array<QLabel*, ColorCount> lblColor{};
    QLabel* lblButtonName = nullptr;
    std::array<QLabel*, IndicatorCount> lblButton{};

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Activate();
    // The button mode the controller had, or a box saying it could not be sent.
    void GiveTheModeBack();
    void LetGoOfThePointer();
    void SelectWidth(int index);
    void SelectColor(int index);
    void ShowWidthSelection(const std::optional<SelectionChange>& change);
    void ShowColorSelection(const std::optional<SelectionChange>& change);
    void SurfaceMouse(QEvent::Type type, int button, PixelPoint at);
    void LightIndicator(int buttonValue, bool lit);
    void LayOutHead();
    void LayOutMesg();

    controller::link::ControllerLink& link_;
    common::CommonContext& context_;
    TestState state_;
    std::function<void()> openCheck_;
};

}  // namespace ctlpanel::touchtest
