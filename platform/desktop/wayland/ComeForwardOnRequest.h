#pragma once

#include <QSocketNotifier>
#include <memory>
#include <string>

#include "platform/desktop/wayland/ComeForwardListener.h"

class QWindow;

namespace platform::desktop {

// The running start's answer to a later one, from the event loop: its shown
// window comes to the front with the later start's token, or is marked
// urgent where the compositor gives no activation.
class ComeForwardOnRequest {
public:
    ComeForwardOnRequest(const std::string& folder, const std::string& program,
                         const std::string& title);

private:
    void Serve();

    ComeForwardListener listener_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// The window of this program a user sees now: a modal one over the rest,
// else the one with the keyboard, else the last one shown. Null when none.
QWindow* ShownWindow();

}  // namespace platform::desktop
