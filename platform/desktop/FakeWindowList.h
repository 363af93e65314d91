#pragma once

#include <functional>
#include <vector>

#include "platform/desktop/TopLevelWindows.h"

namespace platform::desktop {

// A scripted desktop for tests: windows front-most first, optionally changed
// by a hook every time the walk steps on.
class FakeWindowList : public TopLevelWindows {
public:
    struct Window {
        WindowId Id = 0;
        WindowId Parent = 0;
        std::string Title;
    };

    using StepHook = std::function<void(FakeWindowList& list, WindowId from)>;

    explicit FakeWindowList(std::vector<Window> windows = {}) : windows_(std::move(windows)) {}

    WindowId First() override;
    WindowId Next(WindowId window) override;
    WindowId Parent(WindowId window) override;
    std::string Title(WindowId window) override;
    void BringToFront(WindowId window) override;

    std::vector<Window>& Windows() { return windows_; }
    void OnStep(StepHook hook) { hook_ = std::move(hook); }
    // Windows asked to come to the front, in order.
    const std::vector<WindowId>& Raised() const { return raised_; }
    // Title reads, to see what the walk looked at.
    int TitleReads() const { return titleReads_; }

private:
    const Window* Find(WindowId id) const;

    std::vector<Window> windows_;
    StepHook hook_;
    std::vector<WindowId> raised_;
    int titleReads_ = 0;
};

}  // namespace platform::desktop
