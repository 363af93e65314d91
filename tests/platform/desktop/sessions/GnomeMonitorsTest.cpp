// GNOME's monitors as read from mutter's DisplayConfig. mutter cannot run
// here (no GPU session, no GNOME install), so tests/support/fake-mutter.py,
// a mutter-shaped object on a private session bus, serves GetCurrentState.

#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/sessions/GnomeMonitors.h"
#include "platform/desktop/sessions/GnomeTouchscreen.h"
#include "support/FakeMutter.h"
#include "support/SessionBus.h"

namespace {

using namespace platform::desktop;

Monitor Expected(const char* connector, int x, int width, int height, Rotation turn, bool primary,
                 const char* vendor, std::uint16_t product, std::uint32_t serial, int widthMm,
                 int heightMm, const char* productName, const char* serialName) {
    Monitor m;
    m.Connector = connector;
    m.X = x;
    m.Width = width;
    m.Height = height;
    m.Turn = turn;
    m.Primary = primary;
    m.EdidVendor = vendor;
    m.EdidProduct = product;
    m.EdidSerial = serial;
    m.WidthMm = widthMm;
    m.HeightMm = heightMm;
    m.EdidProductName = productName;
    m.EdidSerialName = serialName;
    return m;
}

class GnomeMonitorsTest : public testing::Test {
protected:
    void SetUp() override {
        if (bus.Address().empty()) {
            GTEST_SKIP() << "dbus-daemon is not installed (Debian: dbus-daemon)";
        }
    }
    SessionBus bus;
};

// The LG's EDID has its texts, which mutter names it by; the Dell's has
// none, so mutter gives the codes in hex, read back as codes. The Dell is
// turned by 90 degrees; the third monitor (off) is left out.
TEST_F(GnomeMonitorsTest, TheLayoutInDevicePixelsWithMuttersNames) {
    const Monitor dell = Expected("DP-2", 0, 1080, 1920, Rotation::Left, true, "DEL", 0xa0c4, 7,
                                  300, 530, "0xa0c4", "0x00000007");
    struct Case {
        const char* layout;
        int lgX;
        int desktopWidth;
    };
    // The LG at 1080: logical pixels at its scale 2 in the logical layout.
    for (const Case& c : {Case{"logical", 2160, 6000}, Case{"physical", 1080, 4920}}) {
        SCOPED_TRACE(c.layout);
        FakeMutter mutter(c.layout);
        ASSERT_TRUE(mutter.Ready()) << "tests/support/fake-mutter.py needs python3-gi";
        GnomeMonitors source;
        const auto layout = source.Layout();
        ASSERT_TRUE(layout) << source.Error();
        const Monitor lg = Expected("HDMI-1", c.lgX, 3840, 2160, Rotation::Normal, false, "GSM", 0,
                                    0, 600, 340, "LG ULTRAFINE", "904NTKF3B531");
        EXPECT_EQ(layout->Monitors, (std::vector<Monitor>{lg, dell}));
        EXPECT_EQ(layout->Width, c.desktopWidth);
        EXPECT_EQ(layout->Height, 2160);
    }
}

// What the mapper then writes is what mutter compares: its own names, and
// the connector where two monitors have the same.
TEST_F(GnomeMonitorsTest, TheOutputValueCarriesMuttersNames) {
    struct Case {
        const char* layout;
        const char* connector;
        std::vector<std::string> value;
    };
    const Case cases[] = {
        {"logical", "HDMI-1", {"GSM", "LG ULTRAFINE", "904NTKF3B531"}},
        {"logical", "DP-2", {"DEL", "0xa0c4", "0x00000007"}},
        {"alike", "DP-2", {"GSM", "LG ULTRAFINE", "904NTKF3B531", "DP-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.connector);
        FakeMutter mutter(c.layout);
        ASSERT_TRUE(mutter.Ready());
        GnomeMonitors source;
        const auto layout = source.Layout();
        ASSERT_TRUE(layout) << source.Error();
        const Monitor* onto = nullptr;
        for (const Monitor& m : layout->Monitors) {
            onto = m.Connector == c.connector ? &m : onto;
        }
        ASSERT_NE(onto, nullptr);
        EXPECT_EQ(GnomeOutputValue(onto, *layout), c.value);
    }
}

TEST_F(GnomeMonitorsTest, WithoutMutterOnTheBusTheErrorSaysSo) {
    GnomeMonitors source;
    EXPECT_FALSE(source.Layout());
    EXPECT_NE(source.Error().find("GNOME's monitors cannot be read from mutter"), std::string::npos)
        << source.Error();
}

}  // namespace
