/*
 * Runs the monitor commands inside the test process, on a simulated bus with one controller and a
 * fake desktop with two monitors, and checks the output, the monitor kept for the port and the
 * mappings applied. The fixture's session tells the commands how to open a desktop and where to
 * keep their files. The keep-mapped command runs on a second thread and is steered through pipes:
 * a byte stands for a change or an arrival, and closing the write ends ends it. While it runs, the
 * tests reach the fake desktop's state under desktop_.Guard.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>
#include <sstream>

#include "controller/monitor/PanelMonitors.h"
#include "platform/sim/SimBus.h"
#include "support/FakeDesktop.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"
#include "tools/touchscreenctl/Commands.h"

namespace {

using Json = nlohmann::ordered_json;
using platform::desktop::MonitorIdentity;
using platform::sim::SimBus;
using platform::sim::SimDevice;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct Result {
    int status = -1;
    std::string out, err;
};

// An arrival watch the test wakes by hand after plugging on the bus.
class PipeArrivals : public platform::notify::ArrivalWatch {
public:
    // Takes over the descriptor and closes it in the end. It must not block, or the last read in
    // Drain would wait for a byte that may never come.
    explicit PipeArrivals(int readEnd) : fd_(readEnd) { ::fcntl(fd_, F_SETFL, O_NONBLOCK); }
    ~PipeArrivals() override { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    PipeArrivals(const PipeArrivals&) = delete;
    PipeArrivals& operator=(const PipeArrivals&) = delete;
    int Fd() const override { return fd_; }
    // Empties the pipe, so several wake-ups become one. With 20 bytes waiting, the reads give 16
    // and 4, the next one finds nothing, and the result is true. The end of the pipe also stops
    // the loop.
    bool Drain() override {
        char bytes[16];
        bool any = false;
        while (::read(fd_, bytes, sizeof bytes) > 0) {
            any = true;
        }
        return any;
    }

private:
    int fd_;
};

class MonitorCommands : public ::testing::Test {
protected:
    MonitorCommands() {
        SimDevice device;
        device.Port = "1-1";
        bus_.Plug(device);
        desktop_.Layout = SideBySide();
        // The matrix maps touches to the right half of the desktop: x becomes 0.5 * x + 0.5, so 0
        // goes to 0.5 and 1 stays 1, while y is unchanged. That is the place of DUMMY1, which
        // begins at 1024 of 2048.
        desktop_.Devices = {{"Touch Controller", 11, "port",
                             platform::desktop::Matrix{0.5F, 0, 0.5F, 0, 1, 0, 0, 0, 1},
                             std::nullopt}};
        // The registry files and the lock lie in the temporary folder, so a test neither reads nor
        // changes those of the user.
        session_.Registry = {dir_.File("machine.reg"), dir_.File("user.reg")};
        session_.LockFolder = dir_.File("session");
        session_.DisplayName = ":77";
        // Runs each time a command opens the desktop and looks at the flags then, so a test can
        // set reachable_ after the fixture is built.
        session_.OpenDesktop = [this](std::string& error) {
            if (!reachable_) {
                error = "cannot open the X display \":77\"";
                return std::unique_ptr<platform::desktop::Desktop>();
            }
            // Both ends stay -1 unless a test wants change messages. The fake desktop gets the
            // read end and the fixture keeps the write end. The guard is needed because
            // keep-mapped calls this on its own thread.
            int ends[2] = {-1, -1};
            if (withChanges_ && ::pipe2(ends, O_CLOEXEC) == 0) {
                const std::lock_guard<std::mutex> hold(desktop_.Guard);
                displays_.push_back(ends[1]);
            }
            return FakeDesktop(desktop_, ends[0]);
        };
    }
    ~MonitorCommands() override { CloseDisplays(); }

    // Every desktop opened so far goes away.
    void CloseDisplays() {
        const std::lock_guard<std::mutex> hold(desktop_.Guard);
        for (const int fd : displays_) {
            ::close(fd);
        }
        // Emptied so that the destructor, which calls this again after a test has done so, does
        // not close the same numbers twice. By then they could belong to other files.
        displays_.clear();
    }
    // The desktop opened last tells of a change.
    void Change() {
        const std::lock_guard<std::mutex> hold(desktop_.Guard);
        // back() on an empty vector is undefined, so this has to be an ASSERT, which leaves the
        // function.
        ASSERT_FALSE(displays_.empty());
        ASSERT_EQ(::write(displays_.back(), "x", 1), 1);
    }

    // The streams are new for each call but the session stays, so what one command stores is there
    // for the next, as with separate runs of the program.
    Result Run(const std::vector<std::string>& arguments) {
        std::ostringstream out, err;
        Result r;
        r.status =
            touchscreenctl::Run(arguments, bus_, out, err, touchscreenctl::Clock{}, session_);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    // Opens the registry afresh from its files, so the answer shows what a command really stored.
    // Empty when no monitor is kept for the port.
    std::optional<MonitorIdentity> Kept(const std::string& port) {
        platform::registry::Registry registry(session_.Registry);
        return controller::monitor::PanelMonitors(registry).Read(port);
    }

    // Returns a copy made under the lock, so the caller can compare it while the watcher goes on
    // mapping.
    std::vector<std::string> MappedOnto() const {
        const std::lock_guard<std::mutex> hold(desktop_.Guard);
        return desktop_.MappedOnto;
    }

    TempDir dir_;
    SimBus bus_;
    FakeDesktopState desktop_;
    touchscreenctl::Session session_;
    bool reachable_ = true;
    bool withChanges_ = false;
    // The write ends of the opened desktops' change pipes.
    std::vector<int> displays_;
};

TEST_F(MonitorCommands, MonitorsListsEachWithItsPlaceTurnEdidAndThePrimary) {
    // Only the second monitor is turned and mirrored, so the first shows that plain monitors get
    // "normal" and no mirror word. The listed size stays 1024x768, as the layout gives it.
    desktop_.Layout->Monitors[1].Turn = platform::desktop::Rotation::Left;
    desktop_.Layout->Monitors[1].ReflectX = true;
    const Result text = Run({"monitors"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
              "DUMMY0  1024x768+0+0  normal  AAA 1 serial 10  primary\n"
              "DUMMY1  1024x768+1024+0  left reflect-x  BBB 2 serial 20\n");

    const Result json = Run({"monitors", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const Json document = Json::parse(json.out);
    EXPECT_EQ(document["schema"], 1);
    // Two monitors of 1024 side by side make 2048, and the height stays 768.
    EXPECT_EQ(document["desktop"], Json({{"width", 2048}, {"height", 768}}));
    ASSERT_EQ(document["monitors"].size(), 2U);
    const Json& second = document["monitors"][1];
    EXPECT_EQ(second["connector"], "DUMMY1");
    EXPECT_EQ(second["x"], 1024);
    EXPECT_EQ(second["rotation"], "left");
    EXPECT_EQ(second["reflect_x"], true);
    EXPECT_EQ(second["primary"], false);
    EXPECT_EQ(second["edid"], Json({{"vendor", "BBB"}, {"product", 2}, {"serial", 20}}));
    EXPECT_EQ(document["monitors"][0]["primary"], true);
}

TEST_F(MonitorCommands, WithoutADesktopTheDesktopCommandsSaySoAndFail) {
    reachable_ = false;
    // "map none" is in the list too: it names no monitor, but it still has to change a mapping on
    // the desktop.
    for (const auto& line : std::vector<std::vector<std::string>>{
             {"monitors"}, {"map", "DUMMY1"}, {"map", "none"}, {"keep-mapped"}}) {
        const Result r = Run(line);
        EXPECT_EQ(r.status, 1) << line[0];
        EXPECT_EQ(r.err, "touchscreenctl: cannot open the X display \":77\"\n") << line[0];
    }
    const Result json = Run({"monitors", "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(Json::parse(json.out)["error"]["status"], 1);
    // Neither of the map commands stored anything, since the desktop could not be opened.
    EXPECT_EQ(Kept("1-1"), std::nullopt);
}

TEST_F(MonitorCommands, MapKeepsTheMonitorForThePortAndMapsNow) {
    const Result r = Run({"map", "-d", "1", "DUMMY1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "device #1 (sim:1-1:0) at port 1-1: monitor DUMMY1\n");
    EXPECT_EQ(r.err, "");
    // The whole identity is stored, not just the connector, in the order connector, vendor,
    // product and serial.
    EXPECT_EQ(Kept("1-1"), (MonitorIdentity{"DUMMY1", "BBB", 2, 20}));
    EXPECT_THAT(MappedOnto(), ElementsAre("DUMMY1"));

    // No -d is needed with one controller plugged in.
    const Result none = Run({"map", "none"});
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "device #1 (sim:1-1:0) at port 1-1: the whole desktop\n");
    EXPECT_THAT(none.err, HasSubstr("no monitor is kept"));
    EXPECT_EQ(Kept("1-1"), std::nullopt);
    // The fake desktop adds each mapping to the end, and an empty name stands for the whole
    // desktop.
    EXPECT_THAT(MappedOnto(), ElementsAre("DUMMY1", ""));
}

TEST_F(MonitorCommands, MapRefusesWhatNamesNoMonitorOrNoControllerAndKeepsNothing) {
    struct Case {
        std::vector<std::string> Line;
        int Status;
        const char* Said;
    };
    // Connector names must match in upper and lower case, hence the row with dummy1. As in the
    // other commands, a wrong argument gives 2 and an address without a controller gives 3.
    const Case cases[] = {
        {{"map", "DUMMY7"}, 2, "the desktop has no monitor \"DUMMY7\""},
        {{"map", "dummy1"}, 2, "no monitor \"dummy1\""},
        {{"map"}, 2, "a CONNECTOR, or none, is needed"},
        {{"map", "DUMMY0", "DUMMY1"}, 2, "one CONNECTOR"},
        {{"map", "-d", "2-9", "DUMMY1"}, 3, "no touch-screen controller at port 2-9"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.Line);
        EXPECT_EQ(r.status, c.Status) << c.Said;
        EXPECT_THAT(r.err, HasSubstr(c.Said));
    }
    // Checked after all the rows, so one refused command that stored or mapped something would be
    // enough to fail.
    EXPECT_EQ(Kept("1-1"), std::nullopt);
    EXPECT_THAT(MappedOnto(), IsEmpty());
}

TEST_F(MonitorCommands, ShowTellsTheKeptMonitorAndTheMappingInForce) {
    // Before any map the key is there with the value null, so a reader of the JSON need not test
    // whether it exists.
    Json document = Json::parse(Run({"show", "--json"}).out);
    EXPECT_EQ(document["monitor"], nullptr);
    ASSERT_EQ(Run({"map", "DUMMY1"}).status, 0);

    const Result json = Run({"show", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    document = Json::parse(json.out);
    EXPECT_EQ(document["monitor"],
              Json({{"connector", "DUMMY1"},
                    {"edid", {{"vendor", "BBB"}, {"product", 2}, {"serial", 20}}}}));
    ASSERT_EQ(document["mapping"]["devices"].size(), 1U);
    const Json& device = document["mapping"]["devices"][0];
    EXPECT_EQ(device["id"], 11);
    EXPECT_EQ(device["matched_by"], "port");
    // The nine numbers come row by row; the text form below parts the same rows with slashes.
    EXPECT_EQ(device["matrix"], Json({0.5, 0, 0.5, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(device["desktop_calibration"], nullptr);

    const Result text = Run({"show"});
    EXPECT_THAT(text.out, HasSubstr("\nmonitor: DUMMY1 (BBB 2 serial 20)\n"
                                    "mapping: X device 11 \"Touch Controller\" (by port): "
                                    "0.5 0 0.5 / 0 1 0 / 0 0 1\n"));

    // No device on the desktop gives an empty list, which is a known answer. It must stay distinct
    // from the null further down, which means that the desktop could not be asked.
    desktop_.Devices.clear();
    EXPECT_THAT(Run({"show"}).out,
                HasSubstr("mapping: no input device of the controller on the desktop\n"));
    EXPECT_EQ(Json::parse(Run({"show", "--json"}).out)["mapping"],
              Json({{"devices", Json::array()}}));

    // The settings stay readable without a desktop; only the mapping is unknown.
    reachable_ = false;
    // The status is 0 although the desktop is out of reach, and the reason moves into the mapping
    // part of the document.
    const Result away = Run({"show", "--json"});
    ASSERT_EQ(away.status, 0) << away.err;
    document = Json::parse(away.out);
    EXPECT_EQ(document["monitor"]["connector"], "DUMMY1");
    EXPECT_EQ(document["mapping"],
              Json({{"devices", nullptr}, {"error", "cannot open the X display \":77\""}}));
}

// Adds what the watcher needs to the fixture: desktops that tell of changes and a pipe that stands
// for controllers being plugged in.
class KeepMapped : public MonitorCommands {
protected:
    KeepMapped() {
        withChanges_ = true;
        int ends[2];
        if (::pipe(ends) == 0) {
            arrivalsWriter_ = ends[1];
            arrivalsReader_ = ends[0];
        }
        session_.WatchArrivals = [this](platform::hid::HidBus&, std::string&) {
            // The exchange hands the read end to the first watch, which then closes it, and leaves
            // -1 behind. That way the destructor closes it only when no watch has taken it, and
            // never twice.
            return std::unique_ptr<platform::notify::ArrivalWatch>(
                std::make_unique<PipeArrivals>(std::exchange(arrivalsReader_, -1)));
        };
    }
    ~KeepMapped() override {
        ::close(arrivalsWriter_);
        if (arrivalsReader_ >= 0) {
            ::close(arrivalsReader_);
        }
    }

    // A watcher on a thread of its own, once it has mapped what is there.
    std::future<Result> Start() {
        // Counted before the thread starts, because mappings of earlier commands may already be in
        // the list; waiting for it to grow finds the watcher's own first mapping. launch::async is
        // needed, since a deferred call would not run before get() and the wait would be in vain.
        const std::size_t before = MappedOnto().size();
        auto running = std::async(std::launch::async, [this] { return Run({"keep-mapped"}); });
        EXPECT_TRUE(WaitUntil([&] { return MappedOnto().size() > before; }));
        return running;
    }
    // The device has to be on the bus before this is called, as the byte only wakes the watcher,
    // which then looks for itself.
    void Plugged() { ASSERT_EQ(::write(arrivalsWriter_, "x", 1), 1); }

    int arrivalsWriter_ = -1;
    int arrivalsReader_ = -1;
};

TEST_F(KeepMapped, MapsAtOnceAgainOnEachChangeAndEndsWithTheDisplay) {
    ASSERT_EQ(Run({"map", "DUMMY1"}).status, 0);
    // Drops the entry made by the map command, so that the sizes below count the watcher's
    // mappings alone. No second thread runs yet, so no lock is taken.
    desktop_.MappedOnto.clear();
    std::future<Result> running = Start();
    EXPECT_THAT(MappedOnto(), ElementsAre("DUMMY1"));

    // The monitors rearranged: the kept one is looked for afresh.
    {
        const std::lock_guard<std::mutex> hold(desktop_.Guard);
        // Takes away DUMMY1, the last monitor and the kept one, so the next mapping has to fall
        // back to the whole desktop.
        desktop_.Layout->Monitors.pop_back();
    }
    Change();
    // One mapping from the start and one for the change make 2.
    EXPECT_TRUE(WaitUntil([this] { return MappedOnto().size() == 2; }));
    EXPECT_EQ(MappedOnto().back(), "");

    // A controller plugged in: both are mapped.
    SimDevice second;
    second.Port = "1-2";
    bus_.Plug(second);
    Plugged();
    // The arrival maps both controllers again, the old one as well, so 2 + 2 = 4.
    EXPECT_TRUE(WaitUntil([this] { return MappedOnto().size() == 4; }));

    // The display goes: the watcher ends, and says nothing more is wrong.
    CloseDisplays();
    ASSERT_EQ(running.wait_for(GenerousWait), std::future_status::ready);
    const Result r = running.get();
    EXPECT_EQ(r.status, 0) << r.err;
    // Port 1-1 was mapped three times but is printed twice, because the third mapping was the
    // whole desktop like the second.
    EXPECT_EQ(r.out,
              "port 1-1: monitor DUMMY1\n"
              "port 1-1: the whole desktop\n"
              "port 1-2: the whole desktop\n")
        << "a mapping that did not change is not told again";
    // Still 4, so losing the display did not set off another mapping.
    EXPECT_EQ(MappedOnto().size(), 4U);
}

TEST_F(KeepMapped, OneRunsPerDisplayAndASecondEndsAtOnce) {
    // Nothing is kept here, so the first watcher maps the whole desktop and leaves one empty name
    // in the list.
    std::future<Result> first = Start();
    const Result second = Run({"keep-mapped"});
    // Finding another watcher at work is no error, so the status is 0 and only the message tells
    // of it.
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.err, "touchscreenctl: keep-mapped runs already for this display\n");

    EXPECT_THAT(MappedOnto(), ElementsAre("")) << "the second one mapped nothing";

    // Another display of the same user has a watcher of its own.
    session_.DisplayName = ":78";
    // Start returns only after a further mapping, which shows that this watcher was not turned
    // away like the second. Both use the same lock folder, so it is the display name that keeps
    // them apart.
    std::future<Result> other = Start();

    // displays_ holds the write ends of all desktops opened so far, so this one call ends both
    // watchers.
    CloseDisplays();
    for (std::future<Result>* running : {&first, &other}) {
        ASSERT_EQ(running->wait_for(GenerousWait), std::future_status::ready);
        EXPECT_EQ(running->get().status, 0);
    }
}

}  // namespace
