/*
 * Runs the touchscreenctl commands inside the test process: touchscreenctl::Run gets an argument
 * list, a simulated bus and two string streams, and the tests judge its exit status, its text and
 * the feature reports that reached the simulated firmware. The fixture plugs one controller with
 * factory settings at port 1-1 and records its reports; plugging another at that port puts it in
 * the first one's place, and recording is then turned on again before its reports are examined.
 * Settings persist on the bus from one command to the next within a test. The statuses expected
 * here are 0 for success, 1 when a device, file or output fails, 2 for a mistake in arguments or
 * settings, 3 for an unknown device number and 4 for a dry run that found changes.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/sim/SimBus.h"
#include "support/ReadText.h"
#include "support/TempDir.h"
#include "tools/touchscreenctl/Commands.h"

namespace {

using Json = nlohmann::ordered_json;
using platform::sim::ReceivedReport;
using platform::sim::SimBus;
using platform::sim::SimController;
using platform::sim::SimDevice;

// A configuration whose every byte differs from the factory's, the
// controller's own bytes (22, 34 to 37) included; 28 to 33 carry the touch
// status, which no write changes.
SimController::Configuration OtherConfiguration() {
    SimController::Configuration c = SimController::FactoryConfiguration();
    const std::uint8_t bytes[] = {0x30, 0x00, 0x10, 0x02, 0xE0, 0x03, 0x20, 0x00, 0x08,
                                  0x02, 0xC0, 0x03, 0x05, 0x0C, 0x02, 0x00, 0x00, 0x09,
                                  0x00, 0x00, 0xA5, 0x03, 0x20, 0x03, 0x0A, 0x00, 0x11,
                                  0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA};
    // The 36 values land on bytes 2 to 37, so a configuration must have at least 38 bytes. Bytes 0
    // and 1 stay as the factory copy has them; byte 1 is where a sent report carries its command.
    std::copy(std::begin(bytes), std::end(bytes), c.begin() + 2);
    return c;
}

// Each call makes a firmware of its own, so two devices built here do not share settings. A test
// that needs a product name or a fault sets it on the returned device before plugging it.
SimDevice Controller(const std::string& port, const SimController::Configuration& config) {
    SimDevice device;
    device.Port = port;
    device.Firmware = std::make_shared<SimController>(config);
    return device;
}

// What one command left behind. The status starts at -1, which no test expects, and the order of
// the members matters because JsonOfListAndShowParses fills one with braces as status, out, err.
struct Result {
    int status = -1;
    std::string out, err;
};

class Touchscreenctl : public ::testing::Test {
protected:
    Touchscreenctl() {
        // Plugged first, because Firmware() looks the controller up on the bus and at(0) has
        // nothing to return while the bus is empty.
        bus.Plug(Controller("1-1", SimController::FactoryConfiguration()));
        Firmware().SetRecording(true);
    }

    // Gives each command fresh streams, so out and err hold the text of that command alone, while
    // the bus is the fixture's and carries the settings on to the next call. The qualified name
    // below is needed because this method hides the function it calls.
    Result Run(const std::vector<std::string>& arguments) {
        std::ostringstream out, err;
        Result r;
        r.status = touchscreenctl::Run(arguments, bus, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
    // Looks the controller up by its position on every call, so after a replacement it gives the
    // new firmware. A reference obtained before a Plug should not be used after it.
    SimController& Firmware(std::size_t i = 0) { return *bus.Controllers().at(i); }
    // Picks the writes out of the recorded reports, in the order they arrived; reads are recorded
    // too and are skipped. The bytes are copied, so the result stays valid after ClearReceived.
    std::vector<std::vector<std::uint8_t>> Sets(std::size_t i = 0) {
        std::vector<std::vector<std::uint8_t>> sets;
        for (const ReceivedReport& r : Firmware(i).Received()) {
            if (r.kind == ReceivedReport::Kind::Set) {
                sets.push_back(r.bytes);
            }
        }
        return sets;
    }
    // Reduces each write to byte 1, its command: 1 is calibration, 2 power save, 3 virtual button
    // and 4 feedback sound. The tone test goes out as 130.
    std::vector<int> SetCommands(std::size_t i = 0) {
        std::vector<int> commands;
        for (const auto& s : Sets(i)) {
            commands.push_back(s.at(1));
        }
        return commands;
    }
    // Binary mode keeps the bytes exactly as given, which the byte order mark test relies on. The
    // stream is a temporary, so the file is flushed and closed before its path is returned to be
    // used in a command.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    SimBus bus;
    TempDir dir;
};

// Another controller's settings go over whole: the export of one, imported
// into a controller with every byte different, leaves the second with the
// first one's settings; the controller's own bytes stay its own, and travel
// unchanged in every write.
TEST_F(Touchscreenctl, ExportThenImportBringsEveryByteBack) {
    // A copy rather than a reference, since the controller it is read from is replaced further
    // down.
    const SimController::Configuration original = Firmware().CurrentConfiguration();
    const std::string file = dir.File("settings.txt");
    ASSERT_EQ(Run({"export", file}).status, 0);

    // Changed on the controller: a second firmware with every byte changed,
    // plugged where the first was.
    const SimController::Configuration other = OtherConfiguration();
    bus.Plug(Controller("1-1", other));
    Firmware().SetRecording(true);
    // Confirms that the replacement is in place: the factory setting would show sound as 2, and
    // the import below would then find nothing to change.
    ASSERT_EQ(Run({"show"}).out.find("sound         2"), std::string::npos);

    const Result r = Run({"import", file});
    ASSERT_EQ(r.status, 0) << r.err;
    // Changes read from the controller's value to the file's: the replacement holds lift-off and
    // 48, the exported file touch-down and 40.
    EXPECT_NE(r.out.find("sound: lift-off -> touch-down"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("calibration-left: 48 -> 40"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("wrote calibration, power save, virtual button, feedback sound"),
              std::string::npos)
        << r.out;

    // Each section with its own command, the rest of the report as read.
    EXPECT_EQ(SetCommands(), (std::vector<int>{1, 2, 3, 4}));
    for (const auto& sent : Sets()) {
        EXPECT_EQ(sent[22], other[22]);
        EXPECT_TRUE(std::equal(sent.begin() + 34, sent.end(), other.begin() + 34));
    }
    // The expected result is the exported configuration with byte 22 and bytes 34 to the end taken
    // from the receiving controller. Comparing the whole array also catches a change to a byte
    // that no setting covers.
    SimController::Configuration expected = original;
    expected[22] = other[22];
    std::copy(other.begin() + 34, other.end(), expected.begin() + 34);
    EXPECT_EQ(Firmware().CurrentConfiguration(), expected);

    // Imported into the first kind of controller, every byte is as it was.
    bus.Plug(Controller("1-1", original));
    Firmware().SetRecording(true);
    // Touches three sections and leaves calibration alone, so the import that follows must send
    // commands 2, 3 and 4 but not 1.
    ASSERT_EQ(Run({"set", "sound=both", "tone=4000", "power-down=off", "mode=stream"}).status, 0);
    EXPECT_NE(Firmware().CurrentConfiguration(), original);
    // Drops the reports of the set command, which would otherwise be counted among those of the
    // import.
    Firmware().ClearReceived();
    ASSERT_EQ(Run({"import", file}).status, 0);
    EXPECT_EQ(SetCommands(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Firmware().CurrentConfiguration(), original);

    const Result again = Run({"import", file});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("nothing to change"), std::string::npos);
}

// Values no dialog offers (left by another program, or by the calibration
// run's restore) still go over exactly.
TEST_F(Touchscreenctl, ValuesTheDialogsDoNotOfferTravelAsRawNumbers) {
    SimController::Configuration odd = SimController::FactoryConfiguration();
    odd[23] = 0;                     // no feedback sound option
    // The tone is stored low byte first: 0x70 + 0x17 * 256 = 112 + 5888 = 6000, above the 5000
    // that a plain value may reach.
    odd[24] = 0x70, odd[25] = 0x17;  // tone 6000
    // The list counts half seconds from index 0 for 0.5 s to index 9 for 5 s, so 12 has no entry.
    odd[19] = 12;                    // toggle-on index beyond the list
    // The unit is 10 seconds and the highest setting, 300 seconds, is stored as 30.
    odd[15] = 200;                   // power-down beyond the bar
    odd[14] = 9;                     // no direction
    bus.Plug(Controller("1-1", odd));
    const std::string file = dir.File("odd.txt");
    ASSERT_EQ(Run({"export", file}).status, 0);
    const std::string text = ReadText(file);
    // The leading newline ties each name to the start of a line, so a match inside a comment or a
    // longer name does not count.
    EXPECT_NE(text.find("\nsound = raw:0  # not a value the dialogs offer\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\ntone = raw:6000"), std::string::npos);
    EXPECT_NE(text.find("\ntoggle-on = raw:12"), std::string::npos);
    EXPECT_NE(text.find("\npower-down = raw:200"), std::string::npos);
    EXPECT_NE(text.find("\ncalibration-direction = raw:9"), std::string::npos);

    bus.Plug(Controller("1-1", SimController::FactoryConfiguration()));
    const Result r = Run({"import", file});
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole arrays can be compared because odd was itself made from the factory configuration,
    // so the bytes that belong to the controller are the same in both.
    EXPECT_EQ(Firmware().CurrentConfiguration(), odd);

    // Beyond what the field holds is still a mistake.
    EXPECT_EQ(Run({"import", Write("big.txt", "sound = raw:256\n")}).status, 2);
    EXPECT_EQ(Run({"set", "sound=raw:256"}).status, 2);
    // set takes every line export writes, raw values too.
    const Result set = Run({"set", "sound=raw:0", "calibration-direction=raw:9"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(Firmware().CurrentConfiguration()[23], 0);
    EXPECT_EQ(Firmware().CurrentConfiguration()[14], 9);
}

TEST_F(Touchscreenctl, DryRunSaysWhatWouldChangeAndWritesNothing) {
    // Covers the freedom of the file format in one go: a comment line, leading spaces, no spaces
    // around the equals sign and a comment after a value. The tone stands first here, yet the
    // report below names the sound first, so its order does not come from the file.
    const std::string file = Write("s.txt", "# by hand\ntone = 800\n  sound=both   # loud\n");
    const Result r = Run({"import", file, "--dry-run"});
    // A status of its own lets a script tell pending changes from a mistake (2) or a failure (1)
    // without reading the text.
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out,
              "would change sound: touch-down -> both\nwould change tone: 1000 -> 800\n"
              "device #1 (sim:1-1:0): dry run, nothing written\n");
    EXPECT_TRUE(Sets().empty());
}

// A settings file is checked whole before anything is written.
TEST_F(Touchscreenctl, ImportOfAFileWithAMistakeWritesNothing) {
    struct Case {
        const char* text;
        const char* said;
    };
    const Case cases[] = {
        {"sound = both\ntone = 100\n",
         "line 2: tone: \"100\" is not allowed; allowed: 200 to 5000"},
        {"sound = both\nvolume = 3\n", "line 2: no setting is called \"volume\""},
        {"\n\nsound both\n", "line 3: expected NAME = VALUE"},
        {"beep = on\nbeep = off\n", "line 2: beep is given twice"},
        {"calibration-direction = 9\n", "line 1: calibration-direction: \"9\" is not allowed"},
        {"toggle-on = 5.5\n", "allowed: seconds: 0.5, 1, 1.5 ... 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Result r = Run({"import", Write("bad.txt", c.text)});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
        EXPECT_TRUE(Sets().empty());
    }
    // A file that cannot be read is a failure of the system and gives 1, unlike a mistake in the
    // file's text, which gives 2.
    EXPECT_EQ(Run({"import", dir.File("missing.txt")}).status, 1);
}

TEST_F(Touchscreenctl, SetWritesEachChangedSectionWithItsCommandAndReadsItBack) {
    const Result r = Run({"set", "sound=lift-off", "duration=12", "toggle-on=0.5", "toggle-off=4,5",
                          "power-down=300"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "feedback sound: Lift Off Only\n"
              "virtual button: Drag Drop Mode, RBF Enable ( Automatic Mode )\n"
              "power save: Power Down When Idle  5 Min. \n");
    // Five settings lead to three writes, one for each section they belong to. The order here is
    // the reverse of the one import uses.
    EXPECT_EQ(SetCommands(), (std::vector<int>{4, 3, 2}));
    const auto& c = Firmware().CurrentConfiguration();
    EXPECT_EQ(c[23], 3);
    EXPECT_EQ(c[26], 12);
    // Times are stored as an index in half-second steps, seconds / 0.5 - 1: 0.5 s gives 0 here,
    // and 4.5 s gives 8 for toggle-off below. The argument "4,5" shows that a decimal comma is
    // read like a point.
    EXPECT_EQ(c[19], 0);
    EXPECT_EQ(c[20], 8);
    // 300 seconds in units of 10 seconds.
    EXPECT_EQ(c[15], 30);
    // Read back after the writes.
    ASSERT_FALSE(Firmware().Received().empty());
    // A read at the very end shows that the settings were checked after the last write. The
    // assertion before it matters because back() on an empty list is undefined.
    EXPECT_EQ(Firmware().Received().back().kind, ReceivedReport::Kind::Get);

    // Without this the writes above would still be in the record, and the empty Sets() could not
    // show that setting the present value sends nothing.
    Firmware().ClearReceived();
    EXPECT_NE(Run({"set", "sound=lift-off"}).out.find("nothing to change"), std::string::npos);
    EXPECT_TRUE(Sets().empty());
}

// The choices follow the virtual button dialog: leaving drag-drop mode keeps
// the timing as it was, and the right button's automatic mode follows it.
TEST_F(Touchscreenctl, SetChoosesAsTheDialogDoes) {
    // Each step in this test starts from what the one before left on the controller, so the steps
    // cannot be reordered. Byte 16 is the mode, 17 the right button, 18 its automatic mode, 20 the
    // toggle-off index and 21 the beep.
    ASSERT_EQ(Run({"set", "right-button=off"}).status, 0);
    EXPECT_EQ(Firmware().CurrentConfiguration()[17], 0);
    EXPECT_EQ(Firmware().CurrentConfiguration()[18], 0);  // auto went off with it
    ASSERT_EQ(Run({"set", "right-button=on", "toggle-off=1"}).status, 0);
    EXPECT_EQ(Firmware().CurrentConfiguration()[18], 1);
    EXPECT_EQ(Firmware().CurrentConfiguration()[20], 1);
    // The dialog takes the beep first, while drag-drop shows it, then the mode.
    ASSERT_EQ(Run({"set", "mode=stream", "beep=off"}).status, 0);
    EXPECT_EQ(Firmware().CurrentConfiguration()[16], 1);
    EXPECT_EQ(Firmware().CurrentConfiguration()[21], 0);
    // Outside drag-drop the automatic mode keeps its own value, as the
    // dialog leaves it there.
    ASSERT_EQ(Run({"set", "right-button=off", "auto=on"}).status, 0);
    EXPECT_EQ(Firmware().CurrentConfiguration()[17], 0);
    EXPECT_EQ(Firmware().CurrentConfiguration()[18], 1);
    // Back in drag-drop it follows the right button again.
    ASSERT_EQ(Run({"set", "mode=drag-drop"}).status, 0);
    EXPECT_EQ(Firmware().CurrentConfiguration()[18], 0);
}

// One bad value among good ones: the command names it and writes nothing.
TEST_F(Touchscreenctl, SetWithOneBadValueWritesNothing) {
    struct Case {
        std::vector<std::string> arguments;
        const char* said;
    };
    // Numbers just outside a range probe its limits: 199 below 200, 51 above 50. A power-down of
    // 15 is no whole number of 10-second units, and 310 is one unit past 300. Valid settings stand
    // before or after some of the bad ones, so neither order may let a part of the command
    // through.
    const Case cases[] = {
        {{"set", "sound=both", "tone=199", "mode=stream"},
         "tone: \"199\" is not allowed; allowed: 200 to 5000"},
        {{"set", "sound=both", "duration=51"},
         "duration: \"51\" is not allowed; allowed: 10 to 50"},
        {{"set", "mode=drag", "sound=both"}, "mode: \"drag\" is not allowed; allowed: stream"},
        {{"set", "power-down=15"}, "power-down: \"15\" is not allowed; allowed: off, or seconds"},
        {{"set", "power-down=310"}, "power-down: \"310\""},
        {{"set", "sound=5"}, "sound: \"5\""},
        {{"set", "beep=yes"}, "beep: \"yes\""},
        {{"set", "toggle-on=0"}, "toggle-on: \"0\""},
        {{"set", "volume=3"}, "no setting is called \"volume\""},
        {{"set", "sound"}, "expected NAME=VALUE"},
        {{"set", "sound=both", "sound=silence"}, "sound is given twice"},
        {{"set"}, "nothing to set"},
        // A value the dialog does not offer in this combination.
        {{"set", "auto=off", "sound=both"}, "auto=off is not offered"},
        {{"set", "right-button=off", "auto=on"}, "auto=on is not offered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const Result r = Run(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(Sets().empty());
    }
    // All the cases ran against the same controller, so this one comparison covers them together.
    EXPECT_EQ(Firmware().CurrentConfiguration(), SimController::FactoryConfiguration());
}

// A bus that takes every write and forwards none, as a controller that
// acknowledges a report it does not store.
class ForgetfulBus : public platform::hid::HidBus {
public:
    // Keeps a reference and does not own the bus, which must therefore outlive this wrapper.
    explicit ForgetfulBus(platform::hid::HidBus& bus) : bus_(bus) {}
    bool EnumerateInterfaces(std::vector<platform::hid::HidInterface>& i) override {
        return bus_.EnumerateInterfaces(i);
    }
    platform::hid::HidHandle Open(const std::string& p, platform::hid::OpenAccess a) override {
        return bus_.Open(p, a);
    }
    bool Close(platform::hid::HidHandle h) override { return bus_.Close(h); }
    bool GetAttributes(platform::hid::HidHandle h, platform::hid::HidAttributes& a) override {
        return bus_.GetAttributes(h, a);
    }
    bool GetProductString(platform::hid::HidHandle h, std::uint8_t* b, std::size_t n) override {
        return bus_.GetProductString(h, b, n);
    }
    std::optional<std::size_t> GetFeature(platform::hid::HidHandle h, std::uint8_t* b,
                                          std::size_t n) override {
        return bus_.GetFeature(h, b, n);
    }
    // Reports success without passing the bytes on. GetFeature still reads the real controller, so
    // a read after the write returns the old settings, and that difference is what the command has
    // to notice.
    bool SetFeature(platform::hid::HidHandle, const std::uint8_t*, std::size_t) override {
        return true;
    }
    std::uint32_t LastError() const override { return bus_.LastError(); }

private:
    platform::hid::HidBus& bus_;
};

// Calls the command function directly, because the fixture's Run is tied to its own bus. The
// controller still holds a tone of 1000 and a calibration top of 40, which the messages must set
// against what was sent.
TEST_F(Touchscreenctl, AWriteTheControllerDidNotKeepFails) {
    ForgetfulBus forgetful(bus);
    std::ostringstream out, err;
    EXPECT_EQ(touchscreenctl::Run({"set", "tone=900"}, forgetful, out, err), 1);
    EXPECT_EQ(err.str(),
              "touchscreenctl: device #1 (sim:1-1:0): the controller did not keep the feedback "
              "sound: tone reads 1000, 900 was sent\n");
    const std::string file = Write("s.txt", "calibration-top = 10\n");
    // New streams, since the first pair still holds the text of the set command.
    std::ostringstream out2, err2;
    EXPECT_EQ(touchscreenctl::Run({"import", file}, forgetful, out2, err2), 1);
    EXPECT_NE(err2.str().find("did not keep the calibration: calibration-top reads 40"),
              std::string::npos)
        << err2.str();
}

TEST_F(Touchscreenctl, JsonOfListAndShowParses) {
    // A device of another kind stands between the two controllers; it must not be listed, nor
    // counted as refused or left out.
    bus.Plug(platform::sim::ForeignDevice("1-2"));
    SimDevice second = Controller("1-3", OtherConfiguration());
    // The quotation marks in the name show whether the output is escaped properly, as it would not
    // parse otherwise.
    second.ProductString = "Panel \"B\"";
    bus.Plug(second);

    const Result list = Run({"list", "--json"});
    ASSERT_EQ(list.status, 0);
    const Json devices = Json::parse(list.out);
    EXPECT_EQ(devices["schema"], 1);
    // An ASSERT, so that the test stops here rather than index a second device that is not there.
    ASSERT_EQ(devices["devices"].size(), 2u);
    const Json& b = devices["devices"][1];
    EXPECT_EQ(b["product_name"], "Panel \"B\"");
    EXPECT_EQ(b["path"], "sim:1-3:0");
    EXPECT_EQ(b["port"], "1-3");
    EXPECT_EQ(b["interface"], 0);
    EXPECT_EQ(b["vendor_id"], 0x16fd);
    EXPECT_EQ(b["product_id"], 0x5453);
    EXPECT_EQ(b["version"], 0x0100);
    EXPECT_EQ(devices["refused"], 0);
    EXPECT_EQ(devices["left_out"], 0);
    // Takes the number from the list instead of assuming 2, which also checks that the number list
    // prints is one that show accepts.
    const int number = b["number"];

    const Result show = Run({"show", "-d", std::to_string(number), "--json"});
    ASSERT_EQ(show.status, 0) << show.err;
    const Json settings = Json::parse(show.out);
    EXPECT_EQ(settings["device"], b) << "one device object everywhere";
    const Json& sound = settings["sections"]["feedback_sound"];
    EXPECT_EQ(sound["settings"]["sound"]["raw"], 3);
    EXPECT_EQ(sound["settings"]["sound"]["value"], "lift-off");
    EXPECT_EQ(sound["summary"], "Lift Off Only");
    EXPECT_EQ(settings["sections"]["virtual_button"]["summary"], "Lift Off Mode, RBF Disable");
    // JSON gives the value in its unit beside the stored number: a power-down stored as 12 is 120
    // seconds, a toggle index of 9 is 5 seconds and an index of 0 is 0.5.
    EXPECT_EQ(settings["sections"]["power_save"]["settings"]["power_down"]["value"], 120);
    EXPECT_EQ(settings["sections"]["virtual_button"]["settings"]["toggle_on"]["value"], 5);
    EXPECT_EQ(settings["sections"]["virtual_button"]["settings"]["toggle_off"]["value"], 0.5);
    const Json& cal = settings["sections"]["calibration"];
    EXPECT_EQ(cal["settings"]["calibration_left"]["raw"], 48);
    EXPECT_EQ(cal["settings"]["calibration_direction"]["value"], 5);
    EXPECT_EQ(cal["summary"], "direction X and Y exchanged, X reversed");

    const Result empty = [&] {
        SimBus nothing;
        std::ostringstream out, err;
        // Braced initialisation evaluates its elements from left to right, so the command has
        // filled both streams before str() reads them. Function arguments in parentheses would not
        // promise that order.
        return Result{touchscreenctl::Run({"list", "--json"}, nothing, out, err), out.str(),
                      err.str()};
    }();
    // For list, a bus without controllers is a normal answer, not a failure.
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(Json::parse(empty.out)["devices"].size(), 0u);
}

TEST_F(Touchscreenctl, ShowNamesEverySettingWithItsRawValueAndSummary) {
    const Result r = Run({"show"});
    ASSERT_EQ(r.status, 0);
    // The text is compared whole, so column widths and trailing spaces count. The middle column is
    // the stored number and the last one the value a user types: toggle index 3 is (3 + 1) * 0.5 =
    // 2 seconds, and power-down 6 is 60 seconds.
    EXPECT_EQ(r.out,
              "Device #1 Touch Controller ( 16FD-5453-0100 )  sim:1-1:0\n"
              "\n"
              "feedback sound: Touch Down Only\n"
              "  sound         2      touch-down\n"
              "  tone          1000   1000\n"
              "  duration      30     30\n"
              "\n"
              "virtual button: Drag Drop Mode, RBF Enable ( Automatic Mode )\n"
              "  mode          4      drag-drop\n"
              "  right-button  1      on\n"
              "  auto          1      on\n"
              "  toggle-on     3      2\n"
              "  toggle-off    3      2\n"
              "  beep          1      on\n"
              "\n"
              "power save: Power Down When Idle  1 Min. \n"
              "  power-down    6      60\n"
              "\n"
              "calibration: X 40 left, 512 centre, 983 right; Y 40 top, 512 centre, 983 bottom\n"
              "  direction     0      normal\n"
              "\n"
              "monitor: none kept\n"
              "mapping: unknown, no desktop: no desktop to reach from here\n");
}

TEST_F(Touchscreenctl, BeepSendsTheToneTest) {
    // One option is given as two words and the other with an equals sign; both spellings must be
    // taken.
    ASSERT_EQ(Run({"beep", "--tone", "4000", "--duration=11"}).status, 0);
    ASSERT_EQ(Run({"beep"}).status, 0);
    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 2u);
    // Byte 1 is the command, bytes 8 and 9 the tone with its low byte first, 0xA0 + 0x0F * 256 =
    // 160 + 3840 = 4000, and byte 10 the duration.
    EXPECT_EQ(sets[0], (std::vector<std::uint8_t>{0, 130, 0, 0, 0, 0, 0, 0, 0xA0, 0x0F, 11, 0}));
    // Without values, the controller's own tone and duration.
    EXPECT_EQ(sets[1], (std::vector<std::uint8_t>{0, 130, 0, 0, 0, 0, 0, 0, 0xE8, 0x03, 30, 0}));
}

TEST_F(Touchscreenctl, FailuresAndMistakesHaveTheirExitStatus) {
    SimDevice refused = Controller("2-1", SimController::FactoryConfiguration());
    // This controller refuses to be opened for writing, while the next one opens but fails when
    // its configuration is read, so the two reach different messages.
    refused.Faults.OpenWriteError = EACCES;
    SimDevice failing = Controller("2-2", SimController::FactoryConfiguration());
    failing.Faults.FeatureError = EPIPE;
    struct Case {
        std::vector<SimDevice> devices;  // besides the one controller
        std::vector<std::string> arguments;
        int status;
        const char* said;
    };
    // With two controllers and no -d, set refuses to choose, which is a mistake of the caller and
    // gives 2. The error number is printed in hexadecimal: EPIPE is 32 on Linux, hence 20h. A
    // refused controller does not fail list, which still gives 0 and mentions it on the error
    // stream.
    const Case cases[] = {
        {{}, {}, 2, "no command given; see touchscreenctl --help"},
        {{}, {"frobnicate"}, 2, "no command \"frobnicate\""},
        {{}, {"show", "--dry-run"}, 2, "show: unknown option --dry-run"},
        {{}, {"list", "-d", "1"}, 2, "list: unknown option -d"},
        {{}, {"show", "-d", "x"}, 2, "-d needs a device number"},
        {{}, {"show", "-d"}, 2, "-d needs a device number"},
        {{}, {"beep", "--tone"}, 2, "--tone needs a value"},
        {{}, {"export", "a", "b"}, 2, "one FILE at most"},
        {{}, {"import"}, 2, "one FILE is needed"},
        {{}, {"show", "-d", "7"}, 3, "no device #7"},
        {{failing}, {"set", "sound=both"}, 2, "2 controllers are connected: choose one with -d"},
        {{failing},
         {"show", "-d", "2"},
         1,
         "device #2 (sim:2-2:0): cannot read the configuration: Broken pipe (Error: 20h)"},
        {{refused}, {"list"}, 0, "1 more controller(s) could not be opened (permission denied)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // A bus for each case keeps the extra devices of one out of the next, so the device
        // numbers in the messages stay predictable.
        SimBus local;
        local.Plug(Controller("1-1", SimController::FactoryConfiguration()));
        for (const SimDevice& d : c.devices) {
            local.Plug(d);
        }
        std::ostringstream out, err;
        EXPECT_EQ(touchscreenctl::Run(c.arguments, local, out, err), c.status);
        EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
    }

    // Without access to the only controller, the message points at the rule.
    SimBus onlyRefused;
    onlyRefused.Plug(refused);
    std::ostringstream out, err;
    EXPECT_EQ(touchscreenctl::Run({"show"}, onlyRefused, out, err), 1);
    EXPECT_NE(err.str().find("permission denied): is the udev rule 70-touchscreen.rules installed"),
              std::string::npos)
        << err.str();
    // The first newline is also the last character, so the message is exactly one line.
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line";
}

TEST_F(Touchscreenctl, EveryCommandHasItsHelp) {
    for (const char* command : {"list", "show", "set", "export", "import", "beep", "help"}) {
        SCOPED_TRACE(command);
        const Result r = Run({command, "--help"});
        EXPECT_EQ(r.status, 0);
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the text begins with the usage line.
        EXPECT_EQ(r.out.rfind(std::string("Usage: touchscreenctl ") + command, 0), 0u) << r.out;
        EXPECT_EQ(Run({"help", command}).out, r.out);
    }
    const Result overview = Run({"--help"});
    EXPECT_EQ(overview.status, 0);
    for (const char* command : {"list", "show", "set", "export", "import", "beep"}) {
        EXPECT_NE(overview.out.find(std::string("\n  ") + command + " "), std::string::npos);
    }
    EXPECT_EQ(Run({"help", "nothing"}).status, 2);
    EXPECT_TRUE(Sets().empty());
}

}  // namespace

// A file that holds nothing to import is a mistake the script must see, and
// every refusal says the system's reason.
TEST_F(Touchscreenctl, ImportRefusesWhatHoldsNoSettingsAndSaysWhy) {
    // Status 1 goes with a path the system cannot read and 2 with a readable file that holds no
    // setting. On Linux a directory can be opened for reading and only the read itself fails, so
    // the second case covers an error that comes after the opening.
    const struct {
        std::string file;
        int status;
        const char* said;
    } cases[] = {
        {dir.File("missing.txt"), 1,
         "missing.txt: cannot read the file: No such file or directory"},
        {dir.Path(), 1, "cannot read the file: Is a directory"},
        {Write("empty.txt", ""), 2, "empty.txt: no setting in the file; nothing was written"},
        {Write("notes.txt", "# only a comment\n\n"), 2, "no setting in the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Result r = Run({"import", c.file});
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_TRUE(Sets().empty());
    }
}

TEST_F(Touchscreenctl, ImportTakesAFileThatStartsWithAByteOrderMark) {
    // The mark is three bytes directly before the name and must be dropped, or the name would
    // match no setting. The last escape ends at the s only because s is no hexadecimal digit; a
    // name starting with a to f would need the literal split.
    const Result r = Run({"import", Write("bom.txt", "\xEF\xBB\xBFsound = both\n")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(SetCommands(), (std::vector<int>{4}));  // the feedback sound alone
}

// Output that cannot be written fails the command, whatever it was.
TEST_F(Touchscreenctl, OutputThatCannotBeWrittenFails) {
    // With no buffer set, every character goes to overflow, whose end-of-file result puts the
    // stream into its failed state. The stream is good until something is written, so the command
    // can notice the failure only after it has tried to print.
    struct Refusing : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
    };
    for (const char* command : {"list", "show", "export"}) {
        SCOPED_TRACE(command);
        Refusing refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        EXPECT_EQ(touchscreenctl::Run({command}, bus, out, err), 1);
        EXPECT_NE(err.str().find("touchscreenctl: cannot write the output"), std::string::npos)
            << err.str();
    }
}
