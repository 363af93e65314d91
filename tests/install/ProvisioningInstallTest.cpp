/*
 * Installs under three prefixes and checks that the provisioning unit, the completion, the udev
 * rule and the documents land in place. The unit's text must carry final paths, with the prefix
 * but without DESTDIR, although the unit itself is read from the staged tree. The settings path is
 * given per case, because it follows the prefix by a rule and not by plain joining: /opt/touch
 * leads to /etc/opt/touch.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>

#include "install/RunInstall.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// What the install step leaves for the command line beside the program: the
// unit a controller plugged in starts, the completion and the documents.
class ProvisioningInstall : public ::testing::Test {
protected:
    bool Install(const std::string& prefix, const std::string& destdir) {
        return install_test::RunInstall(prefix, destdir, dir.File("install.log"));
    }
    TempDir dir;
};

// The unit names the program and the settings file where this prefix puts
// them, as the desktop entries do.
TEST_F(ProvisioningInstall, TheUnitRunsTheInstalledProgramOnTheSettingsOfItsPrefix) {
    struct Case {
        const char* name;
        std::string prefix;
        std::string destdir;
        std::string settings;
    };
    const std::string own = dir.File("root");
    const Case cases[] = {
        {"own prefix", own, "", own + "/etc/touchscreen/settings.conf"},
        {"staged for /usr", "/usr", dir.File("stage"), "/etc/touchscreen/settings.conf"},
        {"staged for /opt", "/opt/touch", dir.File("opt"),
         "/etc/opt/touch/touchscreen/settings.conf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Install(c.prefix, c.destdir));
        // Joined as strings on purpose: the / operator of fs::path drops its left side when the
        // right one is absolute, so stage / "/usr" would give /usr on the real machine.
        const fs::path installed = c.destdir + c.prefix;
        const std::string unit =
            ReadText(installed / "lib/systemd/system/touchscreen-provision@.service");
        EXPECT_NE(unit.find("\nConditionPathExists=" + c.settings + "\n"), std::string::npos)
            << unit;
        EXPECT_NE(unit.find("\nExecStart=" + c.prefix +
                            "/bin/touchscreenctl import -d /dev/%I "
                            "--wait 30 " +
                            c.settings + "\n"),
                  std::string::npos)
            << unit;
        // Searches from ExecStart= to the end of the unit for an @ that the install step should
        // have replaced. Without an ExecStart= line this would pass, but the check above has
        // failed by then.
        EXPECT_EQ(unit.find('@', unit.find("ExecStart=")), std::string::npos) << "left unfilled";
        EXPECT_NE(ReadText(installed / "share/bash-completion/completions/touchscreenctl")
                      .find("complete -F _touchscreenctl touchscreenctl"),
                  std::string::npos);
        EXPECT_NE(ReadText(installed / "lib/udev/rules.d/70-touchscreen.rules")
                      .find("ENV{SYSTEMD_WANTS}+=\"touchscreen-provision@%k.service\""),
                  std::string::npos);
        for (const char* doc :
             {"share/doc/touchscreen-tools/copyright", "share/doc/touchscreen-tools/README.md.gz",
              "share/doc/touchscreen/README.md.gz"}) {
            EXPECT_TRUE(fs::exists(installed / doc)) << doc;
        }
    }
}

}  // namespace
