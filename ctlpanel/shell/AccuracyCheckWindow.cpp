#include "ctlpanel/shell/AccuracyCheckWindow.h"

#include "ctlpanel/check/CheckScreen.h"
#include "ctlpanel/check/frmCheck.h"
#include "ctlpanel/context/ControlPanel.h"

namespace ctlpanel::shell {

check::frmCheck* OpenAccuracyCheck(ControlPanel& panel, const controller::check::PassMark& mark,
                                   CheckFinished finished) {
    QScreen* screen = check::CheckScreen();
    if (screen == nullptr) {
        return nullptr;
    }
    auto* window = new check::frmCheck(panel.Link, *screen, mark);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->Finished = std::move(finished);
    window->show();
    return window;
}

}  // namespace ctlpanel::shell
