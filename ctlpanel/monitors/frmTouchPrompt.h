#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QScreen;

namespace ctlpanel::monitors {

// One monitor's full-screen window while the panel's monitor is sought: lit,
// it asks in large letters to be touched; dark, it waits for its turn.
class frmTouchPrompt : public QWidget {
    Q_OBJECT
public:
    frmTouchPrompt(QScreen* monitor, const QString& title);

    void SetLit(bool lit);
    bool Lit() const { return lit_; }

    // A key pressed on the window, and a close request to it.
    std::function<void(int key)> KeyPressed;
    std::function<void()> CloseRequested;

    QLabel* lblTitle = nullptr;
    QLabel* lblPrompt = nullptr;
    QLabel* lblHelp = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    bool lit_ = true;
};

}  // namespace ctlpanel::monitors
