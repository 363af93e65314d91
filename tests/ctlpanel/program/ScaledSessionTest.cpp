// The real ctlpanel on a desktop of 144 dpi (Xft.dpi), drawn in the
// screen's own pixels: 10 twips to the pixel, as the offscreen screen
// tests/fixtures/screen-1280x1024-144dpi.json has it. The device list keeps
// the whole of its frame.

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>

#include "ProgramFixture.h"
#include "support/XClient.h"

namespace {

using namespace std::chrono_literals;
using namespace program_test;

class ScaledSessionTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Room for the windows at 10 twips to the pixel.
        session = std::make_unique<DesktopSession>(GetParam(), 1280, 1024);
        if (!HaveDesktop(*session)) {
            return;
        }
        // The resource stays while a client is connected; this one lasts the test.
        client = std::make_unique<XClient>(Display());
        ASSERT_TRUE(client->Connected());
        const std::string resources = "Xft.dpi:\t144\n";
        xcb_connection_t* c = client->Connection();
        xcb_change_property(c, XCB_PROP_MODE_REPLACE,
                            xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                            client->Atom("RESOURCE_MANAGER"), XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(resources.size()), resources.data());
        xcb_flush(c);
    }

    std::unique_ptr<XClient> client;
};

TEST_P(ScaledSessionTest, TheDeviceListKeepsEachSideOfItsFrame) {
    // In the screen's pixels: Qt's own scaling would draw the designed pixels
    // one and a half times over instead.
    Start({{"QT_ENABLE_HIGHDPI_SCALING", "0"}});
    XClient& x = *client;
    const std::optional<XClient::Window> dialog = WaitForOnly(x, {664, 544}, 20s);
    ASSERT_TRUE(dialog);

    // 960, 2340, 4635 x 1740 twips.
    const int left = 96, top = 234, right = 96 + 464 - 1, bottom = 234 + 174 - 1;
    // A side is drawn when nearly all of its pixels are a line's grey or
    // darker, neither the list's white nor the window's light grey.
    const auto drawn = [&](int x0, int y0, int width, int height) {
        const XClient::Pixels pixels = x.Grab(*dialog, x0, y0, width, height);
        std::size_t lines = 0;
        for (std::uint32_t p : pixels) {
            lines += (p & 0xff) < 0xd0 && (p >> 8 & 0xff) < 0xd0 && (p >> 16 & 0xff) < 0xd0;
        }
        return !pixels.empty() && lines * 10 >= pixels.size() * 9;
    };
    const struct {
        const char* side;
        int x, y, width, height;
    } sides[] = {
        {"top", left + 2, top, right - left - 4, 1},
        {"bottom", left + 2, bottom, right - left - 4, 1},
        {"left", left, top + 2, 1, bottom - top - 4},
        {"right", right, top + 2, 1, bottom - top - 4},
    };
    for (const auto& s : sides) {
        SCOPED_TRACE(s.side);
        EXPECT_TRUE(XClient::WaitUntil([&] { return drawn(s.x, s.y, s.width, s.height); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, ScaledSessionTest, BothSessions, SessionParamName);

}  // namespace
