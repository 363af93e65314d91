// Which controller a command reaches while the bus changes under it: a
// replug between the listing and the open, a controller that appears late,
// a write that fails half way through an import.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/sim/SimBus.h"
#include "support/TempDir.h"
#include "tools/touchscreenctl/Commands.h"

namespace {

using platform::hid::HidAttributes;
using platform::hid::HidBus;
using platform::hid::HidHandle;
using platform::hid::HidInterface;
using platform::hid::OpenAccess;
using platform::sim::ReceivedReport;
using platform::sim::SimBus;
using platform::sim::SimController;
using platform::sim::SimDevice;

// Everything but the port keeps SimDevice's defaults, so two controllers made here differ only in
// where they are plugged in.
SimDevice Controller(const std::string& port) {
    SimDevice device;
    device.Port = port;
    return device;
}

// Received() holds other kinds of report too, so only a Set counts as a write. The firmware must
// have been recording before the run, or a write would go unseen here.
bool WasWritten(const SimController& firmware) {
    for (const ReceivedReport& r : firmware.Received()) {
        if (r.kind == ReceivedReport::Kind::Set) {
            return true;
        }
    }
    return false;
}

// Names the simulated devices as Linux names hidraw nodes: the lowest free
// number when a device appears, given to the next one once it has gone.
// Before each call it runs the step's change, if one is set for it.
class NodeReusingBus : public HidBus {
public:
    // Construct this before the first Plug: nodes_ is filled only by the listener, and a device
    // plugged earlier would have no number when EnumerateInterfaces looks it up. The listener
    // keeps this object's address, so the object must stay in place for as long as the simulated
    // bus can still change.
    explicit NodeReusingBus(SimBus& bus) : bus_(bus) {
        bus_.SetChangeListener([this](SimBus::Change change, const std::string& path) {
            // Dropping the entry is what frees the number for the next device to appear.
            if (change == SimBus::Change::Unplugged) {
                nodes_.erase(path);
                return;
            }
            // With nodes 0 and 1 both in use a new device gets 2; once both are gone, the first
            // one back gets 0, whichever device held it before.
            std::set<int> taken;
            for (const auto& [ignored, node] : nodes_) {
                taken.insert(node);
            }
            int node = 0;
            while (taken.count(node) != 0) {
                ++node;
            }
            nodes_[path] = node;
        });
    }

    int Calls() const { return calls_; }
    // Calls are numbered from 0 over the life of the bus. The counter passes each number once, so
    // the change runs at most once.
    void ChangeAt(int call, std::function<void()> change) {
        changeAt_ = call;
        change_ = std::move(change);
    }

    bool EnumerateInterfaces(std::vector<HidInterface>& interfaces) override {
        // The change comes before the listing is taken, so this listing already shows the new
        // state of the bus and the new node numbers.
        Step();
        if (!bus_.EnumerateInterfaces(interfaces)) {
            return false;
        }
        // The command sees only node names, never the simulated path, just as it would on a real
        // system. at() throws for a device that the listener never numbered.
        for (HidInterface& interface : interfaces) {
            interface.DevicePath = "/dev/hidraw" + std::to_string(nodes_.at(interface.DevicePath));
        }
        return true;
    }
    // The name is resolved at the moment of the open, not of the listing. A path the command
    // remembers from before a replug may therefore open another controller, which is the danger
    // the race test provokes.
    HidHandle Open(const std::string& path, OpenAccess access) override {
        Step();
        for (const auto& [simPath, node] : nodes_) {
            if (path == "/dev/hidraw" + std::to_string(node)) {
                return bus_.Open(simPath, access);
            }
        }
        // No device holds that node now. Passing on a name that is not in nodes_ lets the
        // simulated bus itself fail the open, so that LastError has its reason.
        return bus_.Open("none", access);
    }
    // Close and LastError take no step: they are not counted by Calls(), and no change can slip in
    // between a failed call and the reading of its error.
    bool Close(HidHandle h) override { return bus_.Close(h); }
    bool GetAttributes(HidHandle h, HidAttributes& a) override {
        Step();
        return bus_.GetAttributes(h, a);
    }
    bool GetProductString(HidHandle h, std::uint8_t* b, std::size_t n) override {
        Step();
        return bus_.GetProductString(h, b, n);
    }
    std::optional<std::size_t> GetFeature(HidHandle h, std::uint8_t* b, std::size_t n) override {
        Step();
        return bus_.GetFeature(h, b, n);
    }
    bool SetFeature(HidHandle h, const std::uint8_t* b, std::size_t n) override {
        Step();
        return bus_.SetFeature(h, b, n);
    }
    std::uint32_t LastError() const override { return bus_.LastError(); }

private:
    void Step() {
        // The count goes up before the change runs, and the comparison uses the number before
        // that. The first call is thus 0, and the initial -1 of changeAt_ matches none. The change
        // may plug and unplug freely, since the listener updates nodes_ without coming back
        // through here.
        if (calls_++ == changeAt_ && change_) {
            change_();
        }
    }

    SimBus& bus_;
    std::map<std::string, int> nodes_;  // simulated path -> node number
    int calls_ = 0;
    int changeAt_ = -1;
    std::function<void()> change_;
};

struct Race {
    const char* label;
    std::vector<std::string> arguments;
    bool comesBack;  // whether the controller at 1-1 is plugged in again
    // Numbers are given at the run's first listing: a change before it
    // gives B the number 1.
    int firstCall;
};

// Controller A at 1-1 is /dev/hidraw0, B at 1-2 /dev/hidraw1. At each call
// of a run in turn, both are pulled and B comes back first, taking node 0:
// whatever the moment, B is never written, and A gets the tone when it is
// there to get it.
TEST(ReplugRace, TheOtherControllerIsNeverWritten) {
    // Selection by number starts at call 1 because number 1 belongs to A only as long as the first
    // listing shows A first.
    const Race races[] = {
        {"by port, both come back", {"set", "-d", "1-1", "tone=300"}, true, 0},
        {"by number, both come back", {"set", "-d", "1", "tone=300"}, true, 1},
        {"by port, only the other comes back", {"set", "-d", "1-1", "tone=300"}, false, 0},
    };
    for (const Race& race : races) {
        int calls = 0;
        {
            // A first run without a change, on buses of its own, only counts the calls. It must
            // succeed, or the loop below would cover just part of a run.
            SimBus sim;
            NodeReusingBus bus(sim);
            sim.Plug(Controller("1-1"));
            sim.Plug(Controller("1-2"));
            std::ostringstream out, err;
            ASSERT_EQ(touchscreenctl::Run(race.arguments, bus, out, err), 0) << err.str();
            calls = bus.Calls();
        }
        // With n calls the steps are 0 to n-1. The last round, at n, has its change set for a call
        // the run does not reach, so it checks the undisturbed case with the same expectations.
        for (int at = race.firstCall; at <= calls; ++at) {
            SCOPED_TRACE(std::string(race.label) + ", change before call " + std::to_string(at));
            SimBus sim;
            NodeReusingBus bus(sim);
            // Both devices are kept as variables so that the same one can be plugged in again, and
            // its firmware can be examined whether or not it is on the bus at the end.
            SimDevice a = Controller("1-1");
            SimDevice b = Controller("1-2");
            sim.Plug(a);
            sim.Plug(b);
            a.Firmware->SetRecording(true);
            b.Firmware->SetRecording(true);
            // The order matters: both nodes must be free before B returns, so that B takes 0,
            // which was A's. A, if it comes back, then gets 1.
            bus.ChangeAt(at, [&] {
                sim.Unplug("1-1", 0);
                sim.Unplug("1-2", 0);
                sim.Plug(b);
                if (race.comesBack) {
                    sim.Plug(a);
                }
            });
            std::ostringstream out, err;
            const int status = touchscreenctl::Run(race.arguments, bus, out, err);
            // Both checks are needed: a write of the values B already has would leave its
            // configuration alike and show only in the recording.
            EXPECT_FALSE(WasWritten(*b.Firmware)) << "status " << status << ": " << err.str();
            EXPECT_EQ(b.Firmware->CurrentConfiguration(), SimController::FactoryConfiguration());
            if (status == 0) {
                // 300 is 0x12C, so its low byte is 44. The tone from the factory, 1000 or 0x3E8,
                // has the low byte 232, so an unwritten A cannot pass. Success is also right when
                // A stays away, provided the change came after the write.
                EXPECT_EQ(a.Firmware->CurrentConfiguration()[24], 300 & 0xff);
            } else {
                // The run may give up, as long as it says so: 3 is the status for a controller
                // that is not found, 1 for one that is found but fails to open or to take a write.
                EXPECT_TRUE(status == 1 || status == 3) << status << ": " << err.str();
            }
        }
    }
}

// A clock that moves only when the command sleeps; what the bus shows can
// change at a moment of it.
struct FakeClock {
    // No real time passes in a test with this clock, so a wait of seconds ends at once. slept is
    // the running total, while sleeps keeps each single pause so that its length can be checked.
    std::chrono::steady_clock::time_point now{};
    std::chrono::milliseconds slept{0};
    std::vector<std::chrono::milliseconds> sleeps;
    std::function<void(std::chrono::milliseconds)> at;
    // The functions handed out point back to this object, which must outlive the command's run and
    // not be moved.
    touchscreenctl::Clock Clock() {
        touchscreenctl::Clock clock;
        clock.Now = [this] { return now; };
        clock.Sleep = [this](std::chrono::milliseconds ms) {
            now += ms;
            slept += ms;
            sleeps.push_back(ms);
            // The hook runs after the time has moved and before the sleep returns, so whatever it
            // plugs in is there for the next poll.
            if (at) {
                at(slept);
            }
        };
        return clock;
    }
};

TEST(Wait, PollsUntilTheControllerAppearsOrTheTimeIsUp) {
    using std::chrono::milliseconds;
    TempDir dir;
    const std::string file = dir.File("tone.conf");
    std::ofstream(file) << "tone = 300\n";
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        milliseconds appears;  // -1: never
        bool refusedFirst;     // the node is there before its access rule
        int status;
        std::string err;
        milliseconds slept;
    };
    // The times slept are exact: a wait neither ends early nor runs over. With 200 ms as the
    // longest pause, 0.3 s takes at least two, and the last must be cut to what is left. Without
    // --wait the controller due at 1000 ms never appears, since nothing moves the clock.
    const Case cases[] = {
        {"import by path, late",
         {"import", "-d", "sim:1-1:0", "--wait", "5", file},
         milliseconds(1000),
         false,
         0,
         "",
         milliseconds(1000)},
        {"set by port, refused at first",
         {"set", "-d", "1-1", "--wait", "2.5", "tone=300"},
         milliseconds(0),
         true,
         0,
         "",
         milliseconds(600)},
        {"show, never",
         {"show", "-d", "1-1", "--wait", "2"},
         milliseconds(-1),
         false,
         3,
         "touchscreenctl: no touch-screen controller at port 1-1 (see touchscreenctl list) "
         "(waited 2 s)\n",
         milliseconds(2000)},
        {"show, refused to the end",
         {"show", "-d", "1-1", "--wait", "0.3"},
         milliseconds(0),
         true,
         1,
         "touchscreenctl: the controller at port 1-1 could not be opened (permission denied): is "
         "the udev rule 70-touchscreen.rules installed and reloaded? (sudo udevadm control "
         "--reload && sudo udevadm trigger --subsystem-match=hidraw, or replug the controller) "
         "(waited 0.3 s)\n",
         milliseconds(300)},
        {"without --wait",
         {"show", "-d", "1-1"},
         milliseconds(1000),
         false,
         3,
         "touchscreenctl: no touch-screen controller at port 1-1 (see touchscreenctl list)\n",
         milliseconds(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimBus bus;
        SimDevice controller = Controller("1-1");
        // The fault is set on the copy alone, so plugging in the original later stands for the
        // same controller once access is granted.
        SimDevice refused = controller;
        refused.Faults.OpenError = EACCES;
        // A controller that is there from the start is plugged in before the run; the others are
        // left to the clock's hook.
        if (c.appears == milliseconds(0)) {
            bus.Plug(c.refusedFirst ? refused : controller);
        }
        FakeClock clock;
        // The total is compared for equality, so the pauses must add up to exactly 600 or 1000 ms;
        // a pause that stepped over the moment would leave the controller away for good.
        clock.at = [&](milliseconds slept) {
            // The access rule comes 600 ms after the node; the test that
            // waits 0.3 s gives up before.
            if (c.refusedFirst && slept == milliseconds(600)) {
                bus.Plug(controller);
            } else if (!c.refusedFirst && c.appears > milliseconds(0) && slept == c.appears) {
                bus.Plug(controller);
            }
        };
        std::ostringstream out, err;
        EXPECT_EQ(touchscreenctl::Run(c.arguments, bus, out, err, clock.Clock()), c.status);
        EXPECT_EQ(err.str(), c.err);
        EXPECT_EQ(clock.slept, c.slept);
        // A longer pause would still give the right total in some cases, but would keep the user
        // waiting after the controller appeared.
        for (const milliseconds ms : clock.sleeps) {
            EXPECT_LE(ms, milliseconds(200));
        }
        if (c.status == 0) {
            EXPECT_EQ(controller.Firmware->CurrentConfiguration()[24], 300 & 0xff);
        }
    }
}

// Passes everything on, and refuses the writes of the commands given, as a
// controller that stalls one section's report.
class RefusingBus : public HidBus {
public:
    RefusingBus(HidBus& bus, std::map<int, int> refusals) : bus_(bus), refusals_(refusals) {}
    bool EnumerateInterfaces(std::vector<HidInterface>& i) override {
        return bus_.EnumerateInterfaces(i);
    }
    HidHandle Open(const std::string& p, OpenAccess a) override { return bus_.Open(p, a); }
    bool Close(HidHandle h) override { return bus_.Close(h); }
    bool GetAttributes(HidHandle h, HidAttributes& a) override { return bus_.GetAttributes(h, a); }
    bool GetProductString(HidHandle h, std::uint8_t* b, std::size_t n) override {
        return bus_.GetProductString(h, b, n);
    }
    std::optional<std::size_t> GetFeature(HidHandle h, std::uint8_t* b, std::size_t n) override {
        return bus_.GetFeature(h, b, n);
    }
    // refusals: command byte -> from which of its writes on (1: the first)
    bool SetFeature(HidHandle h, const std::uint8_t* b, std::size_t n) override {
        // The second byte of the report is the command, so a caller must pass at least two bytes.
        const int command = b[1];
        // Refused writes are counted as well, so once the limit is reached each later write of
        // that command fails too. {2, 2} lets the import write the power save once and refuses
        // putting it back.
        const int count = ++writes_[command];
        const auto refusal = refusals_.find(command);
        // A refused write does not reach the simulated controller, so it is missing from what the
        // firmware recorded.
        if (refusal != refusals_.end() && count >= refusal->second) {
            error_ = EPIPE;
            return false;
        }
        // The error of a refusal stands until a write is passed on; from then on LastError gives
        // the error of the bus below.
        error_ = 0;
        return bus_.SetFeature(h, b, n);
    }
    std::uint32_t LastError() const override { return error_ != 0 ? error_ : bus_.LastError(); }

private:
    HidBus& bus_;
    std::map<int, int> refusals_;
    std::map<int, int> writes_;
    std::uint32_t error_ = 0;
};

// Import writes every section or none: after a failed write the sections
// written before it are put back, and the message says which.
TEST(ImportPutsBack, WhatItWroteBeforeAWriteFailed) {
    TempDir dir;
    const std::string file = dir.File("other.conf");
    std::ofstream(file) << "calibration-left = 30\npower-down = 300\nmode = stream\nsound = both\n";
    // In the first case commands 1 and 2 are taken and 3 is refused, then 2 and 1 are put back in
    // reverse order: 1, 2, 2, 1. In the second the second write of 2 is refused, yet 1 is still
    // put back: 1, 2, 1. The sound comes after the virtual button and is never reached.
    const struct {
        const char* label;
        std::map<int, int> refusals;
        std::vector<int> commands;  // the writes the controller took
        bool putBackWhole;
        std::string err;
    } cases[] = {
        {"the third section refused",
         {{3, 1}},
         {1, 2, 2, 1},
         true,
         "touchscreenctl: device #1 (sim:1-1:0): cannot write the virtual button: Broken pipe "
         "(Error: 20h); the calibration and the power save were put back\n"},
        {"putting back refused too",
         {{3, 1}, {2, 2}},
         {1, 2, 1},
         false,
         "touchscreenctl: device #1 (sim:1-1:0): cannot write the virtual button: Broken pipe "
         "(Error: 20h); the calibration was put back; putting back the power save failed too: "
         "Broken pipe (Error: 20h), so the controller holds part of the change\n"},
        {"the first section refused",
         {{1, 1}},
         {},
         true,
         "touchscreenctl: device #1 (sim:1-1:0): cannot write the calibration: Broken pipe "
         "(Error: 20h)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SimBus sim;
        sim.Plug(Controller("1-1"));
        // The device plugged in was a temporary, so its firmware is reached through the bus.
        SimController& firmware = *sim.Controllers().at(0);
        firmware.SetRecording(true);
        RefusingBus bus(sim, c.refusals);
        std::ostringstream out, err;
        EXPECT_EQ(touchscreenctl::Run({"import", file}, bus, out, err), 1);
        EXPECT_EQ(err.str(), c.err);
        std::vector<int> commands;
        for (const ReceivedReport& r : firmware.Received()) {
            if (r.kind == ReceivedReport::Kind::Set) {
                commands.push_back(r.bytes.at(1));
            }
        }
        EXPECT_EQ(commands, c.commands);
        // The recorded writes show only the order; this shows that the bytes put back were the old
        // ones. When putting back failed, the configuration must differ.
        EXPECT_EQ(firmware.CurrentConfiguration() == SimController::FactoryConfiguration(),
                  c.putBackWhole);
    }
}

// set, import and their dry runs say in JSON what they changed.
TEST(ChangesAsJson, EachSectionSaysWhetherItChanged) {
    using Json = nlohmann::ordered_json;
    TempDir dir;
    const std::string file = dir.File("s.conf");
    std::ofstream(file) << "power-down = off\nmode = stream\n";
    SimBus bus;
    bus.Plug(Controller("1-1"));
    // All runs share one bus, so what one writes is the starting point of the next. The output is
    // parsed even when the status is wrong, and anything but JSON there throws and fails the test.
    const auto run = [&](const std::vector<std::string>& arguments, int status) {
        std::ostringstream out, err;
        EXPECT_EQ(touchscreenctl::Run(arguments, bus, out, err), status) << err.str();
        return Json::parse(out.str());
    };

    const Json set = run({"set", "--json", "tone=300"}, 0);
    EXPECT_EQ(set["dry_run"], false);
    EXPECT_EQ(set["changed"], true);
    const Json& sound = set["sections"]["feedback_sound"];
    EXPECT_EQ(sound["changed"], true);
    EXPECT_EQ(sound["changes"],
              Json::parse(R"([{"setting": "tone", "from": {"raw": 1000, "value": 1000},
                               "to": {"raw": 300, "value": 300}}])"));
    EXPECT_EQ(sound["settings"]["tone"]["raw"], 300);
    for (const char* other : {"virtual_button", "power_save", "calibration"}) {
        EXPECT_EQ(set["sections"][other]["changed"], false) << other;
        EXPECT_TRUE(set["sections"][other]["changes"].empty()) << other;
    }

    // A dry run that finds differences ends with 4 instead of 0. The file does not name the sound,
    // so the tone of 300 from the run before is no change.
    const Json dry = run({"import", "--json", "--dry-run", file}, 4);
    EXPECT_EQ(dry["dry_run"], true);
    EXPECT_EQ(dry["sections"]["power_save"]["changed"], true);
    EXPECT_EQ(dry["sections"]["power_save"]["summary"], "Disable Power Down Function");
    EXPECT_EQ(dry["sections"]["virtual_button"]["changes"].size(), 1u);
    EXPECT_EQ(dry["sections"]["feedback_sound"]["changed"], false);
    // The JSON only tells what would change, so the controller's own bytes are needed to prove
    // that nothing was written.
    EXPECT_EQ(bus.Controllers()[0]->CurrentConfiguration()[15], 6) << "a dry run wrote";

    // The controller holds 300 already, so the same command succeeds and reports no change.
    const Json again = run({"set", "--json", "tone=300"}, 0);
    EXPECT_EQ(again["changed"], false);
}

}  // namespace
