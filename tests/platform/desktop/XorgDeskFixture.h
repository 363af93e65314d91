#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/desktop/Monitor.h"
#include "support/DesktopRequired.h"
#include "support/XorgDummy.h"

namespace platform::desktop {
inline void PrintTo(const Monitor& m, std::ostream* out) {
    *out << m.Connector << " " << m.Width << "x" << m.Height << "+" << m.X << "+" << m.Y << " turn "
         << static_cast<int>(m.Turn) << (m.ReflectX ? " reflect x" : "")
         << (m.ReflectY ? " reflect y" : "") << (m.Primary ? " primary" : "") << " EDID '"
         << m.EdidVendor << "' " << m.EdidProduct << " " << m.EdidSerial << " " << m.WidthMm << "x"
         << m.HeightMm << " mm";
}
}  // namespace platform::desktop

// A private Xorg of several monitors for each test; the test returns at
// once when it has none (see HaveDesktop).
class XorgDesk : public ::testing::Test {
protected:
    void SetUp() override { ready_ = HaveDesktop(xorg_); }

    // Two 1024x768 monitors side by side, DUMMY0 the primary on the left.
    bool SideBySide() {
        return xorg_.SetOutputs(
            {{.Connector = "DUMMY0", .Primary = true}, {.Connector = "DUMMY1", .X = 1024}});
    }

    static std::vector<platform::desktop::Monitor> ByConnector(
        std::vector<platform::desktop::Monitor> monitors) {
        std::sort(monitors.begin(), monitors.end(),
                  [](const auto& a, const auto& b) { return a.Connector < b.Connector; });
        return monitors;
    }

    XorgDummy xorg_;
    bool ready_ = false;
};
