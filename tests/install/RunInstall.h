#pragma once

#include <cstdlib>
#include <iostream>
#include <string>

#include "support/ReadText.h"

namespace install_test {

// The build's install step into prefix, under destdir when one is given; its
// output goes to log and is shown when it fails.
inline bool RunInstall(const std::string& prefix, const std::string& destdir,
                       const std::string& log) {
    std::string command = destdir.empty() ? "" : "DESTDIR='" + destdir + "' ";
    command += "'" TOUCHSCREEN_CMAKE "' --install '" TOUCHSCREEN_BUILD_DIR "' --prefix '" + prefix +
               "' >'" + log + "' 2>&1";
    const bool ok = std::system(command.c_str()) == 0;
    if (!ok) {
        std::cerr << ReadText(log);
    }
    return ok;
}

}  // namespace install_test
