#pragma once

#include <functional>

namespace platform::desktop {

// The pointer's display counter: the pointer shows while the counter is 0 or
// more. Whoever draws the pointer listens for the moments it changes.
class CursorCounter {
public:
    using VisibilityListener = std::function<void(bool visible)>;

    explicit CursorCounter(int start = 0) : counter_(start) {}

    // One step up (show) or down (hide); returns the new counter.
    int ShowCursor(bool show);

    int Counter() const { return counter_; }
    bool Visible() const { return counter_ >= 0; }

    void SetListener(VisibilityListener listener) { listener_ = std::move(listener); }

private:
    int counter_;
    VisibilityListener listener_;
};

}  // namespace platform::desktop
