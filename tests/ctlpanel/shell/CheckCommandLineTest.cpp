/*
 * Feeds argument lists to ParseCommandLine and checks both parts of its answer: Check, set in
 * these cases only when a check is asked for without a mistake, and Mistake, the text naming what
 * is wrong. A table covers plain starts, options and bad values; one full command line is then
 * taken apart value by value.
 */
#include <gtest/gtest.h>

#include "ctlpanel/shell/CheckCommandLine.h"

using ctlpanel::shell::ParseCommandLine;
using Kind = controller::link::DeviceAddress::Kind;

namespace {

TEST(CheckCommandLine, TheCheckAndItsOptionsOrWhatIsWrong) {
    struct Case {
        std::vector<std::string> arguments;
        bool check;
        std::string mistake;  // a part of it
    };
    const Case cases[] = {
        {{}, false, ""},
        // The control panel has always started whatever it was given.
        {{"-x"}, false, ""},
        {{"--check"}, true, ""},
        {{"--check", "-d", "1-1:0", "--json", "out.json", "--pass-mark", "2%"}, true, ""},
        {{"--check", "-d"}, false, "-d needs a value"},
        {{"--check", "-d", "0"}, false, "-d 0: not a number"},
        {{"--check", "--device", "x"}, false, "--device x: not a number"},
        {{"--check", "--pass-mark", "0"}, false, "--pass-mark 0"},
        {{"--check", "--verbose"}, false, "unknown option --verbose"},
    };
    for (const Case& c : cases) {
        const auto line = ParseCommandLine(c.arguments);
        const std::string joined = c.arguments.empty() ? "" : c.arguments.back();
        EXPECT_EQ(line.Check.has_value(), c.check) << joined;
        // An empty text is found in any string, so a case without a mistake needs an exact
        // comparison.
        if (c.mistake.empty()) {
            EXPECT_EQ(line.Mistake, "") << joined;
        } else {
            EXPECT_NE(line.Mistake.find(c.mistake), std::string::npos) << line.Mistake;
        }
    }
    // The address 1-1:0 splits into port 1-1 and interface 0, and 2% into the number 2 and a flag
    // for its percent sign.
    const auto full =
        ParseCommandLine({"--check", "-d", "1-1:0", "--json", "out.json", "--pass-mark", "2%"});
    ASSERT_TRUE(full.Check && full.Check->Device);
    EXPECT_EQ(full.Check->Device->Of, Kind::Port);
    EXPECT_EQ(full.Check->Device->Port, "1-1");
    EXPECT_EQ(full.Check->Device->Interface, 0);
    EXPECT_EQ(full.Check->JsonFile, "out.json");
    EXPECT_EQ(full.Check->Mark, (controller::check::PassMark{2, true}));
    EXPECT_EQ(ParseCommandLine({"--check"}).Check->Mark, controller::check::PassMark{});
}

}  // namespace
