/*
 * Checks the matrix that maps an input device onto one monitor of the desktop, and the search that
 * finds a remembered monitor again. The matrix works in fractions, with device and desktop both
 * running from 0 to 1, so the tests scale its results by the desktop's size to compare pixels. The
 * search goes by the EDID; the connector only separates monitors with equal EDIDs or stands in
 * where there is none.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/Monitor.h"
#include "platform/desktop/PanelMapping.h"
#include "support/MonitorShown.h"

using platform::desktop::DesktopLayout;
using platform::desktop::FindMonitor;
using platform::desktop::IdentityMatrix;
using platform::desktop::IdentityOf;
using platform::desktop::Matrix;
using platform::desktop::MatrixOnto;
using platform::desktop::Monitor;
using platform::desktop::MonitorIdentity;
using platform::desktop::Rotation;

namespace {

struct Point {
    double x = 0;
    double y = 0;
};

// Where the server puts a device point (fractions of the device's range),
// in desktop pixels.
Point Lands(const Matrix& m, Point device, int width, int height) {
    // The nine values are stored row by row and applied to (x, y, 1). With a first row of 0.5, 0,
    // 0.5, a device x of 1 gives 0.5 + 0.5 = 1, the right edge, which is pixel 2048 on a desktop
    // that wide.
    const double x = m[0] * device.x + m[1] * device.y + m[2];
    const double y = m[3] * device.x + m[4] * device.y + m[5];
    const double w = m[6] * device.x + m[7] * device.y + m[8];
    return {x / w * width, y / w * height};
}

Monitor At(int x, int y, int width, int height, Rotation turn = Rotation::Normal,
           bool reflectX = false, bool reflectY = false) {
    return MonitorShown("DUMMY1", x, y, width, height, turn, reflectX, reflectY);
}

}  // namespace

// Three corners settle the whole mapping: with a last row of 0, 0, 1 it is affine, and three
// points not on one line fix such a map, so the fourth corner follows.
TEST(MatrixOnto, PutsTheDevicesCornersOnTheMonitorsPicture) {
    struct Case {
        const char* what;
        Monitor monitor;
        int desktopWidth, desktopHeight;
        // Where the device's top left, top right and bottom left land.
        Point topLeft, topRight, bottomLeft;
    };
    // The corners are worked out from the shown rectangle. Turned left, the monitor at x 1024 is
    // 768 wide, so the device's top left lands on the picture's top right at 1024 + 768 = 1792,
    // and the device's top edge runs down that side to y 1024.
    const Case cases[] = {
        {"alone on its desktop", At(0, 0, 1024, 768), 1024, 768, {0, 0}, {1024, 0}, {0, 768}},
        {"left of two", At(0, 0, 1024, 768), 2048, 768, {0, 0}, {1024, 0}, {0, 768}},
        {"right of two", At(1024, 0, 1024, 768), 2048, 768, {1024, 0}, {2048, 0}, {1024, 768}},
        {"below a smaller one",
         At(0, 768, 1280, 1024),
         1280,
         1792,
         {0, 768},
         {1280, 768},
         {0, 1792}},
        {"apart from the desktop's edges",
         At(1024, 100, 1920, 1080),
         2944,
         1280,
         {1024, 100},
         {2944, 100},
         {1024, 1180}},
        // Turned, the shown size is the mode's turned: 768 wide, 1024 high.
        {"turned left",
         At(1024, 0, 768, 1024, Rotation::Left),
         1792,
         1024,
         {1792, 0},
         {1792, 1024},
         {1024, 0}},
        {"inverted",
         At(0, 0, 1024, 768, Rotation::Inverted),
         2048,
         768,
         {1024, 768},
         {0, 768},
         {1024, 0}},
        {"turned right",
         At(0, 0, 768, 1024, Rotation::Right),
         1792,
         1024,
         {0, 1024},
         {0, 0},
         {768, 1024}},
        {"reflected in x",
         At(1024, 0, 1024, 768, Rotation::Normal, true),
         2048,
         768,
         {2048, 0},
         {1024, 0},
         {2048, 768}},
        {"reflected in y",
         At(0, 0, 1024, 768, Rotation::Normal, false, true),
         2048,
         768,
         {0, 768},
         {1024, 768},
         {0, 0}},
        {"reflected in both",
         At(0, 0, 1024, 768, Rotation::Normal, true, true),
         1024,
         768,
         {1024, 768},
         {0, 768},
         {1024, 0}},
        // The server reflects the turned picture: left then x is a transpose.
        {"turned left, reflected in x",
         At(0, 0, 768, 1024, Rotation::Left, true),
         768,
         1024,
         {0, 0},
         {0, 1024},
         {768, 0}},
        {"turned right, reflected in y",
         At(0, 0, 768, 1024, Rotation::Right, false, true),
         768,
         1024,
         {0, 0},
         {0, 1024},
         {768, 0}},
        {"inverted, reflected in x",
         At(0, 0, 1024, 768, Rotation::Inverted, true),
         1024,
         768,
         {0, 768},
         {1024, 768},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Matrix m = MatrixOnto(c.monitor, c.desktopWidth, c.desktopHeight);
        const std::pair<Point, Point> corners[] = {
            {{0, 0}, c.topLeft}, {{1, 0}, c.topRight}, {{0, 1}, c.bottomLeft}};
        for (const auto& [device, expected] : corners) {
            const Point at = Lands(m, device, c.desktopWidth, c.desktopHeight);
            // The matrix holds floats, and scaling by up to 2944 pixels enlarges their rounding,
            // so a hundredth of a pixel is allowed.
            EXPECT_NEAR(at.x, expected.x, 0.01) << "device " << device.x << "," << device.y;
            EXPECT_NEAR(at.y, expected.y, 0.01) << "device " << device.x << "," << device.y;
        }
        // The last row is compared exactly: it keeps the divisor in Lands at 1, so no perspective
        // enters the mapping.
        EXPECT_EQ(m[6], 0.0f);
        EXPECT_EQ(m[7], 0.0f);
        EXPECT_EQ(m[8], 1.0f);
    }
}

TEST(MatrixOnto, TheSecondOfTwoMonitorsAndTheWholeDesktopAsXHoldsThem) {
    // The scale is 1024 / 2048 = 0.5 and the offset 1024 / 2048 = 0.5, while the full height gives
    // 1 and 0. Floats hold these values exactly, so plain equality will do.
    EXPECT_EQ(MatrixOnto(At(1024, 0, 1024, 768), 2048, 768),
              (Matrix{0.5f, 0, 0.5f, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(MatrixOnto(At(0, 0, 1024, 768), 1024, 768), IdentityMatrix());
    EXPECT_EQ(IdentityMatrix(), (Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    // A desktop or monitor of no size cannot be mapped onto: left as it is.
    EXPECT_EQ(MatrixOnto(At(0, 0, 1024, 768), 0, 0), IdentityMatrix());
    EXPECT_EQ(MatrixOnto(At(0, 0, 0, 0), 2048, 768), IdentityMatrix());
}

namespace {

// Place and size are the same for all, so only the connector and the EDID fields can decide a
// search.
Monitor Named(const char* connector, const char* vendor, std::uint16_t product,
              std::uint32_t serial) {
    Monitor m = At(0, 0, 1024, 768);
    m.Connector = connector;
    m.EdidVendor = vendor;
    m.EdidProduct = product;
    m.EdidSerial = serial;
    return m;
}

}  // namespace

TEST(FindMonitor, TheEdidDecidesAndTheConnectorTellsAlikeOnesApart) {
    DesktopLayout layout;
    layout.Monitors = {
        Named("DUMMY0", "GSM", 1, 10),
        // Two of one model that give no serial.
        Named("DUMMY1", "DEL", 2, 0),
        Named("DUMMY2", "DEL", 2, 0),
        Named("DUMMY3", "", 0, 0),
    };
    const auto& m = layout.Monitors;
    struct Case {
        const char* what;
        MonitorIdentity kept;
        // Points into layout.Monitors, so that vector must not change while the cases are in use.
        // Comparing addresses is also what tells the twins apart, as their EDID fields are equal.
        const Monitor* found;
    };
    // A matching connector never outweighs a different EDID: DUMMY0 kept with serial 11 finds
    // nothing, although a monitor with serial 10 sits there. The twins share DEL, 2 and 0, so the
    // kept connector must be one of theirs; DUMMY7 is not, and neither twin is picked. Having no
    // EDID must match too, in both directions.
    const Case cases[] = {
        {"moved to another connector", {"HDMI-1", "GSM", 1, 10}, &m[0]},
        {"another serial of the model", {"DUMMY0", "GSM", 1, 11}, nullptr},
        {"another product of the vendor", {"DUMMY0", "GSM", 3, 10}, nullptr},
        {"the first of twins", {"DUMMY1", "DEL", 2, 0}, &m[1]},
        {"the second of twins", {"DUMMY2", "DEL", 2, 0}, &m[2]},
        {"a twin on a connector neither holds", {"DUMMY7", "DEL", 2, 0}, nullptr},
        {"without an EDID, by its connector", {"DUMMY3", "", 0, 0}, &m[3]},
        {"without an EDID, where one with an EDID is now", {"DUMMY0", "", 0, 0}, nullptr},
        {"with an EDID, where one without is now", {"DUMMY3", "ACR", 5, 5}, nullptr},
        {"gone", {"DUMMY9", "", 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindMonitor(layout, c.kept), c.found);
    }
    for (const Monitor& monitor : layout.Monitors) {
        SCOPED_TRACE(monitor.Connector);
        // An identity taken from a monitor must lead back to that same entry, for the twins and
        // the one without an EDID as well.
        EXPECT_EQ(FindMonitor(layout, IdentityOf(monitor)), &monitor);
    }
    EXPECT_EQ(FindMonitor(DesktopLayout{}, IdentityOf(m[0])), nullptr);
}
