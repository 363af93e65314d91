#include <gtest/gtest.h>

#include "platform/desktop/DesktopMouse.h"
#include "platform/desktop/LiveDoubleClick.h"
#include "support/MouseSchema.h"
#include "support/TempDir.h"

namespace {

using namespace platform::desktop;

class GnomeMouseTest : public ::testing::Test {
protected:
    void Compile(const std::string& range = {}, bool withKey = true) {
        if (!CompileMouseSchema(GLIB_COMPILE_SCHEMAS, dir.Path() / "schemas", range, withKey)) {
            GTEST_SKIP() << "glib-compile-schemas is not installed (Debian: libglib2.0-bin)";
        }
    }
    std::string Schemas() const { return (dir.Path() / "schemas").string(); }
    // Settings in a file other programs read, as the desktop's are.
    std::string Keyfile() const { return dir.File("keyfile"); }

    TempDir dir;
};

TEST_F(GnomeMouseTest, KeepsTheTimeInGnomesKey) {
    Compile();
    GnomeMouse gnome(Schemas(), Keyfile());
    ASSERT_TRUE(gnome.HasDoubleClickTime());
    ASSERT_TRUE(gnome.SetDoubleClickTime(650));
    EXPECT_EQ(gnome.DoubleClickTime(), 650);
    // Another reader of the same settings sees it: the key, not a copy of ours.
    GnomeMouse other(Schemas(), Keyfile());
    EXPECT_EQ(other.DoubleClickTime(), 650);
}

TEST_F(GnomeMouseTest, AValueOutsideTheKeysRangeIsRefusedAndTheOldOneStays) {
    Compile("100 2500");
    GnomeMouse gnome(Schemas(), Keyfile());
    ASSERT_TRUE(gnome.SetDoubleClickTime(300));
    EXPECT_FALSE(gnome.SetDoubleClickTime(3000));
    EXPECT_FALSE(gnome.SetDoubleClickTime(50));
    EXPECT_EQ(gnome.DoubleClickTime(), 300);
}

TEST_F(GnomeMouseTest, WithoutTheSchemaOrItsKeyTheDesktopHasNoPlace) {
    struct Case {
        const char* name;
        bool compile;
        bool withKey;
    };
    for (const Case c :
         {Case{"no schema at all", false, true}, Case{"schema without the key", true, false}}) {
        SCOPED_TRACE(c.name);
        TempDir other;
        const auto folder = other.Path() / "schemas";
        if (c.compile && !CompileMouseSchema(GLIB_COMPILE_SCHEMAS, folder, {}, c.withKey)) {
            GTEST_SKIP() << "glib-compile-schemas is not installed";
        }
        std::filesystem::create_directories(folder);
        GnomeMouse gnome(folder.string(), other.File("keyfile"));
        EXPECT_FALSE(gnome.HasDoubleClickTime());
        EXPECT_FALSE(gnome.DoubleClickTime().has_value());
        EXPECT_FALSE(gnome.SetDoubleClickTime(500));
    }
}

TEST_F(GnomeMouseTest, TheLiveTimeGoesToGnomeAndARefusalIsAFailedCall) {
    Compile("100 2500");
    GnomeMouse gnome(Schemas(), Keyfile());
    SessionDoubleClick live(SessionStore(dir.File("session/double-click")), &gnome);
    ASSERT_TRUE(live.SystemParametersInfoA(SPI_SETDOUBLECLICKTIME, 700, SPIF_SENDCHANGE));
    EXPECT_EQ(gnome.DoubleClickTime(), 700);
    EXPECT_EQ(live.GetDoubleClickTime(), 700);

    // Changed in GNOME's own settings afterwards: that is what is live.
    ASSERT_TRUE(gnome.SetDoubleClickTime(450));
    EXPECT_EQ(live.GetDoubleClickTime(), 450);

    // GNOME refuses 4000 although it is a time the session keeps.
    EXPECT_FALSE(live.SystemParametersInfoA(SPI_SETDOUBLECLICKTIME, 4000, SPIF_SENDCHANGE));
    EXPECT_EQ(live.GetDoubleClickTime(), 450);
    EXPECT_EQ(SessionStore(dir.File("session/double-click")).Read("DoubleClickTime"), 4000);
}

// This test program runs on GSettings' memory backend: what it stores there
// no other program sees, so GNOME's key is no place, and the session store
// alone makes the time live and shows it.
TEST_F(GnomeMouseTest, SettingsThatStayInThisProgramAreNoPlace) {
    Compile();
    GnomeMouse gnome(Schemas());
    EXPECT_FALSE(gnome.HasDoubleClickTime());
    EXPECT_FALSE(gnome.SetDoubleClickTime(650));
    SessionDoubleClick live(SessionStore(dir.File("session/double-click")), &gnome);
    ASSERT_TRUE(live.SystemParametersInfoA(SPI_SETDOUBLECLICKTIME, 650, SPIF_SENDCHANGE));
    EXPECT_EQ(live.GetDoubleClickTime(), 650);
    EXPECT_EQ(SessionStore(dir.File("session/double-click")).Read("DoubleClickTime"), 650);
}

}  // namespace
