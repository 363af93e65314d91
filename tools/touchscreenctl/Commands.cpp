/*
 * Takes a command line from its words to an exit status. The last Run overload completes the
 * clock, calls RunCommand and then checks that the output was really written. RunCommand finds the
 * command in the table, lets Parse fill an Invocation from the options that command declares, and
 * calls Check before Run, so mistakes are told before the command reaches the bus. Failures pass
 * through Report, which prints them and hands back their status.
 */
#include "tools/touchscreenctl/Commands.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <thread>

#include "tools/touchscreenctl/Controller.h"
#include "tools/touchscreenctl/Output.h"

namespace touchscreenctl {

namespace {

constexpr long long MaxWaitMilliseconds = 86400LL * 1000;

// Seconds with up to three decimals, from 0 to a day.
std::optional<std::chrono::milliseconds> ParseSeconds(const std::string& text) {
    // Digits are gathered as one whole number and scaled at the end; decimals is -1 until a point
    // is seen. "1.5" gives 15 with one decimal, then two more tens make 1500 ms. "2" has none and
    // is scaled three times to 2000.
    long long ms = 0;
    int decimals = -1;
    for (const char c : text) {
        if (c == '.' && decimals < 0) {
            // A second point, a sign or a fourth decimal ends in the last branch and is refused.
            // The test on ms stops long input before it can overflow: ms never exceeds 864000009,
            // and scaling adds at most a factor of 1000.
            decimals = 0;
        } else if (c >= '0' && c <= '9' && decimals < 3 && ms <= MaxWaitMilliseconds) {
            ms = ms * 10 + (c - '0');
            decimals += decimals >= 0 ? 1 : 0;
        } else {
            return std::nullopt;
        }
    }
    // ".5" is accepted as 500 ms, but "5." is not.
    if (text.empty() || text == "." || text.back() == '.') {
        return std::nullopt;
    }
    for (int d = std::max(decimals, 0); d < 3; ++d) {
        ms *= 10;
    }
    // The limit itself is allowed: "86400" passes and "86400.001" does not.
    if (ms > MaxWaitMilliseconds) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(ms);
}

// Matches whole words only, so a shortened long option is unknown. The caller must first cut off
// any attached value.
const Option* FindOption(const Command& command, const std::string& word) {
    for (const Option& o : command.Options) {
        if (word == o.Long || (o.Short != 0 && word == std::string{'-', o.Short})) {
            return &o;
        }
    }
    return nullptr;
}

bool IsHelp(const std::string& word) {
    return word == "--help" || word == "-h";
}

// Reads the words from index i on into a. Asking for help does not stop the loop, so a mistake
// elsewhere on the line is reported instead of the help.
Failure Parse(const Command& command, const std::vector<std::string>& arguments, std::size_t i,
              Invocation& a, bool& help) {
    bool optionsEnded = false;
    for (; i < arguments.size(); ++i) {
        std::string word = arguments[i];
        // A lone "-" is an ordinary word, and after "--" so is everything else.
        if (optionsEnded || word == "-" || !word.starts_with("-")) {
            a.Words.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (IsHelp(word)) {
            help = true;
            continue;
        }
        // Splits a value written in the same word: "--tone=300" becomes "--tone" and "300", and
        // "-d1-1" becomes "-d" and "1-1". "--tone=" attaches an empty text, which still counts as
        // a value and does not take the next word.
        std::optional<std::string> attached;
        if (word.starts_with("--") && word.find('=') != std::string::npos) {
            attached = word.substr(word.find('=') + 1);
            word.erase(word.find('='));
        } else if (!word.starts_with("--") && word.size() > 2) {
            attached = word.substr(2);
            word.erase(2);
        }
        const Option* option = FindOption(command, word);
        if (option == nullptr) {
            return Usage(command.Name, "unknown option " + word);
        }
        const std::string name = option->Short != 0 ? std::string{'-', option->Short} : word;
        if (option->Value == nullptr) {
            if (attached) {
                return Usage(command.Name, name + " takes no value");
            }
            // string_view compares the text; comparing the char pointers would depend on where the
            // literals are stored. A new flag needs a branch here to have an effect.
            if (std::string_view(option->Long) == JsonOption.Long) {
                a.Json = true;
            } else if (std::string_view(option->Long) == DryRunOption.Long) {
                a.DryRun = true;
            }
            continue;
        }
        std::optional<std::string> value = attached;
        // The next word is taken whatever it looks like, so a value may begin with "-".
        if (!value && i + 1 < arguments.size()) {
            value = arguments[++i];
        }
        const std::string_view longName = option->Long;
        if (longName == DeviceOption.Long) {
            a.Device = value ? ParseAddress(*value) : std::nullopt;
            if (!a.Device) {
                return Usage(command.Name,
                             "-d needs a device number (1, 2, ...), a port (1-1, 1-1:0) or a "
                             "device path (/dev/hidraw3)");
            }
        } else if (longName == WaitOption.Long) {
            a.Wait = value ? ParseSeconds(*value) : std::nullopt;
            if (!a.Wait) {
                return Usage(command.Name, "--wait needs seconds, from 0 to 86400");
            }
        } else if (!value) {
            return Usage(command.Name, name + " needs a value");
        } else if (longName == "--tone") {
            a.Tone = value;
        } else {
            // Any other option with a value lands here, so a new one needs its own branch above.
            a.Duration = value;
        }
    }
    // Tested after the loop because --wait and -d may come in either order.
    if (a.Wait && a.Device && a.Device->Of == Address::Kind::Number) {
        return Usage(command.Name,
                     "--wait needs -d PORT or -d PATH: a device number is given only once the "
                     "controller is there");
    }
    return {};
}

// Whether the failure is to be told as JSON too: --json among the options
// of a command that takes it, whatever else is wrong on the line.
bool WantsJson(const Command* command, const std::vector<std::string>& arguments) {
    // Looks at the raw words because Parse may stop at a mistake before it reaches --json.
    if (command == nullptr || FindOption(*command, JsonOption.Long) == nullptr) {
        return false;
    }
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    return std::find(arguments.begin(), end, JsonOption.Long) != end;
}

// The line for people goes to err and the JSON document to out, so both can be told apart. Without
// a message nothing is printed and only the status counts, as when a dry run finds changes.
int Report(const Failure& f, std::ostream& out, std::ostream& err, bool json) {
    if (!f.Message.empty()) {
        err << "touchscreenctl: " << f.Message << "\n";
        if (json) {
            Json document = Document();
            document["error"] = {{"status", f.Status}, {"message", f.Message}};
            WriteJson(out, document);
        }
    }
    return f.Status;
}

int RunCommand(const std::vector<std::string>& arguments, platform::hid::HidBus& bus,
               std::ostream& out, std::ostream& err, const Clock& time, const Session& session) {
    if (arguments.empty()) {
        return Report(Usage("", "no command given"), out, err, false);
    }
    const std::string& first = arguments[0];
    if (IsHelp(first)) {
        out << HelpText("");
        return status::Done;
    }
    if (first == "--version") {
        out << "touchscreenctl " << TOUCHSCREEN_VERSION << "\n";
        return status::Done;
    }
    const Command* command = FindCommand(first);
    if (command == nullptr) {
        return Report(Usage("", "no command \"" + first + "\""), out, err, false);
    }
    // Settled before Parse, whose own failure must already be reported in the right form.
    const bool json = WantsJson(command, arguments);
    Invocation a;
    bool help = false;
    if (Failure f = Parse(*command, arguments, 1, a, help)) {
        return Report(f, out, err, json);
    }
    // Help comes before Check, so it is shown even when required words are missing.
    if (help) {
        out << HelpText(command->Name);
        return status::Done;
    }
    if (Failure f = command->Check(a)) {
        return Report(f, out, err, json);
    }
    Context context{bus, out, err, time, session};
    return Report(command->Run(a, context), out, err, json);
}

}  // namespace

// The table is built on first use and holds pointers, so each of these functions must return the
// same lasting object on every call.
const std::vector<const Command*>& CommandTable() {
    static const std::vector<const Command*> table = {
        &ListCommand(), &ShowCommand(),     &SetCommand(), &ExportCommand(),     &ImportCommand(),
        &BeepCommand(), &MonitorsCommand(), &MapCommand(), &KeepMappedCommand(), &HelpCommand(),
    };
    return table;
}

const Command* FindCommand(const std::string& name) {
    for (const Command* command : CommandTable()) {
        if (name == command->Name) {
            return command;
        }
    }
    return nullptr;
}

// An empty command name gives a message about the whole program, ending in "see touchscreenctl
// --help"; "beep" gives "beep: ...; see touchscreenctl beep --help".
Failure Usage(const std::string& command, const std::string& what) {
    return {status::Usage, (command.empty() ? "" : command + ": ") + what +
                               "; see touchscreenctl " + (command.empty() ? "" : command + " ") +
                               "--help"};
}

std::string HelpText(const std::string& name) {
    if (name.empty()) {
        std::string text =
            "Usage: touchscreenctl COMMAND [OPTIONS] [--] [ARGUMENTS]\n"
            "       touchscreenctl --version\n"
            "\n"
            "Reads and writes the settings of the USB touch-screen controllers.\n"
            "\n"
            "Commands:\n";
        for (const Command* command : CommandTable()) {
            std::string padded = command->Name;
            // resize also cuts: a command name must stay under 13 characters to be shown whole
            // with a gap before its summary.
            padded.resize(13, ' ');
            text += "  " + padded + command->Summary + "\n";
        }
        return text +
               "\n"
               "touchscreenctl COMMAND --help tells more; -- ends the options.\n"
               "\n"
               "Exit status:\n"
               "  0  done, or nothing to change\n"
               "  1  failed: the bus, the controller or a file\n"
               "  2  a mistake on the command line or in the settings file\n"
               "  3  no controller matched: none on the bus, or none with that number, port or\n"
               "     path (list finding none is not a failure)\n"
               "  4  a dry run found something to change\n"
               "\n"
               "TOUCHSCREEN_HID=sim works on the simulated bus.\n";
    }
    const Command* command = FindCommand(name);
    if (command == nullptr) {
        return {};
    }
    std::string text = "Usage: touchscreenctl " + std::string(command->Name) + " " +
                       command->Synopsis + "\n\n" + command->Description();
    if (!command->Options.empty()) {
        text += "\n";
        for (const Option& o : command->Options) {
            // Four spaces stand in for "-d, ", so the long names line up.
            std::string left = o.Short != 0 ? std::string{'-', o.Short} + ", " : "    ";
            left += o.Long;
            if (o.Value != nullptr) {
                left += std::string(" ") + o.Value;
            }
            // Pads to 24 columns, or to two past the text if that is longer. "-d, --device
            // ADDRESS" has 20 characters and gets four spaces; a longer one is never cut.
            left.resize(std::max<std::size_t>(left.size() + 2, 24), ' ');
            text += "  " + left + o.Help + "\n";
        }
    }
    return text;
}

int Run(const std::vector<std::string>& arguments, platform::hid::HidBus& bus, std::ostream& out,
        std::ostream& err) {
    return Run(arguments, bus, out, err, Clock{});
}

int Run(const std::vector<std::string>& arguments, platform::hid::HidBus& bus, std::ostream& out,
        std::ostream& err, const Clock& time) {
    return Run(arguments, bus, out, err, time, Session{});
}

int Run(const std::vector<std::string>& arguments, platform::hid::HidBus& bus, std::ostream& out,
        std::ostream& err, const Clock& time, const Session& session) {
    // A copy, because the caller's clock is const and may have no Sleep. It outlives the command,
    // which only refers to it.
    Clock clock = time;
    if (!clock.Sleep) {
        clock.Sleep = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
    }
    const int status = RunCommand(arguments, bus, out, err, clock, session);
    // A script that redirects the output must not take a full disk for success.
    errno = 0;
    out.flush();
    if (!out) {
        // Saved before writing to err, which may change errno. It is still 0 if the stream had
        // already failed earlier, and then the general text is used.
        const int error = errno;
        err << "touchscreenctl: cannot write the output: "
            << (error != 0 ? std::strerror(error) : "the stream refused it") << "\n";
        // Lost output overrides the command's own status, even a success.
        return status::Failed;
    }
    return status;
}

}  // namespace touchscreenctl
