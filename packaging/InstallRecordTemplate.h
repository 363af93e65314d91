#pragma once

#include <string>

namespace packaging {

// The text of install-record.reg, as built into the program, with the
// installation folder filled in (escaped as the file format wants it).
std::string InstallRecordText(const std::string& installPath);

}  // namespace packaging
