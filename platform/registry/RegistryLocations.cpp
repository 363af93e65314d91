/*
 * Works out where the machine and the user registry files lie. For either file, an environment
 * variable that is set and not empty wins. Without one, the machine file follows from the running
 * program: its folder loses the configured bindir, which leaves a prefix, and the prefix gives a
 * configuration folder; a fixed path is the last resort. The user file goes under the XDG or home
 * configuration folder. An empty string means "not found" between these steps, so each fallback
 * tests for it.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/registry/MachineRegistryLocation.h"
#include "platform/registry/Registry.h"

// The layout the build was configured for; the install step passes the same.
#ifndef TOUCHSCREEN_INSTALL_PREFIX
#define TOUCHSCREEN_INSTALL_PREFIX "/usr/local"
#endif
#ifndef TOUCHSCREEN_INSTALL_BINDIR
#define TOUCHSCREEN_INSTALL_BINDIR "bin"
#endif
#ifndef TOUCHSCREEN_INSTALL_SYSCONFDIR
#define TOUCHSCREEN_INSTALL_SYSCONFDIR "etc"
#endif

namespace platform::registry {

namespace {

std::string FromVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The XDG rules: a relative XDG_CONFIG_HOME is ignored.
std::string UserConfigFolder() {
    std::string xdg = FromVariable("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/') {
        return xdg;
    }
    std::string home = FromVariable("HOME");
    if (home.empty()) {
        // pw_dir is copied at once, since a later getpwuid call may overwrite the record it points
        // into.
        if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
            home = user->pw_dir;
        }
    }
    return home + "/.config";
}

// "/usr/" and "/usr/./bin/.." are the prefix "/usr".
std::string Tidy(const std::string& path) {
    std::string tidy = std::filesystem::path(path).lexically_normal().string();
    // Normalising keeps a trailing slash, and the suffix and prefix comparisons need it gone; the
    // size test keeps "/" itself.
    while (tidy.size() > 1 && tidy.back() == '/') {
        tidy.pop_back();
    }
    return tidy;
}

std::string RunningProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

}  // namespace

std::string SysconfFolderOfPrefix(const std::string& prefix) {
    std::string sysconfdir = TOUCHSCREEN_INSTALL_SYSCONFDIR;
    if (sysconfdir.front() == '/') {
        return sysconfdir;
    }
    const std::string p = Tidy(prefix);
    if (p == "/" || p == "/usr") {
        return "/" + sysconfdir;
    }
    // With sysconfdir "etc", "/opt/touch" gives "/etc/opt/touch", while "/usr/local" gives
    // "/usr/local/etc".
    if (p.starts_with("/opt/")) {
        return "/" + sysconfdir + p;
    }
    return p + "/" + sysconfdir;
}

std::string MachineFileOfProgram(const std::string& programPath) {
    const std::string folder = Tidy(std::filesystem::path(programPath).parent_path().string());
    const std::string bindir = Tidy(TOUCHSCREEN_INSTALL_BINDIR);
    std::string prefix;
    if (bindir.front() == '/') {
        // An absolute bindir ties the programs to the prefix configured with it.
        if (folder != bindir) {
            return {};
        }
        prefix = TOUCHSCREEN_INSTALL_PREFIX;
    } else {
        // The leading slash makes the match cover whole folder names: with "bin", "/usr/local/bin"
        // gives "/usr/local", but "/usr/sbin" does not match. "/bin" leaves nothing, which stands
        // for the root.
        const std::string tail = "/" + bindir;
        if (folder.size() < tail.size() || !folder.ends_with(tail)) {
            return {};
        }
        prefix = folder.substr(0, folder.size() - tail.size());
        if (prefix.empty()) {
            prefix = "/";
        }
    }
    return SysconfFolderOfPrefix(prefix) + "/touchscreen/machine.reg";
}

RegistryLocations RegistryLocations::FromEnvironment() {
    RegistryLocations locations;
    locations.MachineFile = FromVariable("TOUCHSCREEN_MACHINE_REGISTRY");
    if (locations.MachineFile.empty()) {
        locations.MachineFile = MachineFileOfProgram(RunningProgram());
    }
    if (locations.MachineFile.empty()) {
        locations.MachineFile = SystemMachineFile;
    }
    locations.UserFile = FromVariable("TOUCHSCREEN_USER_REGISTRY");
    if (locations.UserFile.empty()) {
        locations.UserFile = UserConfigFolder() + "/touchscreen/user.reg";
    }
    return locations;
}

}  // namespace platform::registry
