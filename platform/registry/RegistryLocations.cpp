#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/registry/Registry.h"

namespace platform::registry {

namespace {

std::string FromVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The XDG rules: a relative XDG_CONFIG_HOME is ignored.
std::string UserConfigFolder() {
    const std::string xdg = FromVariable("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/') {
        return xdg;
    }
    std::string home = FromVariable("HOME");
    if (home.empty()) {
        if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
            home = user->pw_dir;
        }
    }
    return home + "/.config";
}

}  // namespace

RegistryLocations RegistryLocations::FromEnvironment() {
    RegistryLocations locations;
    locations.MachineFile = FromVariable("TOUCHSCREEN_MACHINE_REGISTRY");
    if (locations.MachineFile.empty()) {
        locations.MachineFile = "/etc/touchscreen/machine.reg";
    }
    locations.UserFile = FromVariable("TOUCHSCREEN_USER_REGISTRY");
    if (locations.UserFile.empty()) {
        locations.UserFile = UserConfigFolder() + "/touchscreen/user.reg";
    }
    return locations;
}

}  // namespace platform::registry
