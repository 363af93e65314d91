// The real ctlpanel's message boxes under a window manager that draws their
// titles: each box is wide enough for its whole title. Read from the screen:
// the title bar of the box shows the same text as that of a wide window of
// the same title.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ProgramFixture.h"
#include "support/XClient.h"

namespace {

using namespace std::chrono_literals;
using namespace program_test;

// Where a title bar shows white, as the text of an active window's title is.
struct TitleInk {
    int width = 0, height = 0;
    std::vector<bool> ink;

    bool At(int x, int y) const { return ink[static_cast<std::size_t>(y * width + x)]; }

    static TitleInk Of(XClient& x, const XClient::Window& w) {
        const std::vector<std::uint32_t> extents = x.Property32(w.id, "_NET_FRAME_EXTENTS");
        TitleInk t;
        if (extents.size() != 4 || extents[2] == 0) {
            return t;
        }
        const int left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
        t.width = w.width + left + right;
        t.height = static_cast<int>(extents[2]);
        const XClient::Pixels pixels = x.GrabScreen(w.x - left, w.y - t.height, t.width, t.height);
        for (std::uint32_t p : pixels) {
            t.ink.push_back((p & 0xff) >= 0xf0 && (p >> 8 & 0xff) >= 0xf0 &&
                            (p >> 16 & 0xff) >= 0xf0);
        }
        if (t.ink.size() != static_cast<std::size_t>(t.width * t.height)) {
            t.ink.clear();
            t.width = t.height = 0;
        }
        return t;
    }

    // The widest run of columns with ink whose gaps are narrower than a
    // word's space: the title's text, beside the icon and the buttons.
    std::pair<int, int> Text() const {
        std::pair<int, int> widest{0, -1};
        int start = -1, last = -1;
        for (int x = 0; x <= width; ++x) {
            bool any = false;
            for (int y = 0; x < width && y < height && !any; ++y) {
                any = At(x, y);
            }
            if (any) {
                start = start < 0 ? x : start;
                last = x;
            }
            if (start >= 0 && (x == width || (!any && x - last > 8))) {
                if (last - start > widest.second - widest.first) {
                    widest = {start, last};
                }
                start = -1;
            }
        }
        return widest;
    }
};

class BoxTitleSessionTest : public ProgramFixture {};

TEST_P(BoxTitleSessionTest, TheWindowManagerShowsABoxsWholeTitle) {
    XClient x(Display());
    ASSERT_TRUE(x.Connected());
    Start({{"TOUCHSCREEN_BOXES", ""}});
    std::optional<XClient::Window> dialog = WaitForOnly(x, DeviceDialog, 20s);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(x.Focus(*dialog));
    // The line chosen and unchosen again: OK asks for a device.
    ASSERT_TRUE(WaitForListing(x, *dialog));
    ClickFirstLine(x, *dialog);
    std::this_thread::sleep_for(800ms);  // no double-click
    ASSERT_TRUE(ClickFirstLine(x, *dialog, {Control}));
    ASSERT_TRUE(x.Type('o', {Alt}));

    const std::string title = "  Validate USB Device";
    std::optional<XClient::Window> box;
    ASSERT_TRUE(XClient::WaitUntil([&] {
        for (const XClient::Window& w : x.Shown()) {
            if (w.title == title) {
                box = w;
            }
        }
        return box && x.Active() == box->id;
    })) << Describe(x.Shown());
    std::this_thread::sleep_for(300ms);  // its frame drawn active
    const TitleInk shown = TitleInk::Of(x, *box);
    ASSERT_GT(shown.width, 0) << "no title bar";

    const xcb_window_t other = x.OpenOther(title, 600, 100);
    ASSERT_NE(other, 0u);
    std::optional<XClient::Window> wide;
    for (const XClient::Window& w : x.Shown()) {
        if (w.id == other) {
            wide = w;
        }
    }
    ASSERT_TRUE(wide);
    std::this_thread::sleep_for(300ms);
    const TitleInk whole = TitleInk::Of(x, *wide);
    ASSERT_EQ(whole.height, shown.height);
    const auto [first, last] = whole.Text();
    ASSERT_GT(last - first, 40) << "no title text on the wide window";

    // The whole text somewhere on the box's bar, allowing a few pixels of
    // antialiasing on either side of the threshold.
    int inked = 0;
    for (int y = 0; y < whole.height; ++y) {
        for (int c = first; c <= last; ++c) {
            inked += whole.At(c, y) ? 1 : 0;
        }
    }
    int fewest = inked;
    for (int offset = 0; offset + (last - first) < shown.width; ++offset) {
        int differ = 0;
        for (int y = 0; y < whole.height; ++y) {
            for (int c = first; c <= last; ++c) {
                differ += whole.At(c, y) != shown.At(offset + c - first, y) ? 1 : 0;
            }
        }
        fewest = std::min(fewest, differ);
    }
    EXPECT_LE(fewest, inked / 20) << "the box's title bar shows another text: " << fewest << " of "
                                  << inked << " pixels differ; box " << box->width << " wide";
}

// Only a window manager draws titles.
INSTANTIATE_TEST_SUITE_P(Sessions, BoxTitleSessionTest, testing::Values(SessionKind::Openbox),
                         SessionParamName);

}  // namespace
