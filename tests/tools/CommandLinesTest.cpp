// Whole command lines with the exact status, standard output and standard
// error they give, on simulated buses.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/sim/SimBus.h"
#include "support/TempDir.h"
#include "tools/touchscreenctl/Commands.h"

namespace {

using platform::sim::ForeignDevice;
using platform::sim::SimBus;
using platform::sim::SimDevice;

// Fields not set here keep the defaults of SimDevice, among them the IDs that the list prints as
// 16FD-5453-0100.
SimDevice Controller(const std::string& port, int interface = 0,
                     const std::string& product = "Touch Controller") {
    SimDevice device;
    device.Port = port;
    device.Interface = interface;
    device.ProductString = product;
    return device;
}

// Takes the device by value and returns the changed copy. EACCES on opening is what the commands
// report as "permission denied".
SimDevice Refused(SimDevice device) {
    device.Faults.OpenError = EACCES;
    return device;
}

// The shared ending of the messages about controllers that could not be opened. Check compares
// standard error whole, so this has to match the program's text to the letter.
const std::string Udev =
    "is the udev rule 70-touchscreen.rules installed and reloaded? (sudo udevadm control "
    "--reload && sudo udevadm trigger --subsystem-match=hidraw, or replug the controller)";

// The search goes on behind the inserted text, so a replacement that itself contains from is not
// replaced again: "a" to "aa" turns "ba" into "baa" and stops. from must not be empty, as an empty
// pattern is found at every position and the loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// One row of a table: what is plugged in, what is typed, and the complete result. out and err are
// compared whole, so an empty string demands that nothing was printed there.
struct Line {
    const char* label;
    std::vector<SimDevice> devices;
    std::vector<std::string> arguments;  // {dir} stands for a folder of files
    int status;
    std::string out;
    std::string err;
};

class CommandLines : public ::testing::Test {
protected:
    // Opening the stream is enough to create empty.conf. tone.conf differs from the 1000 a new
    // simulated controller holds, while same.conf equals it, which gives the imports a case with a
    // change and one without. In auto.conf the refused setting stands on the second line, and the
    // expected message names that line.
    void SetUp() override {
        std::ofstream(dir.File("empty.conf"));
        std::ofstream(dir.File("tone.conf")) << "tone = 300\n";
        std::ofstream(dir.File("same.conf")) << "tone = 1000\n";
        std::ofstream(dir.File("auto.conf")) << "right-button = off\nauto = on\n";
    }

    // Each row gets a new bus, so nothing one row writes can reach the next. The real folder name
    // is put in for {dir} before the run and turned back in both outputs, which lets the tables
    // hold exact text although the folder differs from run to run. The checks are EXPECTs, so a
    // row that fails does not hide the rows after it.
    void Check(const Line& line) {
        SCOPED_TRACE(line.label);
        SimBus bus;
        // The order of plugging matters: the commands number the devices by it, so the first in
        // the row is #1.
        for (const SimDevice& device : line.devices) {
            bus.Plug(device);
        }
        std::vector<std::string> arguments;
        for (const std::string& a : line.arguments) {
            arguments.push_back(Replaced(a, "{dir}", dir.Path().string()));
        }
        std::ostringstream out, err;
        EXPECT_EQ(touchscreenctl::Run(arguments, bus, out, err), line.status);
        EXPECT_EQ(Replaced(out.str(), dir.Path().string(), "{dir}"), line.out);
        EXPECT_EQ(Replaced(err.str(), dir.Path().string(), "{dir}"), line.err);
        for (const auto& firmware : bus.Controllers()) {
            // Any status but 0 must leave the controllers as they left the factory. That takes in
            // status 4 of a dry run that found a change, so the dry-run tables test here that
            // nothing was written.
            if (line.status != 0) {
                EXPECT_EQ(firmware->CurrentConfiguration(),
                          platform::sim::SimController::FactoryConfiguration())
                    << "a failure wrote";
            }
        }
    }

    TempDir dir;
};

// The rows show how the statuses are divided. 1 means that a file or a controller could not be
// opened or read, 2 that the command line or the file holds a mistake or leaves the choice open,
// and 3 that no controller answers to the address. A list that finds no controller still ends with
// 0, with its message on standard error, but ends with 1 when a controller is there and refuses to
// open.
TEST_F(CommandLines, Failures) {
    // A single controller in its factory state, enough for the rows where the mistake lies in the
    // arguments or the file.
    const std::vector<SimDevice> one = {Controller("1-1")};
    const Line lines[] = {
        {"a folder to import",
         one,
         {"import", "{dir}"},
         1,
         "",
         "touchscreenctl: {dir}: cannot read the file: Is a directory\n"},
        {"an empty file",
         one,
         {"import", "{dir}/empty.conf"},
         2,
         "",
         "touchscreenctl: import: {dir}/empty.conf: no setting in the file; nothing was "
         "written\n"},
        {"an unknown port",
         one,
         {"set", "-d", "9-9", "tone=300"},
         3,
         "",
         "touchscreenctl: no touch-screen controller at port 9-9 (see touchscreenctl list)\n"},
        {"another interface of the port",
         one,
         {"show", "-d", "1-1:1"},
         3,
         "",
         "touchscreenctl: no touch-screen controller at port 1-1:1 (see touchscreenctl list)\n"},
        {"an unknown path",
         one,
         {"show", "-d", "/dev/hidraw9"},
         3,
         "",
         "touchscreenctl: no touch-screen controller at /dev/hidraw9 (see touchscreenctl "
         "list)\n"},
        {"the path of another device",
         {Controller("1-1"), ForeignDevice("1-2")},
         {"set", "-d", "sim:1-2:0", "tone=300"},
         3,
         "",
         "touchscreenctl: no touch-screen controller at sim:1-2:0 (see touchscreenctl list)\n"},
        {"a number gone",
         one,
         {"show", "-d", "2"},
         3,
         "",
         "touchscreenctl: no device #2 (see touchscreenctl list)\n"},
        {"no controller",
         {},
         {"show"},
         3,
         "",
         "touchscreenctl: no touch-screen controller found (USB 16FD:5453)\n"},
        {"no controller, listed",
         {},
         {"list"},
         0,
         "",
         "no touch-screen controller found (USB 16FD:5453)\n"},
        // A keyboard this user may not open says nothing of the udev rule.
        {"only a keyboard, refused",
         {Refused(ForeignDevice("1-2"))},
         {"list"},
         0,
         "",
         "no touch-screen controller found (USB 16FD:5453)\n"},
        {"only a keyboard, refused, set",
         {Refused(ForeignDevice("1-2"))},
         {"set", "tone=300"},
         3,
         "",
         "touchscreenctl: no touch-screen controller found (USB 16FD:5453)\n"},
        {"only a controller, refused",
         {Refused(Controller("1-1")), Refused(ForeignDevice("1-2"))},
         {"list"},
         1,
         "",
         "touchscreenctl: no touch-screen controller found; 1 controller(s) could not be opened "
         "(permission denied): " +
             Udev + "\n"},
        {"the port of a refused controller",
         {Refused(Controller("1-1")), Controller("1-3")},
         {"show", "-d", "1-1"},
         1,
         "",
         "touchscreenctl: the controller at port 1-1 could not be opened (permission denied): " +
             Udev + "\n"},
        {"a port with two controller interfaces",
         {Controller("1-1"), Controller("1-1", 1)},
         {"set", "-d", "1-1", "tone=300"},
         2,
         "",
         "touchscreenctl: port 1-1 has 2 controller interfaces: choose one of 1-1:0, 1-1:1\n"},
        {"not an address",
         one,
         {"show", "-d", "1-1x"},
         2,
         "",
         "touchscreenctl: show: -d needs a device number (1, 2, ...), a port (1-1, 1-1:0) or a "
         "device path (/dev/hidraw3); see touchscreenctl show --help\n"},
        {"waiting for a number",
         one,
         {"set", "--wait", "5", "-d", "1", "tone=300"},
         2,
         "",
         "touchscreenctl: set: --wait needs -d PORT or -d PATH: a device number is given only "
         "once the controller is there; see touchscreenctl set --help\n"},
        {"waiting for no time",
         one,
         {"show", "--wait=soon"},
         2,
         "",
         "touchscreenctl: show: --wait needs seconds, from 0 to 86400; see touchscreenctl show "
         "--help\n"},
        {"-- ends the options",
         one,
         {"import", "--", "--dry-run"},
         1,
         "",
         "touchscreenctl: --dry-run: cannot read the file: No such file or directory\n"},
        {"the dialog's rule in a file",
         one,
         {"import", "{dir}/auto.conf"},
         2,
         "",
         "touchscreenctl: import: {dir}/auto.conf: line 2: auto=on is not offered with "
         "mode=drag-drop and right-button=off: there auto follows right-button, as in the dialog "
         "(auto=raw:1 stores the number as it is); nothing was written\n"},
        {"a failure as JSON",
         one,
         {"show", "-d", "9-9", "--json"},
         3,
         "{\n"
         "  \"schema\": 1,\n"
         "  \"error\": {\n"
         "    \"status\": 3,\n"
         "    \"message\": \"no touch-screen controller at port 9-9 (see touchscreenctl list)\"\n"
         "  }\n"
         "}\n",
         "touchscreenctl: no touch-screen controller at port 9-9 (see touchscreenctl list)\n"},
        {"a mistake as JSON",
         one,
         {"set", "--json", "tone=1"},
         2,
         "{\n"
         "  \"schema\": 1,\n"
         "  \"error\": {\n"
         "    \"status\": 2,\n"
         "    \"message\": \"set: tone: \\\"1\\\" is not allowed; allowed: 200 to 5000 (a larger "
         "value is a lower tone), or raw:-32768 to raw:32767; nothing was written\"\n"
         "  }\n"
         "}\n",
         "touchscreenctl: set: tone: \"1\" is not allowed; allowed: 200 to 5000 (a larger value "
         "is a lower tone), or raw:-32768 to raw:32767; nothing was written\n"},
    };
    // With --json a failure is told twice, as a document on standard output and as the usual line
    // on standard error, so those rows fill both columns.
    for (const Line& line : lines) {
        Check(line);
    }
}

// Scripts can tell the two outcomes apart by status: 4 when a real run would write, 0 when the
// device already holds the values. From the factory tone of 1000, tone=300 gives 4 and tone=1000
// gives 0. The first row names tone before sound but expects sound first, so the report does not
// follow the order of the arguments.
TEST_F(CommandLines, DryRunsSayWhetherAnythingWouldChange) {
    const std::vector<SimDevice> one = {Controller("1-1")};
    const Line lines[] = {
        {"set, a change",
         one,
         {"set", "--dry-run", "-d", "1-1", "tone=300", "sound=both"},
         4,
         "would change sound: touch-down -> both\n"
         "would change tone: 1000 -> 300\n"
         "device #1 (sim:1-1:0): dry run, nothing written\n",
         ""},
        {"set, nothing to change",
         one,
         {"set", "--dry-run", "tone=1000"},
         0,
         "device #1 (sim:1-1:0): nothing to change\n",
         ""},
        {"import, a change",
         one,
         {"import", "--dry-run", "{dir}/tone.conf"},
         4,
         "would change tone: 1000 -> 300\ndevice #1 (sim:1-1:0): dry run, nothing written\n",
         ""},
        {"import, nothing to change",
         one,
         {"import", "--dry-run", "{dir}/same.conf"},
         0,
         "device #1 (sim:1-1:0): nothing to change\n",
         ""},
    };
    for (const Line& line : lines) {
        Check(line);
    }
}

TEST_F(CommandLines, AddressesAndWhatTheListShows) {
    // The keyboard in the middle takes number 2 although it is no controller, so the controllers
    // are #1 and #3 and the list shows that gap. The third device sits on interface 1 behind a hub
    // port, which tests that 3-2.4 alone finds it without naming the interface. Its product string
    // holds a newline and an escape character, while the first one holds UTF-8 characters of
    // several bytes that must come through unchanged.
    const std::vector<SimDevice> bus = {Controller("1-1", 0, "\xC3\xA9\xE2\x82\xAC"),
                                        ForeignDevice("1-2"),
                                        Controller("3-2.4", 1, "Evil\nDevice #7 Forged\x1B[2J")};
    // The address rows cover the ways of writing the option, -d with a space, -d joined to its
    // value and --device=, and the kinds of address: a bare 3 is a number, 3-2.4 a port, 3-2.4:1 a
    // port with its interface and sim:1-1:0 a path. The dry-run rows expect 4, so each one proves
    // which device was chosen without changing it. A write with no address is refused here because
    // two controllers would fit.
    const Line lines[] = {
        // The product string decoded whole; its control characters escaped,
        // so no line can be forged.
        {"list",
         bus,
         {"list"},
         0,
         "Device #1 \xC3\xA9\xE2\x82\xAC ( 16FD-5453-0100 )  port 1-1:0  sim:1-1:0\n"
         "Device #3 Evil\\nDevice #7 Forged\\x1B[2J ( 16FD-5453-0100 )  port 3-2.4:1  "
         "sim:3-2.4:1\n",
         ""},
        {"by port",
         bus,
         {"set", "-d", "3-2.4", "--dry-run", "tone=300"},
         4,
         "would change tone: 1000 -> 300\ndevice #3 (sim:3-2.4:1): dry run, nothing written\n",
         ""},
        {"by port and interface",
         bus,
         {"set", "-d3-2.4:1", "--dry-run", "tone=300"},
         4,
         "would change tone: 1000 -> 300\ndevice #3 (sim:3-2.4:1): dry run, nothing written\n",
         ""},
        {"by path",
         bus,
         {"set", "--device=sim:1-1:0", "--dry-run", "tone=300"},
         4,
         "would change tone: 1000 -> 300\ndevice #1 (sim:1-1:0): dry run, nothing written\n",
         ""},
        {"by number",
         bus,
         {"set", "-d", "3", "--dry-run", "tone=300"},
         4,
         "would change tone: 1000 -> 300\ndevice #3 (sim:3-2.4:1): dry run, nothing written\n",
         ""},
        {"the number of the keyboard",
         bus,
         {"show", "-d", "2"},
         3,
         "",
         "touchscreenctl: no device #2 (see touchscreenctl list)\n"},
        {"writing needs a choice",
         bus,
         {"set", "tone=300"},
         2,
         "",
         "touchscreenctl: 2 controllers are connected: choose one with -d (see touchscreenctl "
         "list)\n"},
        {"the version", {}, {"--version"}, 0, "touchscreenctl 1.0.0\n", ""},
    };
    for (const Line& line : lines) {
        Check(line);
    }
}

// The list stops at 256 controllers but does not drop the rest silently: with 258 plugged in, 258
// - 256 = 2 are reported on standard error.
TEST(CommandLinesBeyondTheTable, TheListSaysHowManyWereLeftOut) {
    SimBus bus;
    // Counting from 1 gives the ports 7-1 to 7-258, all different, so each one is a controller of
    // its own.
    for (int i = 1; i <= 258; ++i) {
        bus.Plug(Controller("7-" + std::to_string(i)));
    }
    std::ostringstream out, err;
    // A shortened list still counts as a success.
    EXPECT_EQ(touchscreenctl::Run({"list"}, bus, out, err), 0);
    EXPECT_EQ(err.str(), "touchscreenctl: 2 more controller(s) left out: the list holds 256\n");
    const std::string text = out.str();
    // Each controller takes one line, so the number of newlines is the number listed. The notice
    // about the rest must not be among them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);
}

}  // namespace
