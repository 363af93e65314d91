#pragma once

#include <string>

#include "platform/desktop/PanelMapping.h"
#include "platform/files/FileDescriptor.h"

namespace platform::desktop {

// sway's output and input events on a subscription of their own: a new
// output layout, or an input device added, can undo a mapping.
class SwayDesktopChanges : public DesktopChanges {
public:
    explicit SwayDesktopChanges(const std::string& socket = {});
    int Fd() const override { return fd_.Get(); }
    bool Drain() override;

private:
    files::FileDescriptor fd_;
    std::string pending_;
};

}  // namespace platform::desktop
