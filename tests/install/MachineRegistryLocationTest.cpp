#include <gtest/gtest.h>

#include <string>

#include "platform/registry/MachineRegistryLocation.h"

namespace {

using platform::registry::MachineFileOfProgram;

// The rule that the install step and the installed programs share, for the
// GNU layout (bindir bin, sysconfdir etc) this build is configured with.
TEST(MachineRegistryLocation, FollowsThePrefixTheProgramIsInstalledIn) {
    if (std::string(TOUCHSCREEN_TEST_BINDIR) != "bin" ||
        std::string(TOUCHSCREEN_TEST_SYSCONFDIR) != "etc") {
        GTEST_SKIP() << "configured with another bindir or sysconfdir";
    }
    struct Case {
        const char* program;
        const char* file;
    };
    const Case cases[] = {
        {"/usr/bin/ctlpanel", "/etc/touchscreen/machine.reg"},
        {"/bin/ctlpanel", "/etc/touchscreen/machine.reg"},
        {"/usr/local/bin/autoapply", "/usr/local/etc/touchscreen/machine.reg"},
        {"/opt/touch/bin/ctlpanel", "/etc/opt/touch/touchscreen/machine.reg"},
        {"/home/kiosk/touch/bin/ctlpanel", "/home/kiosk/touch/etc/touchscreen/machine.reg"},
        {"/usr//bin/./ctlpanel", "/etc/touchscreen/machine.reg"},
        // A program outside any bindir (a build tree) has no installed layout.
        {"/home/dev/build/ctlpanel/ctlpanel", ""},
        {"/usr/binaries/ctlpanel", ""},
        {"ctlpanel", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MachineFileOfProgram(c.program), c.file) << c.program;
    }
}

}  // namespace
