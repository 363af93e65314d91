// bench_startup [--rounds N] [--quiet-ms Q] [--settle-ms S] [--verbose] MINIMAL NAME=PROGRAM...
//
// Starts each program and the minimal one on a private Xvfb, in turn, and
// takes the time from the start to the first complete paint of the
// program's first window: the last damage the X server reports on that
// window before Q ms (default 250) pass without any. The peak resident
// memory (VmHWM) is taken once the program has settled, S ms (default 2000)
// after that paint or when it ends by itself, whichever comes first. Each
// round starts every program once, beginning with a different one each
// round; a program's ratios are the medians over the rounds of its time and
// memory against the minimal program's in the same round. --verbose tells of
// each start when the window was mapped and drawn on.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/x11/X11Atoms.h"
#include "support/Xvfb.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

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

// When the program's first window was mapped, first drawn on and last drawn
// on before the quiet period, and how many drawings that took.
struct Paint {
    Clock::time_point Mapped;
    Clock::time_point First;
    Clock::time_point Last;
    int Drawings = 0;
};

// Whether pid has ended, leaving it to be waited for.
bool Ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid != 0;
}

struct Rect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool Meets(const xcb_rectangle_t& r) const {
        return r.x < X + Width && X < r.x + r.width && r.y < Y + Height && Y < r.y + r.height;
    }
};

// Told by the server of every window mapped or moved on the root, and of
// every drawing on the screen. The damage is taken on the root, not on the
// program's window, so that none is missed while the watcher would still be
// subscribing to a window the program has just made.
class PaintWatcher {
public:
    explicit PaintWatcher(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || damage->present == 0) {
            return;
        }
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The server takes no other damage request before the version is agreed.
        free(xcb_damage_query_version_reply(connection_,
                                            xcb_damage_query_version(connection_, 1, 1), nullptr));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        xcb_damage_create(connection_, xcb_generate_id(connection_), root,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        pidAtom_ = platform::desktop::InternAtom(connection_, "_NET_WM_PID");
        ok_ = pidAtom_ != XCB_ATOM_NONE && xcb_connection_has_error(connection_) == 0;
    }
    ~PaintWatcher() { xcb_disconnect(connection_); }
    bool Ok() const { return ok_; }

    // What is still queued from an earlier program, such as the root
    // repainted where its window was, is not the next one's.
    void Forget() {
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            free(event);
        }
    }

    // Blocks until pid's first window has been drawn and then left alone for
    // `quiet`; nothing when the deadline passed or the program ended first.
    std::optional<Paint> WaitForPaint(pid_t pid, Clock::time_point deadline, Milliseconds quiet) {
        const int fd = xcb_get_file_descriptor(connection_);
        xcb_window_t window = XCB_WINDOW_NONE;
        Rect area;
        Paint paint;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const Clock::time_point at = Clock::now();
                const int type = event->response_type & 0x7f;
                if (type == XCB_MAP_NOTIFY && window == XCB_WINDOW_NONE) {
                    const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    if (PidOf(map->window) == pid) {
                        window = map->window;
                        area = GeometryOf(window);
                        paint.Mapped = at;
                    }
                } else if (type == XCB_CONFIGURE_NOTIFY && window != XCB_WINDOW_NONE) {
                    const auto* moved = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                    if (moved->window == window) {
                        area = {moved->x, moved->y, moved->width, moved->height};
                    }
                } else if (type == damageEvent_ && window != XCB_WINDOW_NONE) {
                    const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                    if (area.Meets(damage->area)) {
                        if (paint.Drawings++ == 0) {
                            paint.First = at;
                        }
                        paint.Last = at;
                    }
                }
                free(event);
            }
            const Clock::time_point now = Clock::now();
            if (paint.Drawings > 0 && now - paint.Last >= quiet) {
                return paint;
            }
            if (xcb_connection_has_error(connection_) != 0 || Ended(pid) || now >= deadline) {
                return std::nullopt;
            }
            // Sleeps in the kernel until the server writes; wakes at least
            // every 100 ms to notice a program that died without a window,
            // and when the quiet period would end.
            Clock::time_point wake = std::min(deadline, now + Milliseconds(100));
            if (paint.Drawings > 0) {
                wake = std::min(wake, paint.Last + quiet);
            }
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, static_cast<int>(std::chrono::ceil<Milliseconds>(wake - now).count()));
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

    Rect GeometryOf(xcb_window_t window) {
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        Rect rect;
        if (reply != nullptr) {
            rect = {reply->x, reply->y, reply->width, reply->height};
        }
        free(reply);
        return rect;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
    int damageEvent_ = -1;
    bool ok_ = false;
};

// The process's VmHWM as it ended, from the kernel's account of the child.
double PeakKilobytesAtEnd(pid_t pid) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return 0;
    }
    return static_cast<double>(usage.ru_maxrss);
}

struct Timing {
    Milliseconds Quiet{250};
    Milliseconds Settle{2000};
    bool Verbose = false;
};

double Since(Clock::time_point start, Clock::time_point at) {
    return std::chrono::duration<double, std::milli>(at - start).count();
}

std::optional<Sample> StartOnce(const std::string& path, PaintWatcher& watcher,
                                const Timing& timing) {
    watcher.Forget();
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
    const auto painted = watcher.WaitForPaint(pid, start + std::chrono::seconds(20), timing.Quiet);
    if (painted) {
        // Settled: whatever the program set off after its paint has run.
        const Clock::time_point until = painted->Last + timing.Settle;
        while (Clock::now() < until && !Ended(pid)) {
            std::this_thread::sleep_for(Milliseconds(10));
        }
    } else {
        std::fprintf(stderr, "%s painted no window\n", path.c_str());
    }
    kill(pid, SIGKILL);
    const double peak = PeakKilobytesAtEnd(pid);
    if (!painted) {
        return std::nullopt;
    }
    if (timing.Verbose) {
        std::fprintf(stderr, "%s: mapped %.1f ms, drawn %.1f to %.1f ms (%d drawings), %.1f MB\n",
                     path.c_str(), Since(start, painted->Mapped), Since(start, painted->First),
                     Since(start, painted->Last), painted->Drawings, peak / 1024);
    }
    return Sample{Since(start, painted->Last), peak};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    Timing timing;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--quiet-ms") == 0 && i + 1 < argc) {
            timing.Quiet = Milliseconds(std::max(1, std::atoi(argv[++i])));
        } else if (std::strcmp(argv[i], "--settle-ms") == 0 && i + 1 < argc) {
            timing.Settle = Milliseconds(std::max(0, std::atoi(argv[++i])));
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            timing.Verbose = true;
        } else if (programs.empty()) {
            programs.push_back({"minimal", argv[i], {}, {}});
        } else if (const char* equals = std::strchr(argv[i], '=')) {
            programs.push_back(
                {std::string(static_cast<const char*>(argv[i]), equals), equals + 1, {}, {}});
        }
    }
    if (programs.size() < 2) {
        std::fprintf(stderr,
                     "usage: %s [--rounds N] [--quiet-ms Q] [--settle-ms S] [--verbose] MINIMAL "
                     "NAME=PROGRAM...\n",
                     argv[0]);
        return 2;
    }
    Xvfb display(1024, 768, 96);
    if (display.Display().empty()) {
        std::fprintf(stderr, "no Xvfb\n");
        return 1;
    }
    setenv("DISPLAY", display.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    PaintWatcher watcher(display.Display());
    if (!watcher.Ok()) {
        std::fprintf(stderr, "cannot watch %s (no DAMAGE extension?)\n", display.Display().c_str());
        return 1;
    }

    // One start of each first, unmeasured, so that every program meets warm caches.
    for (const Program& program : programs) {
        if (!StartOnce(program.Path, watcher, timing)) {
            return 1;
        }
    }
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            Program& program = programs[(k + static_cast<std::size_t>(round)) % programs.size()];
            const auto sample = StartOnce(program.Path, watcher, timing);
            if (!sample) {
                return 1;
            }
            program.Milliseconds.push_back(sample->Milliseconds);
            program.PeakKilobytes.push_back(sample->PeakKilobytes);
        }
    }

    const Program& minimal = programs.front();
    std::printf(
        "%d rounds; medians: time from start to the first window's complete paint, peak memory "
        "%lld ms after it\n",
        rounds, static_cast<long long>(timing.Settle.count()));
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
