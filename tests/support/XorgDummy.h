#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop/Monitor.h"
#include "platform/desktop/x11/X11Atoms.h"

// A private Xorg with the dummy video driver for one test: a desk of several
// monitors (outputs DUMMY0, DUMMY1, ...), which Xvfb cannot give, set with
// xrandr as a user sets them. Started on the first free display with a
// configuration, log and configuration folder of its own, so that nothing
// of the machine's X setup (nor its input devices) comes in; it touches no
// virtual terminal, and runs as root and as any user alike. A test of the
// real programs declares it before a DesktopSession(kind, xorg.Display()),
// which puts openbox on it or nothing, and asks HaveDesktop of both.
class XorgDummy {
public:
    // One output as SetOutputs lays it out; the mode is width x height
    // before the rotation, as xrandr's --mode.
    struct Output {
        std::string Connector;
        int Width = 1024;
        int Height = 768;
        int X = 0;
        int Y = 0;
        platform::desktop::Rotation Turn = platform::desktop::Rotation::Normal;
        bool ReflectX = false;
        bool ReflectY = false;
        bool Primary = false;
    };

    // What a libinput device carries that the XTEST pointer is given.
    struct LibinputProperties {
        std::string DeviceNode;  // "/dev/input/event5"
        std::uint16_t Vendor = 0;
        std::uint16_t Product = 0;
        // "libinput Calibration Matrix", left out when empty.
        std::optional<std::array<float, 9>> Calibration;
    };

    XorgDummy() {
        char folder[] = "/tmp/touchscreen-xorg-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            failure_ = "no folder for Xorg";
            return;
        }
        folder_ = folder;
        const std::string program = XorgProgram();
        if (program.empty()) {
            failure_ =
                "Xorg could not start (Debian packages xserver-xorg-core, "
                "xserver-xorg-video-dummy)";
            return;
        }
        std::filesystem::create_directory(folder_ / "xorg.conf.d");
        std::ofstream(folder_ / "xorg.conf.d/00-nothing.conf") << "# nothing of the machine's\n";
        std::ofstream(folder_ / "xorg.conf") << Configuration;
        Start(program);
        if (display_.empty()) {
            failure_ =
                "Xorg with the dummy driver could not start (Debian packages "
                "xserver-xorg-core, xserver-xorg-video-dummy):" +
                Errors();
            return;
        }
        c_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(c_) != 0) {
            failure_ = "cannot connect to Xorg on " + display_;
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        auto* version =
            xcb_input_xi_query_version_reply(c_, xcb_input_xi_query_version(c_, 2, 2), nullptr);
        std::free(version);
    }
    ~XorgDummy() {
        Stop();
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    XorgDummy(const XorgDummy&) = delete;
    XorgDummy& operator=(const XorgDummy&) = delete;

    // Ends the server, as a session that ends; its clients lose it.
    void Stop() {
        if (c_ != nullptr) {
            xcb_disconnect(c_);
            c_ = nullptr;
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    // Empty when the server could not start.
    const std::string& Display() const { return display_; }
    bool Ready() const { return failure_.empty(); }
    // Why it is not ready.
    const std::string& Failure() const { return failure_; }
    // What the last helper below that failed could not do.
    const std::string& Error() const { return error_; }
    std::string LogFile() const { return (folder_ / "Xorg.log").string(); }
    // The test's own connection to the server.
    xcb_connection_t* Connection() const { return c_; }

    // Shows exactly these outputs, each with a mode of its size, and turns
    // every other one off; none is primary unless one is marked so; the desktop becomes what holds
    // them. False (and Failure() says what xrandr said) when xrandr refused.
    bool SetOutputs(const std::vector<Output>& outputs) {
        std::vector<std::string> arguments;
        for (const Output& o : outputs) {
            const std::string mode = ModeName(o.Width, o.Height);
            if (modes_.insert(mode).second && !Xrandr(NewMode(o.Width, o.Height))) {
                return false;
            }
            if (added_.insert(o.Connector + " " + mode).second &&
                !Xrandr({"--addmode", o.Connector, mode})) {
                return false;
            }
        }
        for (const std::string& connector : Connectors()) {
            const Output* shown = nullptr;
            for (const Output& o : outputs) {
                shown = o.Connector == connector ? &o : shown;
            }
            arguments.insert(arguments.end(), {"--output", connector});
            if (shown == nullptr) {
                arguments.emplace_back("--off");
                continue;
            }
            static const char* const turns[] = {"normal", "left", "inverted", "right"};
            const char* reflect = shown->ReflectX ? (shown->ReflectY ? "xy" : "x")
                                                  : (shown->ReflectY ? "y" : "normal");
            arguments.insert(arguments.end(),
                             {"--mode", ModeName(shown->Width, shown->Height), "--pos",
                              std::to_string(shown->X) + "x" + std::to_string(shown->Y), "--rotate",
                              turns[static_cast<int>(shown->Turn)], "--reflect", reflect});
            if (shown->Primary) {
                arguments.emplace_back("--primary");
            }
        }
        bool anyPrimary = false;
        for (const Output& o : outputs) {
            anyPrimary = anyPrimary || o.Primary;
        }
        if (!anyPrimary) {
            arguments.emplace_back("--noprimary");
        }
        return Xrandr(arguments);
    }

    // Runs xrandr on this server; false (and Error() says why) when it
    // did not succeed. It returns once the server has made the change.
    bool Xrandr(const std::vector<std::string>& arguments) {
        int errors[2];
        if (pipe2(errors, O_CLOEXEC) != 0) {
            error_ = "no pipe for xrandr";
            return false;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(errors[1], STDERR_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            setenv("DISPLAY", display_.c_str(), 1);
            std::vector<char*> argv = {const_cast<char*>("xrandr")};
            for (const std::string& a : arguments) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            execvp("xrandr", argv.data());
            _exit(127);
        }
        close(errors[1]);
        std::string said;
        char buffer[512];
        for (ssize_t got = 0; (got = read(errors[0], buffer, sizeof buffer)) > 0;) {
            said.append(buffer, static_cast<std::size_t>(got));
        }
        close(errors[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::string line = "xrandr";
            for (const std::string& a : arguments) {
                line += " " + a;
            }
            error_ = line + (WIFEXITED(status) && WEXITSTATUS(status) == 127
                                 ? ": not found (Debian package x11-xserver-utils)"
                                 : ": " + said);
            return false;
        }
        return true;
    }

    // Puts an "EDID" property on the output, as a monitor's driver would.
    bool SetEdid(const std::string& connector, const std::vector<std::uint8_t>& blob) {
        const xcb_randr_output_t output = OutputNamed(connector);
        if (output == 0) {
            error_ = "no output " + connector;
            return false;
        }
        const xcb_void_cookie_t done = xcb_randr_change_output_property_checked(
            c_, output, platform::desktop::InternAtom(c_, "EDID"), XCB_ATOM_INTEGER, 8,
            XCB_PROP_MODE_REPLACE, static_cast<std::uint32_t>(blob.size()), blob.data());
        return Checked(done, "the EDID of " + connector);
    }

    // The XTEST slave pointer, made to look like the X input device of a
    // touch panel: this server has no real input device (and a test could
    // not plug one in), so its one pointer is given the properties the
    // libinput driver puts on a device it opens. The matching code's own
    // tests cover the real device node's way through sysfs. Its device id,
    // 0 when it could not be given them.
    int PoseAsLibinputDevice(const LibinputProperties& properties) {
        const int id = XtestPointer();
        if (id == 0) {
            error_ = "no XTEST pointer";
            return 0;
        }
        const std::uint32_t ids[2] = {properties.Vendor, properties.Product};
        bool given = ChangeProperty(id, "Device Node", XCB_ATOM_STRING, 8,
                                    static_cast<std::uint32_t>(properties.DeviceNode.size()),
                                    properties.DeviceNode.data()) &&
                     ChangeProperty(id, "Device Product ID", XCB_ATOM_INTEGER, 32, 2, ids);
        if (given && properties.Calibration) {
            given = ChangeProperty(id, "libinput Calibration Matrix",
                                   platform::desktop::InternAtom(c_, "FLOAT"), 32, 9,
                                   properties.Calibration->data());
        }
        return given ? id : 0;
    }

    // The XTEST slave pointer's device id; 0 when there is none.
    int XtestPointer() {
        int id = 0;
        auto* reply = xcb_input_xi_query_device_reply(
            c_, xcb_input_xi_query_device(c_, XCB_INPUT_DEVICE_ALL), nullptr);
        if (reply == nullptr) {
            return 0;
        }
        for (auto it = xcb_input_xi_query_device_infos_iterator(reply); it.rem > 0;
             xcb_input_xi_device_info_next(&it)) {
            const std::string name(xcb_input_xi_device_info_name(it.data),
                                   static_cast<std::size_t>(it.data->name_len));
            if (it.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER &&
                name == "Virtual core XTEST pointer") {
                id = it.data->deviceid;
            }
        }
        std::free(reply);
        return id;
    }

    // A device's 32-bit FLOAT property as the server holds it; nothing when
    // it is missing or of another kind.
    std::optional<std::vector<float>> FloatProperty(int device, const std::string& name) {
        auto* reply = xcb_input_xi_get_property_reply(
            c_,
            xcb_input_xi_get_property(c_, static_cast<xcb_input_device_id_t>(device), 0,
                                      platform::desktop::InternAtom(c_, name.c_str()),
                                      XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        std::optional<std::vector<float>> values;
        if (reply != nullptr && reply->format == 32 &&
            reply->type == platform::desktop::InternAtom(c_, "FLOAT")) {
            const auto* items = static_cast<const float*>(xcb_input_xi_get_property_items(reply));
            values.emplace(items, items + reply->num_items);
        }
        std::free(reply);
        return values;
    }

private:
    // The server itself, not Debian's wrapper, which keeps a server of a
    // user who is not on the console from starting; looked up by PATH, so a
    // test can take it away.
    static std::string XorgProgram() {
        const char* path = std::getenv("PATH");
        std::stringstream folders(path != nullptr ? path : "");
        for (std::string folder; std::getline(folders, folder, ':');) {
            if (!folder.empty() && access((folder + "/Xorg").c_str(), X_OK) == 0) {
                return access("/usr/lib/xorg/Xorg", X_OK) == 0 ? "/usr/lib/xorg/Xorg"
                                                               : folder + "/Xorg";
            }
        }
        return {};
    }

    void Start(const std::string& program) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        const std::string config = (folder_ / "xorg.conf").string();
        const std::string configDir = (folder_ / "xorg.conf.d").string();
        const std::string log = LogFile();
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            // -keeptty: no virtual terminal is opened or switched to.
            execl(program.c_str(), "Xorg", "-displayfd", fd.c_str(), "-config", config.c_str(),
                  "-configdir", configDir.c_str(), "-logfile", log.c_str(), "-nolisten", "tcp",
                  "-noreset", "-keeptty", "-novtswitch", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The number comes once the server takes connections; the pipe
        // closes without one when it fails.
        pollfd p{fds[0], POLLIN, 0};
        std::string number;
        char c = 0;
        while (poll(&p, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }

    // The log's errors, for a server that did not start.
    std::string Errors() const {
        std::ifstream log(LogFile());
        std::string errors;
        for (std::string line; std::getline(log, line);) {
            if (line.find("(EE)") != std::string::npos || line.find("Fatal") != std::string::npos) {
                errors += "\n  " + line;
            }
        }
        return errors.empty() ? " no log" : errors;
    }

    std::vector<std::string> Connectors() {
        std::vector<std::string> names;
        auto* resources = xcb_randr_get_screen_resources_current_reply(
            c_, xcb_randr_get_screen_resources_current(c_, root_), nullptr);
        if (resources == nullptr) {
            return names;
        }
        const xcb_randr_output_t* outputs =
            xcb_randr_get_screen_resources_current_outputs(resources);
        for (int i = 0; i < xcb_randr_get_screen_resources_current_outputs_length(resources); ++i) {
            auto* info = xcb_randr_get_output_info_reply(
                c_, xcb_randr_get_output_info(c_, outputs[i], resources->config_timestamp),
                nullptr);
            if (info != nullptr) {
                names.emplace_back(
                    reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info)),
                    static_cast<std::size_t>(xcb_randr_get_output_info_name_length(info)));
            }
            std::free(info);
        }
        std::free(resources);
        return names;
    }

    xcb_randr_output_t OutputNamed(const std::string& connector) {
        xcb_randr_output_t found = 0;
        auto* resources = xcb_randr_get_screen_resources_current_reply(
            c_, xcb_randr_get_screen_resources_current(c_, root_), nullptr);
        if (resources == nullptr) {
            return 0;
        }
        const xcb_randr_output_t* outputs =
            xcb_randr_get_screen_resources_current_outputs(resources);
        for (int i = 0; i < xcb_randr_get_screen_resources_current_outputs_length(resources); ++i) {
            auto* info = xcb_randr_get_output_info_reply(
                c_, xcb_randr_get_output_info(c_, outputs[i], resources->config_timestamp),
                nullptr);
            if (info != nullptr &&
                std::string(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info)),
                            static_cast<std::size_t>(
                                xcb_randr_get_output_info_name_length(info))) == connector) {
                found = outputs[i];
            }
            std::free(info);
        }
        std::free(resources);
        return found;
    }

    bool ChangeProperty(int device, const char* name, xcb_atom_t type, std::uint8_t format,
                        std::uint32_t items, const void* data) {
        // xcb sends the items padded to four bytes and reads the padding from
        // the caller's buffer: hand it one that has it.
        const std::size_t size = static_cast<std::size_t>(items) * format / 8;
        std::vector<std::uint8_t> padded((size + 3) / 4 * 4, 0);
        std::memcpy(padded.data(), data, size);
        const xcb_void_cookie_t done = xcb_input_xi_change_property_checked(
            c_, static_cast<xcb_input_device_id_t>(device), XCB_PROP_MODE_REPLACE, format,
            platform::desktop::InternAtom(c_, name), type, items, padded.data());
        return Checked(done, std::string("the device property ") + name);
    }

    bool Checked(xcb_void_cookie_t cookie, const std::string& what) {
        xcb_generic_error_t* error = xcb_request_check(c_, cookie);
        if (error != nullptr) {
            error_ = "the server refused " + what + " (X error " +
                     std::to_string(error->error_code) + ")";
            std::free(error);
            return false;
        }
        return true;
    }

    static std::string ModeName(int width, int height) {
        return std::to_string(width) + "x" + std::to_string(height) + "-test";
    }

    // A 60 Hz mode of the size; the dummy outputs take any timing.
    static std::vector<std::string> NewMode(int width, int height) {
        const int hTotal = width + 160;
        const int vTotal = height + 30;
        const double clock = hTotal * vTotal * 60 / 1e6;
        return {"--newmode",
                ModeName(width, height),
                std::to_string(clock),
                std::to_string(width),
                std::to_string(width + 48),
                std::to_string(width + 80),
                std::to_string(hTotal),
                std::to_string(height),
                std::to_string(height + 3),
                std::to_string(height + 8),
                std::to_string(vTotal),
                "+hsync",
                "+vsync"};
    }

    // Room for three 1920x1080 monitors side by side, or turned on end.
    static constexpr const char* Configuration = R"(Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 131072
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 5760 1920
    EndSubSection
EndSection
)";

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
    std::string error_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    std::set<std::string> modes_;
    std::set<std::string> added_;
};
