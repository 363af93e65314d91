/*
 * Checks that PanelMonitors keeps one monitor for each controller port in the user's registry file
 * and gives it back field for field. The tests write, read and clear through kept_, and where it
 * matters look again through a second Registry on the same files or at the raw text of user.reg.
 * Ports and monitors that must be refused, and a file that cannot be parsed, have to leave the
 * stored text without a trace of the attempt.
 */
#include "controller/monitor/PanelMonitors.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/ReadText.h"
#include "support/TempDir.h"

namespace {

using controller::monitor::PanelMonitors;
using platform::desktop::MonitorIdentity;
using platform::registry::Registry;
using platform::registry::RegistryLocations;

class PanelMonitorsTest : public ::testing::Test {
protected:
    // The initialiser of registry_ calls this, so dir_ must stay declared before it. Tests call it
    // again to open another Registry on the same two files.
    RegistryLocations Files() const {
        return RegistryLocations{dir_.File("machine.reg"), dir_.File("user.reg")};
    }

    TempDir dir_;
    Registry registry_{Files()};
    PanelMonitors kept_{registry_};
    // Every field far from its default, the serial's top bit set: a DWORD
    // read back as signed must still give it.
    const MonitorIdentity second_{"DUMMY1", "GSM", 0x5B7F, 0xFEDCBA98};
    const MonitorIdentity first_{"HDMI-1", "DEL", 0xA0C4, 1};
};

TEST_F(PanelMonitorsTest, EachPortKeepsItsMonitorForTheUserAcrossRuns) {
    ASSERT_TRUE(kept_.Write("1-1", second_));
    ASSERT_TRUE(kept_.Write("1-2.3", first_));

    // A later run, as after a replug or a new logon, reads the files afresh.
    Registry again(Files());
    PanelMonitors later(again);
    EXPECT_EQ(later.Read("1-1"), second_);
    EXPECT_EQ(later.Read("1-2.3"), first_);
    EXPECT_EQ(later.Read("1-3"), std::nullopt);

    const std::string user = ReadText(dir_.File("user.reg"));
    EXPECT_NE(user.find("[HKEY_CURRENT_USER\\SOFTWARE\\Morvane\\TouchScreen\\Monitors\\1-1]"),
              std::string::npos)
        << user;
    EXPECT_EQ(ReadText(dir_.File("machine.reg")), "") << "the machine's record is not the user's";
}

TEST_F(PanelMonitorsTest, ClearForgetsOnePortAndAWriteAfterItHoldsAgain) {
    ASSERT_TRUE(kept_.Write("1-1", second_));
    ASSERT_TRUE(kept_.Write("1-2", first_));
    ASSERT_TRUE(kept_.Clear("1-1"));
    EXPECT_EQ(kept_.Read("1-1"), std::nullopt);
    EXPECT_EQ(kept_.Read("1-2"), first_);

    ASSERT_TRUE(kept_.Write("1-1", first_));
    EXPECT_EQ(kept_.Read("1-1"), first_);
}

TEST_F(PanelMonitorsTest, AMonitorWithoutEdidIsKeptByItsConnector) {
    const MonitorIdentity bare{"DUMMY0", "", 0, 0};
    ASSERT_TRUE(kept_.Write("1-1", second_));
    // Written over a full record on purpose: the empty vendor and the zeros have to replace the
    // old values, not be skipped as unset.
    ASSERT_TRUE(kept_.Write("1-1", bare));
    EXPECT_EQ(kept_.Read("1-1"), bare) << "nothing of the earlier monitor's EDID may stay";
}

TEST_F(PanelMonitorsTest, AStoreThatCannotBeReadKeepsNothingAndSaysSo) {
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the next Registry reads it.
    std::ofstream(dir_.File("user.reg")) << "not a registry file\n";
    Registry broken(Files());
    PanelMonitors kept(broken);
    EXPECT_FALSE(kept.Write("1-1", second_));
    EXPECT_FALSE(kept.Clear("1-1"));
    EXPECT_EQ(kept.Read("1-1"), std::nullopt);
    // The refused calls must leave the unreadable file byte for byte as it was, not replace it
    // with a fresh store.
    EXPECT_EQ(ReadText(dir_.File("user.reg")), "not a registry file\n");
}

TEST_F(PanelMonitorsTest, APortThatWouldNameAnotherKeyIsRefused) {
    // A backslash separates registry keys, so this port would reach below or beside its own key
    // instead of naming one.
    EXPECT_FALSE(kept_.Write("1-1\\..", second_));
    EXPECT_FALSE(kept_.Write("", second_));
    EXPECT_FALSE(kept_.Write("1-1", MonitorIdentity{"", "GSM", 1, 2}));
    EXPECT_EQ(ReadText(dir_.File("user.reg")).find("Connector"), std::string::npos);
}

}  // namespace
