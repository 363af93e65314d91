/*
 * Installs the tree twice, once under a prefix of its own and once staged for /usr, and reads the
 * desktop entries back as text. The point is the difference between two paths: files are looked up
 * under DESTDIR, but the Exec lines inside them must name the program by its final path without
 * it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "install/RunInstall.h"
#include "support/ReadText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The entries autoapply needs to run at logon and to be found as the editor.
class LogonEntries : public ::testing::Test {
protected:
    bool Install(const std::string& prefix, const std::string& destdir = "") {
        return install_test::RunInstall(prefix, destdir, dir.File("install.log"));
    }
    TempDir dir;
};

TEST_F(LogonEntries, AutostartRunsTheProgramAndTheApplicationEntryOpensTheEditor) {
    struct Case {
        const char* name;
        std::string prefix;
        std::string destdir;
        std::string autostartFolder;  // under DESTDIR
    };
    const std::string own = dir.File("root");
    // The autostart folder is spelled out per case because it does not always lie under the
    // prefix: for /usr it is /etc/xdg/autostart, not /usr/etc/xdg/autostart.
    const Case cases[] = {
        {"own prefix", own, "", own + "/etc/xdg/autostart"},
        {"staged for /usr", "/usr", dir.File("stage"), "/etc/xdg/autostart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Install(c.prefix, c.destdir));
        const std::string program = c.prefix + "/bin/autoapply";
        struct stat info {};
        // An ASSERT, since info holds no real mode bits unless stat succeeded.
        ASSERT_EQ(::stat((c.destdir + program).c_str(), &info), 0);
        EXPECT_NE(info.st_mode & S_IXUSR, 0u);

        const std::string autostart =
            ReadText(c.destdir + c.autostartFolder + "/touchscreen-autoapply.desktop");
        EXPECT_NE(autostart.find("[Desktop Entry]\nType=Application\n"), std::string::npos);
        // The newlines on both sides pin the whole line, so an added argument or a DESTDIR in
        // front of the path fails.
        EXPECT_NE(autostart.find("\nExec=" + program + "\n"), std::string::npos) << autostart;
        EXPECT_EQ(autostart.find("/SDC"), std::string::npos);

        const std::string editor =
            ReadText(c.destdir + c.prefix + "/share/applications/touchscreen-doubleclick.desktop");
        EXPECT_NE(editor.find("\nExec=" + program + " /SDC\n"), std::string::npos) << editor;
        EXPECT_EQ(editor.find("NoDisplay=true"), std::string::npos);

        const std::string check =
            ReadText(c.destdir + c.prefix + "/share/applications/touchscreen-check.desktop");
        EXPECT_NE(check.find("\nExec=" + c.prefix + "/bin/ctlpanel --check\n"), std::string::npos)
            << check;
    }
}

}  // namespace
