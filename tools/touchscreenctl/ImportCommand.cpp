/*
 * Loads settings from a file or standard input into one controller. Run goes through fixed stages:
 * read the text, parse it, open the controller, plan the difference between its configuration and
 * the given values, write the plan, and report. Each stage returns at its first failure, so a bad
 * file is refused before any device is opened, and planning errors come before any write. A dry
 * run takes the same path but skips the write, and tells through its exit status whether something
 * would change.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "platform/files/FileDescriptor.h"
#include "platform/files/ReadAll.h"
#include "tools/touchscreenctl/Changes.h"
#include "tools/touchscreenctl/Command.h"
#include "tools/touchscreenctl/Controller.h"
#include "tools/touchscreenctl/Output.h"
#include "tools/touchscreenctl/SettingsFile.h"

namespace touchscreenctl {

namespace {

// The calibration first: the other groups' writes carry it as it now is.
const std::vector<Section> Order = {Section::Calibration, Section::PowerSave,
                                    Section::VirtualButton, Section::FeedbackSound};

// The whole file, or the errno that stopped the read.
int ReadFile(const std::string& name, std::string& text) {
    // Only the exact name "-" means standard input; "./-" opens a file of that name.
    const bool standardInput = name == "-";
    // For standard input the owner object gets -1, so it never takes charge of descriptor 0, which
    // this function did not open.
    const platform::files::FileDescriptor opened(
        standardInput ? -1 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC));
    const int fd = standardInput ? STDIN_FILENO : opened.Get();
    if (fd < 0) {
        return errno;
    }
    // Within this function the name hides the status namespace that the rest of the file uses for
    // exit codes.
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return errno;
    }
    // Opening a directory for reading succeeds on Linux, so it is turned away here with the errno
    // that fits.
    if (S_ISDIR(status.st_mode)) {
        return EISDIR;
    }
    return platform::files::ReadAll(fd, text) ? 0 : errno;
}

Failure Check(const Invocation& a) {
    // Exactly one word is required because Run takes Words[0] without looking.
    if (a.Words.size() != 1) {
        return Usage("import", "one FILE is needed");
    }
    return {};
}

Failure Run(const Invocation& a, Context& c) {
    // The file is checked whole before the controller is touched.
    const std::string& file = a.Words[0];
    const std::string shown = Printable(file);
    std::string text;
    if (const int error = ReadFile(file, text)) {
        return {status::Failed, shown + ": cannot read the file: " + std::strerror(error)};
    }
    // Editors on other systems start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) {
        // The mark is three bytes long in UTF-8; left in place, it would stick to the front of the
        // first line.
        text.erase(0, 3);
    }
    GivenSettings values;
    std::string error;
    if (!ParseSettingsFile(text, values, error)) {
        // Faults in the file's content count as usage errors, while a file that cannot be read is
        // a plain failure.
        return {status::Usage,
                "import: " + shown + ": " + Printable(error) + "; nothing was written"};
    }
    // An empty or truncated file is a mistake, not a wish to change nothing.
    if (values.empty()) {
        return {status::Usage,
                "import: " + shown + ": no setting in the file; nothing was written"};
    }
    // Declared before the controller, which keeps a reference to it and must be destroyed first.
    controller::link::ControllerLink link(c.Bus);
    Controller controller(link, c.Time);
    // Opened for writing, so without an address several controllers are not settled by taking the
    // first.
    if (Failure f = controller.Open(a.Device, true, a.Wait)) {
        return f;
    }
    Plan plan;
    if (Failure f = MakePlan(link.Config, values, Order, "import: " + shown + ": ", plan)) {
        return f;
    }
    // A file that matches the controller leads to no write at all, even outside a dry run.
    const bool write = !a.DryRun && !plan.Changed.empty();
    if (write) {
        if (Failure f = WritePlan(controller, plan)) {
            return f;
        }
    }
    if (a.Json) {
        // After a write the JSON is built from the configuration the link now holds; otherwise
        // from the planned target, which for a dry run is what a write would aim at.
        WriteJson(c.Out, PlanJson(controller, plan, a.DryRun, write ? link.Config : plan.Target));
    } else {
        for (const std::string& line : ChangeLines(plan)) {
            c.Out << (a.DryRun ? "would change " : "") << line << "\n";
        }
        if (plan.Changed.empty()) {
            c.Out << controller.Name() << ": nothing to change\n";
        } else if (a.DryRun) {
            c.Out << controller.Name() << ": dry run, nothing written\n";
        } else {
            std::string names;
            for (const Section section : plan.Changed) {
                names += (names.empty() ? "" : ", ") + std::string(SectionName(section));
            }
            c.Out << controller.Name() << ": wrote " << names << "\n";
        }
    }
    // Only a dry run that found differences gives WouldChange. A dry run with nothing to change
    // ends as Done, so a script can tell the two apart.
    return {a.DryRun && !plan.Changed.empty() ? status::WouldChange : status::Done, ""};
}

}  // namespace

const Command& ImportCommand() {
    static const Command command{
        "import",
        "load settings from a file",
        "[-d ADDRESS] [--wait SECONDS] [--dry-run] [--json] FILE",
        {DeviceOption, WaitOption, DryRunOption, JsonOption},
        [] {
            return std::string(
                "Loads settings from a file that export wrote (or one written by hand,\n"
                "with any of its lines; - reads standard input). The whole file is\n"
                "checked first, by the same rules as set; only the groups that differ\n"
                "are written, then read back and compared, and each setting changed is\n"
                "printed. All groups are written or none: when one write fails, those\n"
                "written before it are put back. A value written raw:N is the number as\n"
                "the controller stores it.\n");
        },
        Check,
        Run,
    };
    return command;
}

}  // namespace touchscreenctl
