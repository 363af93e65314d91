#include "tools/touchscreenctl/Commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <tuple>

#include "controller/link/ControllerCommands.h"
#include "controller/link/DeviceSelection.h"
#include "controller/settings/FeedbackSoundModel.h"
#include "controller/settings/PowerSaveModel.h"
#include "controller/settings/SummaryTexts.h"
#include "controller/settings/VirtualButtonModel.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/ReadAll.h"
#include "platform/files/ReplaceFile.h"
#include "tools/touchscreenctl/Controller.h"
#include "tools/touchscreenctl/Help.h"
#include "tools/touchscreenctl/Json.h"
#include "tools/touchscreenctl/Settings.h"
#include "tools/touchscreenctl/SettingsFile.h"

namespace touchscreenctl {

namespace {

using namespace controller::link;
using controller::settings::BarValue;
using controller::settings::FeedbackSoundModel;
using controller::settings::PowerSaveModel;
using controller::settings::VirtualButtonModel;
using controller::settings::VirtualButtonPending;

// The command line after the command's name: options and the rest.
struct Arguments {
    std::string Command;
    std::uint32_t Device = 0;
    bool Json = false;
    bool DryRun = false;
    bool Help = false;
    std::optional<std::string> Tone, Duration;
    std::vector<std::string> Words;
};

// The options each command knows.
const std::map<std::string, std::vector<std::string>> CommandOptions = {
    {"list", {"--json"}}, {"show", {"-d", "--json"}},      {"set", {"-d"}},
    {"export", {"-d"}},   {"import", {"-d", "--dry-run"}}, {"beep", {"-d", "--tone", "--duration"}},
    {"help", {}},
};

Failure Usage(const std::string& command, const std::string& what) {
    return {2, (command.empty() ? "" : command + ": ") + what + "; see touchscreenctl " +
                   (command.empty() ? "" : command + " ") + "--help"};
}

bool Knows(const std::string& command, const std::string& option) {
    const auto& known = CommandOptions.at(command);
    return std::find(known.begin(), known.end(), option) != known.end();
}

Failure Parse(const std::vector<std::string>& arguments, Arguments& a) {
    std::size_t i = 0;
    if (i < arguments.size() && (arguments[i] == "--help" || arguments[i] == "-h")) {
        a.Help = true;
        return {};
    }
    if (i == arguments.size()) {
        return Usage("", "no command given");
    }
    a.Command = arguments[i++];
    if (CommandOptions.find(a.Command) == CommandOptions.end()) {
        return Usage("", "no command \"" + a.Command + "\"");
    }
    for (; i < arguments.size(); ++i) {
        std::string word = arguments[i];
        std::optional<std::string> attached;
        if (word.starts_with("--") && word.find('=') != std::string::npos) {
            attached = word.substr(word.find('=') + 1);
            word = word.substr(0, word.find('='));
        } else if (word.starts_with("-d") && word.size() > 2) {
            attached = word.substr(2);
            word = "-d";
        }
        if (word == "--device") {
            word = "-d";
        }
        if (word == "--help" || word == "-h") {
            a.Help = true;
            continue;
        }
        if (word == "-" || !word.starts_with("-")) {
            a.Words.push_back(arguments[i]);
            continue;
        }
        if (!Knows(a.Command, word)) {
            return Usage(a.Command, "unknown option " + word);
        }
        auto value = [&]() -> std::optional<std::string> {
            if (attached) {
                return attached;
            }
            if (i + 1 < arguments.size()) {
                return arguments[++i];
            }
            return std::nullopt;
        };
        if (word == "--json" || word == "--dry-run") {
            if (attached) {
                return Usage(a.Command, word + " takes no value");
            }
            (word == "--json" ? a.Json : a.DryRun) = true;
        } else if (word == "-d") {
            const std::optional<std::string> text = value();
            unsigned number = 0;
            const char* end = text ? text->data() + text->size() : nullptr;
            if (!text || text->empty() || std::from_chars(text->data(), end, number).ptr != end ||
                number == 0) {
                return Usage(a.Command, "-d needs a device number (1, 2, ...)");
            }
            a.Device = number;
        } else {
            const std::optional<std::string> text = value();
            if (!text) {
                return Usage(a.Command, word + " needs a value");
            }
            (word == "--tone" ? a.Tone : a.Duration) = text;
        }
    }
    return {};
}

std::string Hex4(unsigned value) {
    return PadHex(value, 4);
}

std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.resize(width, ' ');
    }
    return text;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

int Fail(std::ostream& err, const Failure& f) {
    err << "touchscreenctl: " << f.Message << "\n";
    return f.Status;
}

int List(const Arguments& a, ControllerLink& link, std::ostream& out, std::ostream& err) {
    if (!a.Words.empty()) {
        return Fail(err, Usage("list", "unexpected \"" + a.Words[0] + "\""));
    }
    Controller controller(link);
    const Failure listed = controller.Enumerate();
    if (listed && !listed.NoneFound) {
        return Fail(err, listed);
    }
    if (a.Json) {
        out << "[";
    }
    for (std::int16_t i = 0; i < link.Devices.DeviceCount; ++i) {
        const HidDeviceEntry& row = link.Devices.Rows[static_cast<std::size_t>(i)];
        if (a.Json) {
            out << (i == 0 ? "" : ",") << "\n  {\"number\": " << row.DevInst
                << ", \"product\": " << JsonString(row.ProductString)
                << ", \"vendor\": " << JsonString(Hex4(row.VendorID))
                << ", \"product_id\": " << JsonString(Hex4(row.ProductID))
                << ", \"version\": " << JsonString(Hex4(row.VersionNumber))
                << ", \"path\": " << JsonString(row.DevicePath) << "}";
        } else {
            out << ListLine(row) << "  " << row.DevicePath << "\n";
        }
    }
    if (a.Json) {
        out << (link.Devices.DeviceCount > 0 ? "\n]\n" : "]\n");
    }
    // An empty list is an answer, not a failure; the interfaces refused to
    // this user were counted on the way to it.
    if (listed.NoneFound) {
        if (!a.Json) {
            err << listed.Message << "\n";
        }
        return 0;
    }
    if (const int refused = RefusedInterfaces(link.Bus); refused > 0) {
        err << "touchscreenctl: " << refused
            << " more HID device(s) could not be opened (permission denied): " << UdevHint << "\n";
    }
    return 0;
}

int Show(const Arguments& a, Controller& controller, std::ostream& out) {
    const ControllerLink& link = controller.Link();
    const ControllerConfig& c = link.Config;
    const HidDeviceEntry& row =
        link.Devices.Rows[static_cast<std::size_t>(link.Connection.SelectedIndex)];
    if (a.Json) {
        out << "{\n  \"device\": {\"number\": " << row.DevInst
            << ", \"product\": " << JsonString(row.ProductString)
            << ", \"path\": " << JsonString(row.DevicePath) << "},\n  \"settings\": {";
        bool first = true;
        for (const Setting& s : DialogSettings()) {
            out << (first ? "" : ",") << "\n    " << JsonString(s.Name)
                << ": {\"raw\": " << s.Get(c) << ", \"value\": " << JsonString(s.Format(s.Get(c)))
                << ", \"summary\": " << JsonString(SectionSummary(c, s.Of)) << "}";
            first = false;
        }
        const CalibrationSection& cal = c.CalibrationData;
        out << "\n  },\n  \"calibration\": {\"left\": " << cal.CalLeft
            << ", \"centre_x\": " << cal.CalCenterX << ", \"right\": " << cal.CalRight
            << ", \"top\": " << cal.CalTop << ", \"centre_y\": " << cal.CalCenterY
            << ", \"bottom\": " << cal.CalBottom << ", \"direction\": " << int{cal.CalDirection}
            << ", \"direction_text\": " << JsonString(DirectionText(cal.CalDirection)) << "}\n}\n";
        return 0;
    }
    out << ListLine(row) << "  " << row.DevicePath << "\n";
    std::optional<Section> section;
    for (const Setting& s : DialogSettings()) {
        if (s.Of != section) {
            section = s.Of;
            out << "\n" << SectionName(s.Of) << ": " << SectionSummary(c, s.Of) << "\n";
        }
        out << "  " << Padded(s.Name, 14) << Padded(std::to_string(s.Get(c)), 7)
            << s.Format(s.Get(c)) << "\n";
    }
    const CalibrationSection& cal = c.CalibrationData;
    out << "\ncalibration: X " << cal.CalLeft << " left, " << cal.CalCenterX << " centre, "
        << cal.CalRight << " right; Y " << cal.CalTop << " top, " << cal.CalCenterY << " centre, "
        << cal.CalBottom << " bottom\n"
        << "  " << Padded("direction", 14) << Padded(std::to_string(cal.CalDirection), 7)
        << DirectionText(cal.CalDirection) << "\n";
    return 0;
}

// The section's write, through the link's own operation.
bool WriteSection(ControllerLink& link, Section section) {
    switch (section) {
        case Section::FeedbackSound:
            return WriteFeedbackSound(link);
        case Section::VirtualButton:
            return WriteButtonMode(link);
        case Section::PowerSave:
            return WritePowerSave(link);
        case Section::Calibration:
            return WriteCalibration(link);
    }
    return false;
}

const std::vector<Setting>& SettingsOf(Section section) {
    return section == Section::Calibration ? CalibrationSettings() : DialogSettings();
}

// After the writes: the controller must hold what was sent.
Failure Compare(Controller& controller, const ControllerConfig& sent,
                const std::vector<Section>& written) {
    if (Failure f = controller.ReadBack()) {
        return f;
    }
    const ControllerConfig& now = controller.Link().Config;
    for (const Section section : written) {
        for (const Setting& s : SettingsOf(section)) {
            if (s.Of == section && s.Get(now) != s.Get(sent)) {
                return {1, controller.Name() + ": the controller did not keep the " +
                               SectionName(section) + ": " + s.Name + " reads " +
                               s.Format(s.Get(now)) + ", " + s.Format(s.Get(sent)) + " was sent"};
            }
        }
    }
    return {};
}

// Moves a bar as a user would, so that a value the bar could not show
// (one read from the controller outside its range) still changes.
template <typename Move>
void MoveBar(const controller::settings::BarValue& bar, int value, Move move) {
    if (bar.Value() == value) {
        return;
    }
    move(value);
    if (bar.Value() != value) {
        move(value == bar.Maximum() ? value - 1 : value + 1);
        move(value);
    }
}

using Wanted = std::vector<std::pair<const Setting*, int>>;

// Every value first; nothing is written after a mistake.
Failure ParseWanted(const Arguments& a, Wanted& wanted) {
    for (const std::string& word : a.Words) {
        const auto equals = word.find('=');
        if (equals == std::string::npos) {
            return Usage("set", "expected NAME=VALUE, not \"" + word + "\"");
        }
        const std::string name = word.substr(0, equals);
        const Setting* s = FindSetting(name, false);
        if (s == nullptr) {
            return Usage("set", "no setting is called \"" + name + "\"");
        }
        for (const auto& [seen, unused] : wanted) {
            if (seen == s) {
                return Usage("set", name + " is given twice");
            }
        }
        const std::optional<int> raw = s->Parse(word.substr(equals + 1));
        if (!raw) {
            return {2, "set: " + name + ": \"" + word.substr(equals + 1) +
                           "\" is not allowed; allowed: " + s->Allowed + "; nothing was written"};
        }
        wanted.emplace_back(s, *raw);
    }
    if (wanted.empty()) {
        return Usage("set", "nothing to set");
    }
    return {};
}

int Set(const Wanted& wanted, Controller& controller, std::ostream& out, std::ostream& err) {
    auto wants = [&](const char* name) -> std::optional<int> {
        std::optional<int> value;
        for (const auto& [s, raw] : wanted) {
            if (std::string(s->Name) == name) {
                value = raw;
            }
        }
        return value;
    };
    auto touches = [&](Section section) {
        for (const auto& [s, raw] : wanted) {
            if (s->Of == section) {
                return true;
            }
        }
        return false;
    };

    // The dialogs' own models make the choices, so the bytes are the ones the
    // control panel would send for them.
    ControllerLink& link = controller.Link();
    controller::settings::OptionTexts texts;
    controller::settings::FillOptionTexts(texts);
    controller::settings::FeedbackSoundModel sound(link, texts);
    controller::settings::VirtualButtonPending pending;
    controller::settings::VirtualButtonModel button(link, texts, pending, ".");
    controller::settings::PowerSaveModel power(link);

    if (auto v = wants("sound")) {
        sound.ChooseOption(*v);
    }
    if (auto v = wants("tone")) {
        MoveBar(sound.Tone(), *v, [&](int p) { sound.MoveTone(p); });
    }
    if (auto v = wants("duration")) {
        MoveBar(sound.Duration(), *v, [&](int p) { sound.MoveDuration(p); });
    }
    if (auto v = wants("mode")) {
        button.ChooseMode(*v);
    }
    if (auto v = wants("right-button")) {
        button.ChooseFunction(*v);
    }
    // The dialog's list holds the automatic mode only; off is reached
    // through the right button.
    if (auto v = wants("auto"); v && *v == 1) {
        button.ChooseAutoMode();
    }
    if (auto v = wants("toggle-on")) {
        button.ChooseToggleOn(*v);
    }
    if (auto v = wants("toggle-off")) {
        button.ChooseToggleOff(*v);
    }
    if (auto v = wants("beep")) {
        button.ChooseBeep(*v);
    }
    if (auto v = wants("power-down")) {
        MoveBar(power.SleepTime(), *v, [&](int p) { power.Settle(p); });
    }

    // A value the dialog would not let the user pick in this combination.
    ControllerConfig chosen = link.Config;
    chosen.FeedbackSound = sound.PendingOption();
    chosen.FeedbackTone = static_cast<std::int16_t>(sound.Tone().Value());
    chosen.FeedbackDuration = static_cast<std::int16_t>(sound.Duration().Value());
    chosen.ButtonMode = pending.Mode;
    chosen.RightButtonFunction = pending.RBFunction;
    chosen.RightButtonAuto = {pending.AutoMode, pending.ToggleOnIndex, pending.ToggleOffIndex,
                              pending.Beep};
    chosen.PowerDownTime = static_cast<std::uint8_t>(power.SleepTime().Value());
    for (const auto& [s, raw] : wanted) {
        if (s->Get(chosen) != raw) {
            const bool timing =
                std::string(s->Name).starts_with("toggle") || std::string(s->Name) == "beep";
            return Fail(err, {2, std::string("set: ") + s->Name + "=" + s->Format(raw) +
                                     " is not offered " +
                                     (timing ? "unless mode=drag-drop, right-button=on and "
                                               "auto=on"
                                             : "unless mode=drag-drop and right-button=on "
                                               "(auto follows right-button there)") +
                                     "; nothing was written"});
        }
    }

    std::vector<Section> written;
    auto apply = [&](controller::settings::SettingsDialog& model, Section section) {
        if (touches(section) && model.ApplyEnabled()) {
            model.Apply();
            written.push_back(section);
        }
    };
    apply(sound, Section::FeedbackSound);
    apply(button, Section::VirtualButton);
    apply(power, Section::PowerSave);
    const ControllerConfig sent = link.Config;
    if (written.empty()) {
        out << controller.Name() << ": nothing to change\n";
        return 0;
    }
    if (Failure f = Compare(controller, sent, written)) {
        return Fail(err, f);
    }
    for (const Section section : written) {
        out << SectionName(section) << ": " << SectionSummary(link.Config, section) << "\n";
    }
    return 0;
}

int Export(const Arguments& a, Controller& controller, std::ostream& out, std::ostream& err) {
    const ControllerLink& link = controller.Link();
    const HidDeviceEntry& row =
        link.Devices.Rows[static_cast<std::size_t>(link.Connection.SelectedIndex)];
    const std::string text =
        FormatSettingsFile(link.Config, link.ConfigReport, ListLine(row) + " at " + row.DevicePath);
    if (a.Words.empty() || a.Words[0] == "-") {
        out << text;
        return 0;
    }
    // Beside the old file and renamed over it, so that a full disk or a
    // file size limit leaves the earlier export whole.
    platform::files::ReplaceOptions options;
    options.Mode = 0666 & ~CurrentUmask();
    if (const int error = platform::files::ReplaceFile(a.Words[0], text, options)) {
        return Fail(err, {1, a.Words[0] + ": cannot write the file: " + std::strerror(error)});
    }
    return 0;
}

// The whole file, or the errno that stopped the read.
int ReadFile(const std::string& name, std::string& text) {
    const bool standardInput = name == "-";
    const platform::files::FileDescriptor opened(
        standardInput ? -1 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC));
    const int fd = standardInput ? STDIN_FILENO : opened.Get();
    if (fd < 0) {
        return errno;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return errno;
    }
    if (S_ISDIR(status.st_mode)) {
        return EISDIR;
    }
    return platform::files::ReadAll(fd, text) ? 0 : errno;
}

int Import(const Arguments& a, ControllerLink& link, std::ostream& out, std::ostream& err) {
    if (a.Words.size() != 1) {
        return Fail(err, Usage("import", "one FILE is needed"));
    }
    // The file is checked whole before the controller is touched.
    std::string text;
    if (const int error = ReadFile(a.Words[0], text)) {
        return Fail(err, {1, a.Words[0] + ": cannot read the file: " + std::strerror(error)});
    }
    // Editors on other systems start a UTF-8 file with a byte-order mark.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        text.erase(0, 3);
    }
    SettingValues values;
    std::string error;
    if (!ParseSettingsFile(text, values, error)) {
        return Fail(err, {2, "import: " + a.Words[0] + ": " + error + "; nothing was written"});
    }
    // An empty or truncated file is a mistake, not a wish to change nothing.
    if (values.empty()) {
        return Fail(err,
                    {2, "import: " + a.Words[0] + ": no setting in the file; nothing was written"});
    }
    Controller controller(link);
    if (Failure f = controller.Open(a.Device, true)) {
        return Fail(err, f);
    }
    ControllerConfig target = link.Config;
    for (const auto& [s, raw] : values) {
        s->Put(target, raw);
    }
    std::vector<Section> differing;
    for (const Section section : {Section::Calibration, Section::PowerSave, Section::VirtualButton,
                                  Section::FeedbackSound}) {
        bool differs = false;
        for (const Setting& s : SettingsOf(section)) {
            if (s.Of == section && s.Get(target) != s.Get(link.Config)) {
                out << (a.DryRun ? "would change " : "") << s.Name << ": "
                    << s.Format(s.Get(link.Config)) << " -> " << s.Format(s.Get(target)) << "\n";
                differs = true;
            }
        }
        if (differs) {
            differing.push_back(section);
        }
    }
    if (differing.empty()) {
        out << controller.Name() << ": nothing to change\n";
        return 0;
    }
    if (a.DryRun) {
        out << controller.Name() << ": dry run, nothing written\n";
        return 0;
    }
    for (const Section section : differing) {
        for (const Setting& s : SettingsOf(section)) {
            if (s.Of == section) {
                s.Put(link.Config, s.Get(target));
            }
        }
        if (!WriteSection(link, section)) {
            return Fail(err,
                        controller.Failed(std::string("cannot write the ") + SectionName(section)));
        }
    }
    if (Failure f = Compare(controller, target, differing)) {
        return Fail(err, f);
    }
    std::string names;
    for (const Section section : differing) {
        names += (names.empty() ? "" : ", ") + std::string(SectionName(section));
    }
    out << controller.Name() << ": wrote " << names << "\n";
    return 0;
}

struct BeepValues {
    std::optional<int> Tone, Duration;
};

Failure ParseBeep(const Arguments& a, BeepValues& values) {
    if (!a.Words.empty()) {
        return Usage("beep", "unexpected \"" + a.Words[0] + "\"");
    }
    for (const auto& [option, text, value] :
         {std::tuple{"tone", a.Tone, &values.Tone},
          std::tuple{"duration", a.Duration, &values.Duration}}) {
        if (!text) {
            continue;
        }
        const Setting* s = FindSetting(option, false);
        *value = s->Parse(*text);
        if (!*value) {
            return {2, std::string("beep: --") + option + ": \"" + *text +
                           "\" is not allowed; allowed: " + s->Allowed};
        }
    }
    return {};
}

int Beep(const BeepValues& values, Controller& controller, std::ostream& err) {
    ControllerLink& link = controller.Link();
    const int tone = values.Tone.value_or(link.Config.FeedbackTone);
    const int duration = values.Duration.value_or(link.Config.FeedbackDuration);
    if (!PlayToneTest(link, static_cast<std::int16_t>(tone), static_cast<std::int16_t>(duration))) {
        return Fail(err, controller.Failed("the tone test failed"));
    }
    return 0;
}

int RunCommand(const std::vector<std::string>& arguments, platform::hid::HidBus& bus,
               std::ostream& out, std::ostream& err) {
    Arguments a;
    if (const Failure f = Parse(arguments, a)) {
        return Fail(err, f);
    }
    if (a.Help || a.Command == "help") {
        std::string topic = a.Command;
        if (a.Command == "help" && !a.Help) {
            topic = a.Words.empty() ? "" : a.Words[0];
        }
        const std::string text = HelpText(topic);
        if (text.empty()) {
            return Fail(err, Usage("", "no command \"" + topic + "\""));
        }
        out << text;
        return 0;
    }
    ControllerLink link(bus);
    if (a.Command == "list") {
        return List(a, link, out, err);
    }
    if (a.Command == "import") {
        return Import(a, link, out, err);
    }
    // The command line is checked whole before the controller is opened.
    Wanted wanted;
    BeepValues beep;
    if (a.Command == "set") {
        if (const Failure f = ParseWanted(a, wanted)) {
            return Fail(err, f);
        }
    } else if (a.Command == "beep") {
        if (const Failure f = ParseBeep(a, beep)) {
            return Fail(err, f);
        }
    } else if (a.Command == "show" && !a.Words.empty()) {
        return Fail(err, Usage("show", "unexpected \"" + a.Words[0] + "\""));
    } else if (a.Command == "export" && a.Words.size() > 1) {
        return Fail(err, Usage("export", "one FILE at most"));
    }
    Controller controller(link);
    const bool writing = a.Command == "set" || a.Command == "beep";
    if (const Failure f = controller.Open(a.Device, writing)) {
        return Fail(err, f);
    }
    if (a.Command == "show") {
        return Show(a, controller, out);
    }
    if (a.Command == "set") {
        return Set(wanted, controller, out, err);
    }
    if (a.Command == "export") {
        return Export(a, controller, out, err);
    }
    return Beep(beep, controller, err);
}

}  // namespace

int Run(const std::vector<std::string>& arguments, platform::hid::HidBus& bus, std::ostream& out,
        std::ostream& err) {
    const int status = RunCommand(arguments, bus, out, err);
    // A script that redirects the output must not take a full disk for success.
    errno = 0;
    out.flush();
    if (!out) {
        const int error = errno;
        return Fail(err, {1, std::string("cannot write the output: ") +
                                 (error != 0 ? std::strerror(error) : "the stream refused it")});
    }
    return status;
}

}  // namespace touchscreenctl
