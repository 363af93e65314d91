/*
 * Answers a window walk from a vector whose order is the stacking order, finding each window by
 * its id. The hook may change that vector between steps, and an id of 0 stands for no window.
 */
#include "platform/desktop/FakeWindowList.h"

#include <algorithm>

namespace platform::desktop {

const FakeWindowList::Window* FakeWindowList::Find(WindowId id) const {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [id](const Window& w) { return w.Id == id; });
    return it == windows_.end() ? nullptr : &*it;
}

WindowId FakeWindowList::First() {
    return windows_.empty() ? 0 : windows_.front().Id;
}

WindowId FakeWindowList::Next(WindowId window) {
    // The hook runs before the search, since its changes to the list could invalidate an iterator
    // taken earlier.
    if (hook_) {
        hook_(*this, window);
    }
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [window](const Window& w) { return w.Id == window; });
    // A window gone from the list ends the walk just as the last one does.
    if (it == windows_.end() || ++it == windows_.end()) {
        return 0;
    }
    return it->Id;
}

WindowId FakeWindowList::Parent(WindowId window) {
    const Window* w = Find(window);
    return w == nullptr ? 0 : w->Parent;
}

std::string FakeWindowList::Title(WindowId window) {
    ++titleReads_;
    const Window* w = Find(window);
    return w == nullptr ? std::string() : w->Title;
}

void FakeWindowList::BringToFront(WindowId window) {
    // Recorded even when the id is not in the list.
    raised_.push_back(window);
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [window](const Window& w) { return w.Id == window; });
    if (it != windows_.end()) {
        // The others keep their order: raising C in A, B, C gives C, A, B.
        std::rotate(windows_.begin(), it, it + 1);
    }
}

}  // namespace platform::desktop
