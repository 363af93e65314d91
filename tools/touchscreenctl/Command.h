#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller/link/DeviceAddress.h"
#include "platform/backends/DesktopBackend.h"
#include "platform/hid/HidBus.h"
#include "platform/notify/ArrivalWatch.h"
#include "platform/registry/Registry.h"

namespace touchscreenctl {

// The exit statuses, as --help and the manual page give them.
namespace status {
inline constexpr int Done = 0;
inline constexpr int Failed = 1;
inline constexpr int Usage = 2;
inline constexpr int NoController = 3;
inline constexpr int WouldChange = 4;
}  // namespace status

// How a command ended: its exit status, and for a failure the one line it
// prints (a dry run that finds changes ends with 4 and no message).
struct Failure {
    int Status = status::Done;
    std::string Message;
    explicit operator bool() const { return Status != status::Done; }
};

// How a controller is named with -d.
using Address = controller::link::DeviceAddress;

// An option a command takes: "--json", or "-d, --device ADDRESS".
struct Option {
    const char* Long;
    char Short = 0;
    const char* Value = nullptr;  // its value's name; null for a flag
    const char* Help = "";
};

// The command line after the command's name.
struct Invocation {
    std::optional<Address> Device;
    bool Json = false;
    bool DryRun = false;
    std::optional<std::chrono::milliseconds> Wait;
    std::optional<std::string> Tone, Duration;
    std::vector<std::string> Words;
};

// How long to wait and how to tell the time; tests pass their own.
struct Clock {
    std::function<std::chrono::steady_clock::time_point()> Now = [] {
        return std::chrono::steady_clock::now();
    };
    std::function<void(std::chrono::milliseconds)> Sleep;
};

// What a run reaches besides the bus: main passes the session's, tests their
// own. Without OpenDesktop the commands that need a desktop say there is none.
struct Session {
    std::function<std::unique_ptr<platform::desktop::Desktop>(std::string& error)> OpenDesktop;
    std::function<std::unique_ptr<platform::notify::ArrivalWatch>(platform::hid::HidBus& bus,
                                                                  std::string& error)>
        WatchArrivals;
    // The user's store, where each controller's monitor is kept.
    platform::registry::RegistryLocations Registry =
        platform::registry::RegistryLocations::FromEnvironment();
    // keep-mapped's lock: its folder, and the display that names it.
    std::string LockFolder;
    std::string DisplayName;
};

// What a command works with.
struct Context {
    platform::hid::HidBus& Bus;
    std::ostream& Out;
    std::ostream& Err;
    const Clock& Time;
    const Session& Reach;
};

// One command: its options, its help, and what it does. The caller prints a
// failure's message, as JSON too with --json.
struct Command {
    const char* Name;
    const char* Summary;   // one line for the overview
    const char* Synopsis;  // after "Usage: touchscreenctl NAME "
    std::vector<Option> Options;
    std::function<std::string()> Description;
    // Checks the words and options before anything on the bus is touched.
    std::function<Failure(const Invocation&)> Check;
    std::function<Failure(const Invocation&, Context&)> Run;
};

// The options commands share.
inline const Option DeviceOption{"--device", 'd', "ADDRESS",
                                 "the controller: its number, port (1-1, 1-1:0) or device path"};
inline const Option WaitOption{"--wait", 0, "SECONDS",
                               "wait up to SECONDS for the controller to appear (with -d PORT or "
                               "PATH, or without -d)"};
inline const Option JsonOption{"--json", 0, nullptr, "one JSON document on standard output"};
inline const Option DryRunOption{"--dry-run", 0, nullptr,
                                 "only say what would change (exit status 4 if anything would)"};

const Command& ListCommand();
const Command& ShowCommand();
const Command& SetCommand();
const Command& ExportCommand();
const Command& ImportCommand();
const Command& BeepCommand();
const Command& MonitorsCommand();
const Command& MapCommand();
const Command& KeepMappedCommand();
const Command& HelpCommand();

// Every command, in the order the overview lists them.
const std::vector<const Command*>& CommandTable();
const Command* FindCommand(const std::string& name);

// "command: what; see touchscreenctl command --help"
Failure Usage(const std::string& command, const std::string& what);

// The help of one command, or the overview for an empty name; empty for a
// name that is no command.
std::string HelpText(const std::string& command);

}  // namespace touchscreenctl
