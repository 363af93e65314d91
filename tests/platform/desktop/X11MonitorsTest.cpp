/*
 * Checks how the monitors of an X desktop are read: the turn and reflection from RandR's bits, the
 * places and sizes from a real server, and the names from each output's EDID. The tests set
 * outputs or EDIDs through the fixture's server, read them back with Layout() over the reader's
 * own display connection, and compare the result in connector order. A read that fails gives no
 * layout and leaves the reason in Error(), both for a display never reached and for a server that
 * stops later.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "XorgDeskFixture.h"
#include "platform/desktop/x11/X11Monitors.h"
#include "support/EdidSamples.h"
#include "support/MonitorShown.h"

using platform::desktop::ApplyRandrRotation;
using platform::desktop::DesktopLayout;
using platform::desktop::Monitor;
using platform::desktop::Rotation;
using platform::desktop::X11Monitors;

namespace {}  // namespace

TEST(ApplyRandrRotation, TurnsAndReflectsAsRandrCountsAndGivesTheSizeAsShown) {
    // The millimetres are those expected after the turn: a quarter turn swaps them, so 598 x 336
    // becomes 336 x 598 for bits 2 and 8, while a half turn and the reflections leave them alone.
    struct Case {
        std::uint16_t rotation;
        Rotation turn;
        bool reflectX, reflectY;
        int widthMm, heightMm;
    };
    // RandR's bits: 1, 2, 4, 8 the turn by 0, 90, 180, 270 degrees
    // counter-clockwise, 16 and 32 the reflections.
    const Case cases[] = {
        {1, Rotation::Normal, false, false, 598, 336},
        {2, Rotation::Left, false, false, 336, 598},
        {4, Rotation::Inverted, false, false, 598, 336},
        {8, Rotation::Right, false, false, 336, 598},
        {1 | 16, Rotation::Normal, true, false, 598, 336},
        {2 | 32, Rotation::Left, false, true, 336, 598},
        {8 | 16 | 32, Rotation::Right, true, true, 336, 598},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        // Built anew for each case, because ApplyRandrRotation changes the monitor in place and a
        // second turn would start from swapped sizes.
        Monitor m = MonitorShown("DUMMY1", 0, 0, 1920, 1080);
        m.WidthMm = 598;
        m.HeightMm = 336;
        ApplyRandrRotation(m, c.rotation);
        EXPECT_EQ(m.Turn, c.turn);
        EXPECT_EQ(m.ReflectX, c.reflectX);
        EXPECT_EQ(m.ReflectY, c.reflectY);
        EXPECT_EQ(m.WidthMm, c.widthMm);
        EXPECT_EQ(m.HeightMm, c.heightMm);
    }
}

TEST(X11Monitors, WithoutADisplaySaysWhy) {
    X11Monitors monitors(":97");  // a display number nobody serves
    EXPECT_EQ(monitors.Layout(), std::nullopt);
    EXPECT_EQ(monitors.Error(), "Cannot reach the X display :97.");
}

TEST_F(XorgDesk, MonitorsAreReadAsRandrLaysThemOut) {
    if (!ready_) {
        return;
    }
    using O = XorgDummy::Output;
    struct Case {
        const char* what;
        std::vector<O> outputs;
        DesktopLayout layout;
    };
    // The desktop's size is the box around all monitors. With three of them the width is 1920 +
    // 1024 = 2944 and the height 1080 + 768 = 1848, though no monitor covers the lower right
    // corner.
    const Case cases[] = {
        {"side by side",
         {{.Connector = "DUMMY0", .Primary = true}, {.Connector = "DUMMY1", .X = 1024}},
         {2048,
          768,
          {MonitorShown("DUMMY0", 0, 0, 1024, 768, Rotation::Normal, false, false, true),
           MonitorShown("DUMMY1", 1024, 0, 1024, 768)}}},
        {"the second one left of the first, and primary",
         {{.Connector = "DUMMY0", .X = 1024}, {.Connector = "DUMMY1", .Primary = true}},
         {2048,
          768,
          {MonitorShown("DUMMY0", 1024, 0, 1024, 768),
           MonitorShown("DUMMY1", 0, 0, 1024, 768, Rotation::Normal, false, false, true)}}},
        // The dummy driver's CRTCs cannot turn or reflect (the server does
        // that only with a driver's shadow buffers): see ApplyRandrRotation.
        {"three of two sizes",
         {{.Connector = "DUMMY0", .Width = 1920, .Height = 1080},
          {.Connector = "DUMMY1", .X = 1920},
          {.Connector = "DUMMY2", .Y = 1080}},
         {2944,
          1848,
          {MonitorShown("DUMMY0", 0, 0, 1920, 1080), MonitorShown("DUMMY1", 1920, 0, 1024, 768),
           MonitorShown("DUMMY2", 0, 1080, 1024, 768)}}},
        {"one alone",
         {{.Connector = "DUMMY1"}},
         {1024, 768, {MonitorShown("DUMMY1", 0, 0, 1024, 768)}}},
    };
    // One reader serves all the cases, so each Layout() has to show the outputs as they are now
    // and not as an earlier call found them.
    X11Monitors monitors(xorg_.Display());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(xorg_.SetOutputs(c.outputs)) << xorg_.Error();
        const std::optional<DesktopLayout> read = monitors.Layout();
        ASSERT_TRUE(read) << monitors.Error();
        EXPECT_EQ(read->Width, c.layout.Width);
        EXPECT_EQ(read->Height, c.layout.Height);
        EXPECT_EQ(ByConnector(read->Monitors), c.layout.Monitors);
    }
}

TEST_F(XorgDesk, MonitorsAreNamedByTheEdidOfTheirOutput) {
    if (!ready_) {
        return;
    }
    ASSERT_TRUE(SideBySide()) << xorg_.Error();
    ASSERT_TRUE(xorg_.SetEdid("DUMMY1", edid_samples::Gsm)) << xorg_.Error();
    std::vector<std::uint8_t> broken = edid_samples::Dell;
    // An EDID block's bytes add up to 0 modulo 256. Flipping the lowest bit of one byte moves the
    // sum by one, so the block fails its check while its header stays whole.
    broken[20] ^= 0x01;  // checksum no longer holds
    ASSERT_TRUE(xorg_.SetEdid("DUMMY0", broken)) << xorg_.Error();

    X11Monitors monitors(xorg_.Display());
    auto read = monitors.Layout();
    ASSERT_TRUE(read) << monitors.Error();
    auto shown = ByConnector(read->Monitors);
    ASSERT_EQ(shown.size(), 2u);
    // DUMMY0 carries the broken block: the monitor is still listed, only without vendor, product
    // or size.
    EXPECT_EQ(shown[0].EdidVendor, "");
    EXPECT_EQ(shown[0].EdidProduct, 0);
    EXPECT_EQ(shown[0].WidthMm, 0);
    EXPECT_EQ(shown[1].EdidVendor, "GSM");
    EXPECT_EQ(shown[1].EdidProduct, 23423);
    EXPECT_EQ(shown[1].EdidSerial, 16892841u);
    EXPECT_EQ(shown[1].WidthMm, 598);
    EXPECT_EQ(shown[1].HeightMm, 336);
}

TEST_F(XorgDesk, MonitorsOfAServerThatWentAwaySayWhy) {
    if (!ready_) {
        return;
    }
    X11Monitors monitors(xorg_.Display());
    // A first good read shows that the connection worked, so the failure below comes from the
    // stopped server.
    ASSERT_TRUE(monitors.Layout()) << monitors.Error();
    xorg_.Stop();
    EXPECT_EQ(monitors.Layout(), std::nullopt);
    EXPECT_FALSE(monitors.Error().empty());
}
