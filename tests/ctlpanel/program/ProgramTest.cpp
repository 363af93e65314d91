#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace {

struct MappedWindow {
    std::string title;
    int width = 0;
    int height = 0;
};

// The viewable top-level windows of the display, as a user would see them.
std::vector<MappedWindow> MappedWindows(xcb_connection_t* c) {
    std::vector<MappedWindow> found;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
    if (tree == nullptr) return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable) continue;
        MappedWindow w;
        auto* name = xcb_get_property_reply(
            c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        if (name != nullptr) {
            w.title.assign(static_cast<const char*>(xcb_get_property_value(name)),
                           static_cast<std::size_t>(xcb_get_property_value_length(name)));
            std::free(name);
        }
        auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
        if (geometry != nullptr) {
            w.width = geometry->width;
            w.height = geometry->height;
            std::free(geometry);
        }
        found.push_back(w);
    }
    std::free(tree);
    return found;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        if (xvfb.Display().empty()) {
            GTEST_SKIP() << "Xvfb could not start";
        }
        std::ofstream(dir.File("machine.reg"))
            << "Windows Registry Editor Version 5.00\n\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\TouchScreen\\Ulvin]\n"
               "\"VenderName\"=\"Ulvin Systems\"\n\"VenderStyle\"=\"13200912\"\n"
               "\"InstallPath\"=\"" << dir.Path().string() << "\"\n"
               "\"WindowsPath\"=\"/\"\n\"SystemPath\"=\"/usr/lib\"\n"
               "\"HardwareID\"=\"HID\\\\VID_16FD&PID_5453\"\n";
    }
    void TearDown() override {
        for (pid_t pid : started) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    pid_t Start() {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", xvfb.Display().c_str(), 1);
            unsetenv("QT_QPA_PLATFORM");
            setenv("TOUCHSCREEN_HID", "sim", 1);
            setenv("TOUCHSCREEN_MACHINE_REGISTRY", dir.File("machine.reg").c_str(), 1);
            setenv("TOUCHSCREEN_USER_REGISTRY", dir.File("user.reg").c_str(), 1);
            setenv("TOUCHSCREEN_SESSION_DIR", dir.Path().c_str(), 1);
            setenv("TOUCHSCREEN_BOXES", dir.File("boxes").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
            const char* binary = std::getenv("CTLPANEL_BINARY");
            execl(binary, binary, static_cast<char*>(nullptr));
            _exit(127);
        }
        started.push_back(pid);
        return pid;
    }

    Xvfb xvfb;
    TempDir dir;
    std::vector<pid_t> started;
};

TEST_F(ProgramTest, StartsWithTheDeviceDialogAndASecondStartEnds) {
    Start();
    xcb_connection_t* c = xcb_connect(xvfb.Display().c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    std::vector<MappedWindow> windows;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (windows.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        windows = MappedWindows(c);
    }
    xcb_disconnect(c);
    // Only the device dialog shows, at its size (6645 x 5445 twips at 15 twips a pixel).
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].title, "Tactilis Console");
    EXPECT_EQ(windows[0].width, 443);
    EXPECT_EQ(windows[0].height, 363);

    // No window manager lists the windows here, so the second start cannot
    // find the first and says so.
    const pid_t second = Start();
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pid_t done = 0;
    while ((done = waitpid(second, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(done, second) << "the second instance did not end";
    started.pop_back();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(ReadAll(dir.File("boxes")).find("Application is running!"), std::string::npos);
    EXPECT_NE(ReadAll(dir.File("machine.reg")).find("\"CalibrationMode\"=dword:00000001"), std::string::npos);
}

}  // namespace
