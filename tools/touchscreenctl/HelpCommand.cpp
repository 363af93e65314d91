/*
 * Prints the general help or one command's, after Check has refused surplus words and names that
 * FindCommand does not know.
 */
#include <ostream>

#include "tools/touchscreenctl/Command.h"
#include "tools/touchscreenctl/Output.h"

namespace touchscreenctl {

namespace {

Failure Check(const Invocation& a) {
    if (a.Words.size() > 1) {
        return Usage("help", "one COMMAND at most");
    }
    if (!a.Words.empty() && FindCommand(a.Words[0]) == nullptr) {
        return Usage("", "no command \"" + Printable(a.Words[0]) + "\"");
    }
    return {};
}

Failure Run(const Invocation& a, Context& c) {
    // The name is not tested again here; Run relies on Check for that. No word at all selects the
    // general text.
    c.Out << HelpText(a.Words.empty() ? "" : a.Words[0]);
    return {};
}

}  // namespace

const Command& HelpCommand() {
    static const Command command{
        "help",
        "this text, or a command's",
        "[COMMAND]",
        {},
        [] { return std::string("The overview, or the help of one command.\n"); },
        Check,
        Run,
    };
    return command;
}

}  // namespace touchscreenctl
