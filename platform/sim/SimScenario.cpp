/*
 * Turns scenario text into simulated devices and builds the bus a program runs on from its
 * environment. Each line loses its comment and blanks, then either opens a section or sets a key
 * on the device being read; the next header or the end of the text finishes that device. Keys the
 * device parser does not know go on to the panel flaw parser, whose message covers unknown keys
 * too. The bus gets its join hook before the scenario's devices are plugged, so log and saved
 * state can reach them as they join.
 */
#include "platform/sim/SimScenario.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/files/Trim.h"
#include "platform/sim/PanelFlaws.h"
#include "platform/sim/PanelWiring.h"
#include "platform/sim/SimHexBytes.h"
#include "platform/sim/SimReportLog.h"
#include "platform/sim/SimStateFile.h"

namespace platform::sim {
namespace {

// Any white space of the C locale, form feeds and vertical tabs too, is a
// blank in a scenario, so that scenarios written with them still read.
constexpr std::string_view ScenarioBlanks = " \t\n\v\f\r";

std::string Trim(std::string_view text) {
    return std::string(files::Trim(text, ScenarioBlanks));
}

// "#" at the start of a line or after a blank starts a comment.
// The next line of `rest` as std::getline would give it: up to a '\n', the
// last one without one, none after a final '\n'. No stream: the first one a
// program makes sets up the C++ locale, half a megabyte of every start on the
// simulated bus.
bool NextLine(std::string_view& rest, std::string& line) {
    // With "a\n" the first call takes "a" and leaves nothing, so the second ends the loop instead
    // of giving an empty line.
    if (rest.empty()) {
        return false;
    }
    const std::size_t end = rest.find('\n');
    line.assign(rest.substr(0, end));
    // Without a '\n' the whole remainder was the line; npos + 1 would wrap to 0 and the same line
    // would come back for ever.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return true;
}

std::string WithoutComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // "Pad#2" keeps its '#', while "Pad #2" is cut to "Pad ", whose last blank the caller
        // trims. The cast is needed because isspace is undefined for negative char values.
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            return line.substr(0, i);
        }
    }
    return line;
}

template <typename T>
bool ParseNumber(const std::string& text, int base, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, out, base);
    // The whole text must be the number: from_chars skips no blanks, takes no "+" or "0x", and
    // reports a value too large for T. "12ab" stops before the end and is refused, though out
    // already holds 12 by then, so callers must not use out after false.
    return ec == std::errc() && end == last && !text.empty();
}

// A decimal in the C locale's form whatever the program's locale: "-0.5".
bool ParseDecimal(const std::string& text, double& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    // The fixed format takes no exponent: "1e1" stops after the 1 and is refused. "nan" and "inf"
    // do parse, so a caller with a range must rule them out itself.
    auto [end, ec] = std::from_chars(first, last, out, std::chars_format::fixed);
    return ec == std::errc() && end == last && !text.empty();
}

// The blank-separated words of a value.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(ScenarioBlanks, at)) != std::string::npos) {
        // The last word has no blank after it, so npos is brought down to the text's size; the
        // next search then starts at the end and finds nothing.
        const std::size_t end = std::min(text.find_first_of(ScenarioBlanks, at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// A whole number from low to high.
template <typename T>
bool ParseInRange(const std::string& text, T low, T high, T& out) {
    T value{};
    if (!ParseNumber(text, 10, value) || value < low || value > high) {
        return false;
    }
    // Written only once the range holds, so a refused text leaves out as it was.
    out = value;
    return true;
}

// "x y down|up [reads [counter-step [contact-byte]]]", or "refuse errno [reads]"
bool ParseTouch(const std::string& text, TouchSample& sample) {
    std::istringstream in(text);
    // This tests only the prefix; "refused 5" also comes in here and fails on the comparison with
    // the whole word below.
    if (text.rfind("refuse", 0) == 0) {
        std::string word, error, reads, rest;
        in >> word >> error >> reads;
        sample = TouchSample{};
        // A missing errno leaves its string empty, which ParseNumber refuses; a missing count
        // leaves Reads at 1. An errno of 0 is refused because a Refusal of 0 means the step
        // answers normally.
        return word == "refuse" && !(in >> rest) && ParseNumber(error, 10, sample.Refusal) &&
               sample.Refusal > 0 && (reads.empty() || ParseNumber(reads, 10, sample.Reads));
    }
    std::string x, y, contact, reads, step, contactByte;
    in >> x >> y >> contact >> reads >> step >> contactByte;
    std::string rest;
    // A seventh word makes the line wrong rather than being ignored.
    if (in >> rest) {
        return false;
    }
    if (!ParseNumber(x, 10, sample.X) || !ParseNumber(y, 10, sample.Y)) {
        return false;
    }
    if (contact != "down" && contact != "up") {
        return false;
    }
    sample.Down = contact == "down";
    // Words left out keep the sample's defaults. The contact byte is hexadecimal, the rest
    // decimal: "512 300 down 3 1 40" gives position 512, 300 for three reads, a counter step of 1
    // and a contact byte of 0x40, that is 64.
    return (reads.empty() || ParseNumber(reads, 10, sample.Reads)) &&
           (step.empty() || ParseNumber(step, 10, sample.CounterStep)) &&
           (contactByte.empty() || ParseNumber(contactByte, 16, sample.DownByte));
}

// Collects a section's settings until all its keys are read, since the controller takes its
// configuration when it is built and keys may come in any order.
struct DeviceBeingRead {
    SimDevice Device;
    SimController::Configuration Configuration = SimController::FactoryConfiguration();
    std::vector<TouchSample> Touches;
    std::uint8_t Wiring = 0;
    PanelFlaws Flaws;
    std::chrono::microseconds TransferTime = SimController::DefaultTransferTime;
    std::string Monitor;
    bool HasFirmware = true;
};

// Builds the controller from the collected settings, or none, and moves the device into the
// scenario. The configuration goes to the constructor, so it is what a reset returns to. Settings
// meant for a controller are dropped when there is no firmware. The device is moved from, so d
// must not be finished twice.
void Finish(DeviceBeingRead& d, SimScenario& scenario) {
    if (d.HasFirmware) {
        d.Device.Firmware = std::make_shared<SimController>(d.Configuration);
        d.Device.Firmware->SetTouchScript(d.Touches);
        d.Device.Firmware->SetWiring(d.Wiring);
        d.Device.Firmware->SetFlaws(d.Flaws);
        d.Device.Firmware->SetTransferTime(d.TransferTime);
        d.Device.Firmware->SetMonitor(d.Monitor);
    } else {
        d.Device.Firmware = nullptr;
    }
    scenario.Devices.push_back(std::move(d.Device));
}

// Applies one "key = value" line to the device being read; false when the key or value is wrong.
bool ApplyDeviceKey(DeviceBeingRead& d, const std::string& key, const std::string& value,
                    std::string& why) {
    // Shared by the fault keys; 0 is accepted and means no fault.
    auto errno_value = [&](int& out) {
        if (!ParseNumber(value, 10, out) || out < 0) {
            why = "an errno number";
            return false;
        }
        return true;
    };
    // The 16-bit type sets the limit: "1a2b" gives 0x1a2b, "10000" is out of range and refused.
    // Fewer than four digits also pass.
    auto hex16 = [&](std::uint16_t& out) {
        if (!ParseNumber(value, 16, out)) {
            why = "four hexadecimal digits";
            return false;
        }
        return true;
    };
    if (key == "port") {
        if (value.empty()) {
            why = "a port name such as 1-1";
            return false;
        }
        d.Device.Port = value;
        return true;
    }
    if (key == "interface") {
        if (!ParseNumber(value, 10, d.Device.Interface) || d.Device.Interface < 0) {
            why = "a number";
            return false;
        }
        return true;
    }
    if (key == "vendor")
        return hex16(d.Device.Attributes.VendorID);
    if (key == "product")
        return hex16(d.Device.Attributes.ProductID);
    if (key == "version")
        return hex16(d.Device.Attributes.VersionNumber);
    if (key == "product-string") {
        d.Device.ProductString = value;
        return true;
    }
    if (key == "firmware") {
        if (value != "controller" && value != "none") {
            why = "controller or none";
            return false;
        }
        d.HasFirmware = value == "controller";
        return true;
    }
    if (key == "config") {
        std::vector<std::uint8_t> bytes;
        // The report's 38 bytes less the first two leave 36, which may be written with blanks
        // between the digits.
        if (!ParseHexBytes(value, bytes) || bytes.size() != SimController::ReportLength - 2) {
            why = "36 bytes in hexadecimal (report bytes 2 to 37)";
            return false;
        }
        // The first byte given lands in byte 2 and the last in byte 37; bytes 0 and 1 stay as the
        // factory configuration has them.
        std::copy(bytes.begin(), bytes.end(), d.Configuration.begin() + 2);
        return true;
    }
    if (key == "touch") {
        TouchSample sample;
        if (!ParseTouch(value, sample)) {
            why = "x y down|up [reads [counter-step [contact-byte]]]";
            return false;
        }
        // Repeated touch keys add up, in file order, to the script; other keys overwrite what an
        // earlier line set.
        d.Touches.push_back(sample);
        return true;
    }
    if (key == "wiring") {
        if (!ParseWiring(value, d.Wiring)) {
            why = "normal, or x-reversed, y-reversed and exchanged as the panel has them";
            return false;
        }
        return true;
    }
    if (key == "transfer-us") {
        // The kernel gives up on a control transfer after five seconds.
        long long us = 0;
        if (!ParseInRange(value, 0LL, 5'000'000LL, us)) {
            why = "microseconds from 0 to 5000000";
            return false;
        }
        d.TransferTime = std::chrono::microseconds(us);
        return true;
    }
    if (key == "monitor") {
        // The value is trimmed already, so a blank found here means two words. An empty value
        // passes and stands for the primary monitor.
        if (value.find_first_of(ScenarioBlanks) != std::string::npos) {
            why = "a connector name such as DUMMY1 or HDMI-1, or nothing for the primary monitor";
            return false;
        }
        d.Monitor = value;
        return true;
    }
    if (key == "fault-open")
        return errno_value(d.Device.Faults.OpenError);
    if (key == "fault-open-write")
        return errno_value(d.Device.Faults.OpenWriteError);
    if (key == "fault-attributes")
        return errno_value(d.Device.Faults.AttributesError);
    if (key == "fault-product-string")
        return errno_value(d.Device.Faults.ProductStringError);
    if (key == "fault-feature")
        return errno_value(d.Device.Faults.FeatureError);
    if (key == "fault-short-get") {
        std::size_t bytes = 0;
        if (!ParseNumber(value, 10, bytes)) {
            why = "the number of bytes a get brings back";
            return false;
        }
        d.Device.Faults.ShortGet = bytes;
        return true;
    }
    // Tried last, so a misspelt key ends up here as well and comes back with "a known key" as what
    // was expected.
    return ApplyPanelFlaw(d.Flaws, key, value, why);
}

}  // namespace

// Sets one flaw from its key and value. On false, why says what was expected, worded to follow
// "expected" in the caller's message; on true it is left alone.
bool ApplyPanelFlaw(PanelFlaws& flaws, const std::string& key, const std::string& value,
                    std::string& why) {
    if (key == "offset") {
        const std::vector<std::string> w = Words(value);
        // The word count is tested first, so that w[0] and w[1] exist when they are read.
        if (w.size() != 2 || !ParseInRange(w[0], -RawMax, RawMax, flaws.OffsetX) ||
            !ParseInRange(w[1], -RawMax, RawMax, flaws.OffsetY)) {
            why = "DX DY, raw units from -1023 to 1023";
            return false;
        }
        return true;
    }
    if (key == "tilt") {
        double degrees = 0;
        // Written as a negated range so that "nan", for which both comparisons are false, is
        // refused too.
        if (!ParseDecimal(value, degrees) || !(degrees >= -45 && degrees <= 45)) {
            why = "degrees from -45 to 45";
            return false;
        }
        flaws.TiltDegrees = degrees;
        return true;
    }
    if (key == "edge-compression") {
        // Integer division: half of 1023 is 511, the limit the message gives.
        if (!ParseInRange(value, 0, RawMax / 2, flaws.EdgeBand)) {
            why = "the width of the band in raw units, from 0 to 511";
            return false;
        }
        return true;
    }
    if (key == "noise") {
        const std::vector<std::string> w = Words(value);
        // The seed is optional; without it the flaws keep the seed they had.
        if (w.empty() || w.size() > 2 || !ParseInRange(w[0], 0, 100, flaws.NoiseAmplitude) ||
            (w.size() == 2 && !ParseNumber(w[1], 10, flaws.NoiseSeed))) {
            why = "raw units from 0 to 100 [seed]";
            return false;
        }
        return true;
    }
    if (key == "lift-bounce") {
        const std::vector<std::string> w = Words(value);
        // Read as plain integers first, then turned into milliseconds once both are known to be in
        // range.
        int after = 0;
        int length = 0;
        if (w.size() != 2 || !ParseInRange(w[0], 1, 1000, after) ||
            !ParseInRange(w[1], 1, 1000, length)) {
            why = "AFTER LENGTH, milliseconds from 1 to 1000";
            return false;
        }
        flaws.BounceAfter = std::chrono::milliseconds(after);
        flaws.BounceLength = std::chrono::milliseconds(length);
        return true;
    }
    why = "a known key";
    return false;
}

// Reads into a local result and hands it over only at the end, so a wrong line leaves the caller's
// scenario untouched. The first wrong line stops the reading, and error names it by number.
bool ParseSimScenario(const std::string& text, SimScenario& scenario, std::string& error) {
    SimScenario result;
    std::optional<DeviceBeingRead> current;
    bool inBus = false;
    std::string_view rest(text);
    std::string raw;
    int lineNumber = 0;
    auto fail = [&](const std::string& message) {
        error = "line " + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    while (NextLine(rest, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches the file's
        // own.
        ++lineNumber;
        const std::string line = Trim(WithoutComment(raw));
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            // A header closes the device before it, even when the header itself turns out to be
            // unknown.
            if (current) {
                Finish(*current, result);
                current.reset();
            }
            inBus = false;
            if (line == "[controller]") {
                current.emplace();
            } else if (line == "[device]") {
                current.emplace();
                // Starts from another vendor's device with no firmware; the section's keys may
                // change any of it, and "firmware = controller" gives it a controller after all.
                current->Device = ForeignDevice("1-2");
                current->HasFirmware = false;
            } else if (line == "[bus]") {
                inBus = true;
            } else {
                return fail("unknown section " + line +
                            " (expected [bus], [controller] or [device])");
            }
            continue;
        }
        // Only the first '=' splits the line, so a value may hold more of them.
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            return fail("expected key = value");
        }
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        if (inBus) {
            if (key != "fault-enumerate" || !ParseNumber(value, 10, result.EnumerationError) ||
                result.EnumerationError < 0) {
                return fail("[bus] knows only fault-enumerate = <errno number>");
            }
            continue;
        }
        if (!current) {
            return fail("key outside a section");
        }
        std::string why;
        if (!ApplyDeviceKey(*current, key, value, why)) {
            return fail(key + ": expected " + why);
        }
    }
    // The last device has no header after it to close it.
    if (current) {
        Finish(*current, result);
    }
    scenario = std::move(result);
    return true;
}

const std::string& DefaultSimScenarioText() {
    // Goes through the same parser as a scenario file. The controller names no config and so gets
    // the factory one.
    static const std::string text =
        "# One touch-screen controller with factory settings, and a keyboard.\n"
        "[controller]\n"
        "port = 1-1\n"
        "product-string = Touch Controller\n"
        "\n"
        "[device]\n"
        "port = 1-2\n"
        "vendor = 1a2b\n"
        "product = 0101\n"
        "version = 0110\n"
        "product-string = USB Keyboard\n";
    return text;
}

namespace {

std::string Setting(const char* name) {
    // An unset variable and an empty one look the same to callers, so setting one to nothing turns
    // its feature off.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// What a running program's bus gives every controller that joins it.
struct RunPreparation {
    std::shared_ptr<ReportLog> Log;
    std::shared_ptr<SimStateFile> State;
    // The state as read at the start, for the scenario's devices; later
    // arrivals read the file as it is then.
    std::optional<SimStateFile::Entries> StateAtStart;

    // Prepares a device as it joins the bus: attaches the log, restores settings saved under its
    // port and interface, and has later changes kept there. A device without firmware is left as
    // it is.
    void operator()(SimDevice& device) {
        if (!device.Firmware) {
            return;
        }
        device.Firmware->SetRecording(false);  // a long run would only grow
        if (Log) {
            AttachReportLog(*device.Firmware, Log, SimBus::PathOf(device));
        }
        if (State) {
            const std::string key = SimStateFile::KeyOf(device.Port, device.Interface);
            SimStateFile::Entries now;
            std::string error;
            const SimStateFile::Entries* entries = StateAtStart ? &*StateAtStart : &now;
            // While StateAtStart is set the file is not read again. Later a failed read is only
            // reported, as the program is already running and the device can still join.
            if (!StateAtStart && !State->Read(now, error)) {
                std::fprintf(stderr, "simulated bus: %s, %s; %s starts from its scenario\n",
                             State->Path().c_str(), error.c_str(), key.c_str());
            }
            if (const auto kept = entries->find(key); kept != entries->end()) {
                device.Firmware->RestoreSettings(kept->second);
            }
            device.Firmware->SetSettingsKeeper(SimStateFile::KeeperFor(State, key));
        }
    }
};

}  // namespace

std::unique_ptr<SimBus> MakeSimBusFromEnvironment(std::string& error) {
    std::string text = DefaultSimScenarioText();
    std::string source = "the built-in scenario";
    if (const std::string path = Setting("TOUCHSCREEN_SIM"); !path.empty()) {
        std::ifstream file(path);
        if (!file) {
            error = "cannot read the scenario file " + path;
            return nullptr;
        }
        std::ostringstream content;
        content << file.rdbuf();
        text = content.str();
        source = path;
    }
    SimScenario scenario;
    if (!ParseSimScenario(text, scenario, error)) {
        error = source + ", " + error;
        return nullptr;
    }
    // Shared with the join hook, which outlives this function; clearing StateAtStart at the end is
    // therefore seen by the hook too.
    auto preparation = std::make_shared<RunPreparation>();
    if (const std::string path = Setting("TOUCHSCREEN_SIM_STATE"); !path.empty()) {
        preparation->State = std::make_shared<SimStateFile>(path);
        SimStateFile::Entries entries;
        // At the start an unreadable state stops the whole bus, unlike a failed read for a later
        // arrival.
        if (!preparation->State->Read(entries, error)) {
            error = path + ", " + error;
            return nullptr;
        }
        preparation->StateAtStart = std::move(entries);
    }
    if (const std::string path = Setting("TOUCHSCREEN_SIM_LOG"); !path.empty()) {
        preparation->Log = std::make_shared<ReportLog>(path);
    }
    auto bus = std::make_unique<SimBus>();
    bus->SetJoinHook([preparation](SimDevice& device) { (*preparation)(device); });
    bus->SetEnumerationError(scenario.EnumerationError);
    for (SimDevice& device : scenario.Devices) {
        bus->Plug(std::move(device));
    }
    // From here on each arrival reads the state file afresh, so a device plugged again gets what
    // was saved since the start.
    preparation->StateAtStart.reset();
    return bus;
}

}  // namespace platform::sim
