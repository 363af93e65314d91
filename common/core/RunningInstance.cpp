#include "common/core/RunningInstance.h"

#include <unordered_set>

namespace common {

std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool starts = (byte & 0xC0) != 0x80;
        if (starts && characters++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

WindowId FindRunningInstance(platform::desktop::TopLevelWindows& windows, WindowId own,
                             const std::string& caption) {
    // A list reordered under the walk can lead back to a window already seen;
    // stopping there keeps the walk finite.
    // One that keeps growing under the walk is cut off at a size no desktop reaches.
    constexpr std::size_t MostWindows = 10000;
    std::unordered_set<WindowId> seen;
    for (WindowId window = windows.First();
         window != 0 && seen.size() < MostWindows && seen.insert(window).second;
         window = windows.Next(window)) {
        if (window == own || windows.Parent(window) != 0) {
            continue;
        }
        const std::string title = windows.Title(window);
        if (!title.empty() && FirstCharacters(title, WindowTitleBuffer - 1) == caption) {
            return window;
        }
    }
    return 0;
}

}  // namespace common
