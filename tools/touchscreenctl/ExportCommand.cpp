/*
 * Writes one controller's whole configuration as settings text, to standard output or to a file.
 * Run opens the controller for reading, formats everything in memory, and only then touches the
 * output, so a controller that cannot be opened leaves an existing file as it was. Check limits
 * the words to one, which Run takes as the file name.
 */
#include <sys/stat.h>

#include <cstring>
#include <ostream>

#include "platform/files/ReplaceFile.h"
#include "tools/touchscreenctl/Command.h"
#include "tools/touchscreenctl/Controller.h"
#include "tools/touchscreenctl/Output.h"
#include "tools/touchscreenctl/SettingsFile.h"

namespace touchscreenctl {

namespace {

mode_t CurrentUmask() {
    // The mask can be read only by setting it, and it belongs to the whole process, so the old
    // value goes back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

Failure Check(const Invocation& a) {
    if (a.Words.size() > 1) {
        return Usage("export", "one FILE at most");
    }
    return {};
}

Failure Run(const Invocation& a, Context& c) {
    controller::link::ControllerLink link(c.Bus);
    Controller controller(link, c.Time);
    // Opened for reading only and without waiting: with no address, the first of several
    // controllers will do.
    if (Failure f = controller.Open(a.Device, false, std::nullopt)) {
        return f;
    }
    const std::string text = FormatSettingsFile(
        link.Config, link.ConfigReport,
        DeviceLine(controller.Row()) + " at " + Printable(controller.Row().DevicePath));
    // A file really called "-" can still be written as "./-".
    if (a.Words.empty() || a.Words[0] == "-") {
        c.Out << text;
        return {};
    }
    // Beside the old file and renamed over it, so that a full disk or a
    // file size limit leaves the earlier export whole.
    platform::files::ReplaceOptions options;
    // The permissions an ordinary new file would get: a umask of 022 gives 0644, one of 077 gives
    // 0600.
    options.Mode = 0666 & ~CurrentUmask();
    if (const int error = platform::files::ReplaceFile(a.Words[0], text, options)) {
        return {status::Failed,
                Printable(a.Words[0]) + ": cannot write the file: " + std::strerror(error)};
    }
    return {};
}

}  // namespace

const Command& ExportCommand() {
    static const Command command{
        "export",
        "write all settings to a file",
        "[-d ADDRESS] [FILE]",
        {DeviceOption},
        [] {
            return std::string(
                "Writes every setting, the calibration included, as a text file of\n"
                "NAME = VALUE lines (to standard output without FILE, or with -), each\n"
                "of which set and import take.\n");
        },
        Check,
        Run,
    };
    return command;
}

}  // namespace touchscreenctl
