/*
 * Holds the help texts as literals and picks one by exact command name, with the empty name
 * standing for the general text. Two pieces are shared or computed: the device option line, which
 * the commands working on one controller append, and the list of settings, which is built from the
 * same table that describes the settings themselves. Nothing is printed here; the caller gets a
 * string.
 */
#include "tools/touchscreenctl/Help.h"

#include "tools/touchscreenctl/Settings.h"

namespace touchscreenctl {

namespace {

// Gives one line per entry of DialogSettings, in the table's order, so a setting added there shows
// up in the help of set without an edit here.
std::string SettingLines() {
    std::string lines;
    for (const Setting& s : DialogSettings()) {
        std::string name = s.Name;
        // Pads the name to a column of 14: "mode" gets ten spaces, "right-button" two. A name of
        // 14 characters would touch the allowed values, and a longer one would be cut.
        name.resize(14, ' ');
        lines += "  " + name + s.Allowed + "\n";
    }
    return lines;
}

}  // namespace

std::string HelpText(const std::string& command) {
    // Option descriptions start after 19 characters: "  -d, --device N" is 16 wide and takes three
    // spaces, "  --json" is 8 and takes eleven. Keep to that column in the texts below, since this
    // line is printed directly above theirs.
    const std::string device = "  -d, --device N   the controller numbered N in the list\n";
    if (command.empty()) {
        // The command list is written out by hand, so a command added or renamed must be changed
        // here as well as in its own branch below.
        return "Usage: touchscreenctl COMMAND [OPTIONS]\n"
               "\n"
               "Reads and writes the settings of the USB touch-screen controllers.\n"
               "\n"
               "Commands:\n"
               "  list      the controllers connected\n"
               "  show      the settings of one controller\n"
               "  set       change settings\n"
               "  export    write all settings to a file\n"
               "  import    load settings from a file\n"
               "  beep      sound the controller's tone test\n"
               "  help      this text, or a command's\n"
               "\n"
               "touchscreenctl COMMAND --help tells more. Exit status: 0 done, 1 failed,\n"
               "2 wrong command line. TOUCHSCREEN_HID=sim works on the simulated bus.\n";
    }
    if (command == "list") {
        // No device line here, since list covers all controllers instead of working on one.
        return "Usage: touchscreenctl list [--json]\n"
               "\n"
               "Lists the controllers as the control panel's device dialog does: the\n"
               "number, the product name, vendor-product-version, and the device path.\n"
               "\n"
               "  --json           one JSON array\n";
    }
    if (command == "show") {
        return "Usage: touchscreenctl show [-d N] [--json]\n"
               "\n"
               "Shows every setting: its name, the value as the controller holds it, the\n"
               "value as `set` takes it, and the control panel's summary of its group;\n"
               "then the calibration values and the panel's direction.\n"
               "\n" +
               device + "  --json           one JSON object\n";
    }
    if (command == "set") {
        // The settings come from the table, but the paragraph after them, on which settings depend
        // on the mode, is fixed text and has to be kept in step by hand.
        return "Usage: touchscreenctl set [-d N] NAME=VALUE...\n"
               "\n"
               "Changes settings as the control panel's dialogs would. Every value is\n"
               "checked first; a mistake writes nothing. Each group that changes is\n"
               "written with its own command, read back and compared.\n"
               "\n"
               "Settings:\n" +
               SettingLines() +
               "\n"
               "toggle-on, toggle-off and beep apply to mode=drag-drop with\n"
               "right-button=on and auto=on, as in the dialog.\n"
               "\n" +
               device;
    }
    if (command == "export") {
        return "Usage: touchscreenctl export [-d N] [FILE]\n"
               "\n"
               "Writes every setting, the calibration included, as a text file of\n"
               "NAME = VALUE lines (to standard output without FILE, or with -).\n"
               "\n" +
               device;
    }
    if (command == "import") {
        return "Usage: touchscreenctl import [-d N] FILE [--dry-run]\n"
               "\n"
               "Loads settings from a file that export wrote (or one written by hand,\n"
               "with any of its lines). The whole file is checked first; only the groups\n"
               "that differ are written, then read back and compared. Prints what changed.\n"
               "A value written raw:N is the number as the controller stores it.\n"
               "\n" +
               device + "  --dry-run        only print what would change\n";
    }
    if (command == "beep") {
        // The ranges and defaults are literals too; nothing ties them to the code that checks the
        // values.
        return "Usage: touchscreenctl beep [-d N] [--tone T] [--duration D]\n"
               "\n"
               "Sounds one sample of the touch feedback, as the dialog's test does.\n"
               "\n" +
               device +
               "  --tone T         200 to 5000 (default: the controller's tone)\n"
               "  --duration D     10 to 50 (default: the controller's duration)\n";
    }
    if (command == "help") {
        return "Usage: touchscreenctl help [COMMAND]\n";
    }
    // An unknown name gives an empty string and no error, so a caller that wants to complain must
    // test for it.
    return {};
}

}  // namespace touchscreenctl
