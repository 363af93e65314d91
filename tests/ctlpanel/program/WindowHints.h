#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/XClient.h"

namespace program_test {

enum class Frame { FixedDialog, None };

// What the window asks of any window manager in _MOTIF_WM_HINTS (flags,
// functions, decorations, ...): a fixed dialog keeps its title and may be
// moved, but neither minimised, maximised nor closed; a window without a
// frame has no decorations at all. (Openbox draws its close and minimise boxes
// whatever these say, so a close request must still be answered.)
inline testing::AssertionResult CarriesHints(XClient& x, const XClient::Window& w, Frame frame) {
    constexpr std::uint32_t Functions = 1, Decorations = 2;
    constexpr std::uint32_t AllFunctions = 1, Minimise = 8, Maximise = 16, Close = 32;
    constexpr std::uint32_t AllDecorations = 1, Title = 8;
    const std::vector<std::uint32_t> hints = x.Property32(w.id, "_MOTIF_WM_HINTS");
    std::string shown;
    for (std::uint32_t h : hints) {
        shown += " " + std::to_string(h);
    }
    if (hints.size() < 3) {
        return testing::AssertionFailure() << "no _MOTIF_WM_HINTS on \"" << w.title << "\"";
    }
    const std::uint32_t flags = hints[0], functions = hints[1], decorations = hints[2];
    bool right = false;
    if (frame == Frame::FixedDialog) {
        const bool titled =
            (flags & Decorations) == 0 || (decorations & (AllDecorations | Title)) != 0;
        right = (flags & Functions) != 0 && (functions & AllFunctions) == 0 &&
                (functions & (Minimise | Maximise | Close)) == 0 && titled;
    } else {
        right = (flags & Decorations) != 0 && decorations == 0;
    }
    if (!right) {
        return testing::AssertionFailure() << "\"" << w.title << "\" " << w.width << "x" << w.height
                                           << " carries _MOTIF_WM_HINTS" << shown;
    }
    return testing::AssertionSuccess();
}

}  // namespace program_test
