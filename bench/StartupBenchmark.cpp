// bench_startup [--rounds N] MINIMAL NAME=PROGRAM...
//
// Starts each program and the minimal one on a private Xvfb, in turn, and
// takes the time from the start to the X server's MapNotify of the program's
// first window, and the peak resident memory (VmHWM) at that moment. Each
// round starts every program once, beginning with a different one each
// round; a program's ratios are the medians over the rounds of its time and
// memory against the minimal program's in the same round. The programs are
// killed once shown; whatever they do after showing is not measured.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/Xvfb.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    std::string Name;
    std::string Path;
    std::vector<double> Milliseconds;
    std::vector<double> PeakKilobytes;
};

struct Sample {
    double Milliseconds;
    double PeakKilobytes;
};

// Told by the server of every window mapped on the root.
class MapWatcher {
public:
    explicit MapWatcher(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        if (atom != nullptr) {
            pidAtom_ = atom->atom;
            free(atom);
        }
        xcb_flush(connection_);
        ok_ = pidAtom_ != XCB_ATOM_NONE;
    }
    ~MapWatcher() { xcb_disconnect(connection_); }
    bool Ok() const { return ok_; }

    // Blocks until a window of pid is mapped; the time the event came, or
    // nothing when the timeout passed or the program ended first.
    std::optional<Clock::time_point> WaitForMap(pid_t pid, Clock::time_point deadline) {
        const int fd = xcb_get_file_descriptor(connection_);
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const Clock::time_point at = Clock::now();
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window =
                    mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
                free(event);
                if (mapped && PidOf(window) == pid) {
                    return at;
                }
            }
            if (xcb_connection_has_error(connection_) != 0 || waitpid(pid, nullptr, WNOHANG) != 0) {
                return std::nullopt;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return std::nullopt;
            }
            // Sleeps in the kernel until the server writes; wakes every
            // 100 ms only to notice a program that died without a window.
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        }
    }

private:
    pid_t PidOf(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = -1;
        if (reply != nullptr && xcb_get_property_value_length(reply) == 4) {
            pid = static_cast<pid_t>(*static_cast<std::uint32_t*>(xcb_get_property_value(reply)));
        }
        free(reply);
        return pid;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
    bool ok_ = false;
};

double PeakKilobytesOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atof(line.c_str() + 6);
        }
    }
    return 0;
}

std::optional<Sample> StartOnce(const std::string& path, MapWatcher& watcher) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", path.c_str(), std::strerror(failed));
        return std::nullopt;
    }
    const auto shown = watcher.WaitForMap(pid, start + std::chrono::seconds(20));
    std::optional<Sample> sample;
    if (shown) {
        sample = Sample{std::chrono::duration<double, std::milli>(*shown - start).count(),
                        PeakKilobytesOf(pid)};
    } else {
        std::fprintf(stderr, "%s showed no window\n", path.c_str());
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return sample;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (programs.empty()) {
            programs.push_back({"minimal", argv[i], {}, {}});
        } else if (const char* equals = std::strchr(argv[i], '=')) {
            programs.push_back(
                {std::string(static_cast<const char*>(argv[i]), equals), equals + 1, {}, {}});
        }
    }
    if (programs.size() < 2) {
        std::fprintf(stderr, "usage: %s [--rounds N] MINIMAL NAME=PROGRAM...\n", argv[0]);
        return 2;
    }
    Xvfb display(1024, 768, 96);
    if (display.Display().empty()) {
        std::fprintf(stderr, "no Xvfb\n");
        return 1;
    }
    setenv("DISPLAY", display.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    MapWatcher watcher(display.Display());
    if (!watcher.Ok()) {
        std::fprintf(stderr, "cannot watch %s\n", display.Display().c_str());
        return 1;
    }

    // One start of each first, unmeasured, so that every program meets warm caches.
    for (const Program& program : programs) {
        if (!StartOnce(program.Path, watcher)) {
            return 1;
        }
    }
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            Program& program = programs[(k + static_cast<std::size_t>(round)) % programs.size()];
            const auto sample = StartOnce(program.Path, watcher);
            if (!sample) {
                return 1;
            }
            program.Milliseconds.push_back(sample->Milliseconds);
            program.PeakKilobytes.push_back(sample->PeakKilobytes);
        }
    }

    const Program& minimal = programs.front();
    std::printf("%d rounds; medians: time from start to the window mapped, peak memory then\n",
                rounds);
    std::printf("%-10s %8.1f ms %8.1f MB\n", minimal.Name.c_str(), Median(minimal.Milliseconds),
                Median(minimal.PeakKilobytes) / 1024);
    for (std::size_t p = 1; p < programs.size(); ++p) {
        const Program& program = programs[p];
        std::vector<double> time;
        std::vector<double> memory;
        for (int round = 0; round < rounds; ++round) {
            time.push_back(program.Milliseconds[round] / minimal.Milliseconds[round]);
            memory.push_back(program.PeakKilobytes[round] / minimal.PeakKilobytes[round]);
        }
        std::printf("%-10s %8.1f ms %8.1f MB   time ratio %.3f   memory ratio %.3f\n",
                    program.Name.c_str(), Median(program.Milliseconds),
                    Median(program.PeakKilobytes) / 1024, Median(time), Median(memory));
    }
    return 0;
}
