#pragma once

#include <string>

namespace platform::registry {

// Where an installed program finds the system-wide registry file: the
// prefix is the folder above the program's bindir, and the file lies in that
// prefix's configuration folder as GNUInstallDirs places it (/etc for /usr
// and /, /etc/opt/x for /opt/x, <prefix>/etc otherwise), in touchscreen/.
// The install step asks the same question for the path the program will
// have, so both always agree. Empty when the path is not inside a bindir.
std::string MachineFileOfProgram(const std::string& programPath);

// The configuration folder of a prefix, by the rule above.
std::string SysconfFolderOfPrefix(const std::string& prefix);

// Used when the running program is not in an installed layout (a build tree).
inline constexpr const char* SystemMachineFile = "/etc/touchscreen/machine.reg";

}  // namespace platform::registry
