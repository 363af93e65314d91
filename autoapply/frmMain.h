#pragma once

#include <QDialog>
#include <QLabel>
#include <array>
#include <functional>

#include "autoapply/DoubleClick.h"
#include "common/core/ProductVersion.h"
#include "common/windows/WindowHeader.h"
#include "platform/desktop/TopLevelWindows.h"

class QFrame;
class QGroupBox;
class QPushButton;
class QScrollBar;

namespace autoapply {

// What the version label shows after its caption.
inline constexpr const char* ProgramVersion = common::ProductVersion;

// A picture of the test area: says when the live settings count two presses
// on it as a double-click.
class TestPicture : public QLabel {
    Q_OBJECT
public:
    TestPicture(platform::desktop::LiveDoubleClick& live, QWidget* parent);

signals:
    void DoubleClicked();

protected:
    // Every press, however the toolkit delivers it, goes to the live
    // settings' rule; Qt's own rule decides nothing here.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    platform::desktop::LiveDoubleClick& live_;
    DoubleClickJudge judge_;
};

// The only window of autoapply: its header alone on a normal start, the
// editor of the double-click settings with "/SDC".
class frmMain : public QDialog {
    Q_OBJECT
public:
    // previousInstance: the platform's report that this program already runs.
    frmMain(Autoapply& program, platform::desktop::TopLevelWindows& windows, bool previousInstance);

    // The load; false when the program must end now.
    bool Load();

    common::WindowHeader Header;
    QFrame* Shape1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QScrollBar* hscTT = nullptr;
    QScrollBar* hscWW = nullptr;
    QScrollBar* hscHH = nullptr;
    std::array<QLabel*, 6> Label1{};
    QLabel* lblTT = nullptr;
    QLabel* lblWW = nullptr;
    QLabel* lblHH = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lblSiTT = nullptr;
    QLabel* lblSiWW = nullptr;
    QLabel* lblSiHH = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLabel* picTest = nullptr;
    TestPicture* imgOFF = nullptr;
    TestPicture* imgON = nullptr;
    QPushButton* cmdCandel = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;

    void Apply();
    bool TestAreaOn() const;
    // Esc, or the session ending the program: as Cancel.
    void reject() override;

signals:
    // OK or Cancel: the program ends.
    void Ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildEditor();
    void ShowLiveSettings();
    void UpdateApplyState();
    void ShowTestState(bool on);
    void OpenAbout();
    void End();

    Autoapply& program_;
    platform::desktop::TopLevelWindows& windows_;
    bool previousInstance_;
};

// The two test pictures, 32 × 32 pixels.
QPixmap TestPictureOff();
QPixmap TestPictureOn();

}  // namespace autoapply
