/*
 * Checks how FindRunningInstance picks the window of an earlier instance out of a front-to-back
 * window list. A table of fixed desktops covers what may match: not the caller's own window, none
 * with a parent, and only a title equal to the caption. The walk tests change the FakeWindowList
 * from its OnStep callback while the search steps through it, and expect 0, meaning nothing found,
 * instead of an endless walk. FirstCharacters, which cuts text by characters, is checked on its
 * own.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>
#include <vector>

#include "common/core/RunningInstance.h"
#include "platform/desktop/FakeWindowList.h"

using common::FindRunningInstance;
using common::WindowId;
using platform::desktop::FakeWindowList;

namespace {

const std::string Title = "Tactilis Console";
const WindowId Own = 100;

}  // namespace

// One desktop and the expected answer. A window is written as id, parent, title, with parent 0 for
// none; found is 0 when nothing may match.
struct FindCase {
    const char* what;
    std::vector<FakeWindowList::Window> windows;  // front-most first
    std::string caption;
    WindowId found;
};

inline void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.what;
}

class FindRunningInstanceTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindRunningInstanceTest, FindsTheEarlierInstance) {
    FakeWindowList list(GetParam().windows);
    EXPECT_EQ(FindRunningInstance(list, Own, GetParam().caption), GetParam().found)
        << GetParam().what;
}

// A title is cut to 127 characters, then compared with the whole caption, so a caption of 128 can
// equal no cut title. In the last case 126 a's and the two-byte é make 127 characters in 128
// bytes, and only the b is cut off.
INSTANTIATE_TEST_SUITE_P(
    Desktops, FindRunningInstanceTest,
    ::testing::Values(FindCase{"no windows", {}, Title, 0},
                      FindCase{"own window only", {{Own, 0, Title}}, Title, 0},
                      FindCase{"own window in front", {{Own, 0, Title}, {7, 0, Title}}, Title, 7},
                      FindCase{"a window with a parent", {{5, 9, Title}, {6, 0, Title}}, Title, 6},
                      FindCase{"empty title, empty caption", {{5, 0, ""}}, "", 0},
                      FindCase{"letter case differs", {{5, 0, "tactilis console"}}, Title, 0},
                      FindCase{"title longer than the caption", {{5, 0, Title + " 2"}}, Title, 0},
                      FindCase{"title shorter than the caption", {{5, 0, "Tactilis"}}, Title, 0},
                      FindCase{"first match front-most",
                               {{3, 0, "Other"}, {4, 0, Title}, {5, 0, Title}},
                               Title,
                               4},
                      FindCase{"only the first 127 characters count",
                               {{5, 0, std::string(127, 'a') + "tail"}},
                               std::string(127, 'a'),
                               5},
                      FindCase{"a 128-character caption never matches",
                               {{5, 0, std::string(200, 'a')}},
                               std::string(128, 'a'),
                               0},
                      FindCase{"127 characters, not bytes",
                               {{5, 0, std::string(126, 'a') + "\xC3\xA9" + "b"}},
                               std::string(126, 'a') + "\xC3\xA9",
                               5}));

TEST(FindRunningInstanceWalk, AWindowThatGoesDuringTheWalkEndsIt) {
    FakeWindowList list({{1, 0, "Other"}, {2, 0, "Other"}, {3, 0, Title}});
    // Index 1 holds window 2, so the window being stepped from disappears and the walk cannot
    // reach window 3, though its title matches.
    list.OnStep([](FakeWindowList& l, WindowId from) {
        if (from == 2) {
            l.Windows().erase(l.Windows().begin() + 1);
        }
    });
    EXPECT_EQ(FindRunningInstance(list, Own, Title), 0u);
}

TEST(FindRunningInstanceWalk, AListReorderedIntoALoopEnds) {
    FakeWindowList list({{1, 0, "Other"}, {2, 0, "Other"}});
    // Each window stepped from comes to the front, so the chain runs 1, 2, 1, 2, ...
    list.OnStep([](FakeWindowList& l, WindowId from) { l.BringToFront(from); });
    EXPECT_EQ(FindRunningInstance(list, Own, Title), 0u);
    // Two reads mean each window was looked at once and coming back to window 1 ended the walk.
    EXPECT_EQ(list.TitleReads(), 2);
}

TEST(FindRunningInstanceWalk, AListThatKeepsGrowingEnds) {
    FakeWindowList list({{1, 0, "Other"}});
    // Each step adds a window with a new id, so neither the end of the list nor a repeated id can
    // stop the walk.
    list.OnStep([](FakeWindowList& l, WindowId from) {
        l.Windows().push_back({from + 1, 0, "Other"});
    });
    EXPECT_EQ(FindRunningInstance(list, Own, Title), 0u);
}

TEST(FirstCharacters, CountsCharactersNotBytes) {
    EXPECT_EQ(common::FirstCharacters("abc", 2), "ab");
    EXPECT_EQ(common::FirstCharacters("abc", 5), "abc");
    EXPECT_EQ(common::FirstCharacters("\xC3\xA9\xC3\xA9x", 2), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(common::FirstCharacters("", 0), "");
}
