/*
 * Reads and rewrites one key of a grouped key=value text file, and picks which desktop's mouse
 * settings a session uses. The constructor settles the file's path once, and an empty path means
 * there is no place for the setting. Setting a time loads the text, edits it as a string, replaces
 * the file and only then signals on the session bus, so a program that reloads on the signal finds
 * the new value.
 */
#include "platform/desktop/KdeMouse.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/desktop/GioLibrary.h"
#include "platform/files/ReplaceFile.h"
#include "platform/files/Trim.h"

namespace platform::desktop {

namespace {

constexpr const char* Group = "[KDE]";
constexpr const char* Key = "DoubleClickInterval";

// A file that cannot be opened gives an empty string, just as an empty file does, so a missing one
// reads as having no groups.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// KGlobalSettings::SettingsChanged, and its category of the mouse.
constexpr gint32 SettingsChanged = 3;
constexpr gint32 MouseSettings = 0;

void TellPlasma() {
    const GioLibrary* gio = Gio();
    GDBusConnection* bus =
        gio != nullptr ? gio->Bus(G_BUS_TYPE_SESSION, nullptr, nullptr) : nullptr;
    if (bus == nullptr) {
        return;  // no session bus: programs read the file when they start
    }
    gio->Emit(bus, nullptr, "/KGlobalSettings", "org.kde.KGlobalSettings", "notifyChange",
              gio->NewVariant("(ii)", SettingsChanged, MouseSettings), nullptr);
    gio->Emit(bus, nullptr, "/kdeglobals", "org.kde.kconfig.notify", "ConfigChanged",
              gio->NewParsed("({'KDE': [b'DoubleClickInterval']},)"), nullptr);
    // Emitting only queues a signal; the flush waits until the queue is written out, so a program
    // that exits right afterwards does not lose it. The reference that came with the bus is given
    // back last.
    gio->Flush(bus, nullptr, nullptr);
    gio->ObjectUnref(bus);
}

}  // namespace

KdeMouse::KdeMouse(std::string configFolder) {
    if (configFolder.empty()) {
        // An empty variable counts as unset. With neither variable usable the path stays empty,
        // and HasDoubleClickTime() is then false.
        if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config) {
            configFolder = config;
        } else if (const char* home = std::getenv("HOME"); home != nullptr && *home) {
            configFolder = std::string(home) + "/.config";
        }
    }
    if (!configFolder.empty()) {
        file_ = configFolder + "/kdeglobals";
    }
}

std::optional<std::int32_t> KdeMouse::DoubleClickTime() const {
    std::istringstream lines(ReadFile(file_));
    bool inGroup = false;
    for (std::string line; std::getline(lines, line);) {
        const std::string trimmed(files::Trim(line));
        if (!trimmed.empty() && trimmed.front() == '[') {
            // The whole header has to match, so a nested group such as "[KDE][Other]" ends the
            // group instead of continuing it.
            inGroup = trimmed == Group;
        } else if (inGroup && trimmed.rfind(std::string(Key) + "=", 0) == 0) {
            char* end = nullptr;
            const std::string value = trimmed.substr(std::char_traits<char>::length(Key) + 1);
            const long time = std::strtol(value.c_str(), &end, 10);
            // The number must fill the whole value and lie from 1 to 99999: "400" is taken, while
            // "400ms", an empty value, "0" and "100000" are passed over and the scan goes on to
            // later lines.
            if (end != value.c_str() && *end == '\0' && time > 0 && time < 100000) {
                return static_cast<std::int32_t>(time);
            }
        }
    }
    return std::nullopt;
}

std::string WithDoubleClickInterval(const std::string& kdeglobals, std::int32_t milliseconds) {
    return WithKdeConfigKey(kdeglobals, Group, Key, std::to_string(milliseconds));
}

// Copies the text line by line into out and places the setting at one of three points: over the
// key's first line in the group, at the end of the group when the key is not there, or in a new
// group at the end of the text. The set flag keeps it from being written twice, even when the same
// header occurs again later. Every copied line gets a newline, so a last line that lacked one
// gains it.
std::string WithKdeConfigKey(const std::string& text, const std::string& group,
                             const std::string& key, const std::string& value) {
    const std::string setting = key + "=" + value + "\n";
    std::istringstream lines(text);
    std::string out;
    bool inGroup = false;
    bool set = false;
    // Where the group's last line that is not blank ends: a key added to the
    // group goes there, before the blank lines that part it from the next.
    std::size_t groupEnd = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::string trimmed(files::Trim(line));
        if (!trimmed.empty() && trimmed.front() == '[') {
            // The group ends here without the key. The new header is not in out yet, so groupEnd
            // still points into the group: after "[KDE]", "A=1" and a blank line, the setting
            // lands between "A=1" and the blank.
            if (inGroup && !set) {
                out.insert(groupEnd, setting);
                set = true;
            }
            inGroup = trimmed == group;
        } else if (inGroup &&
                   (trimmed.rfind(key + "=", 0) == 0 || trimmed.rfind(key + "[$", 0) == 0)) {
            // Only the first match is replaced; further lines of the same key in the group are
            // dropped. A key with a flag suffix, such as "DoubleClickInterval[$i]=400", matches
            // too and becomes a plain one.
            if (!set) {
                out += setting;
                set = true;
            }
            groupEnd = out.size();
            continue;
        }
        out += line + "\n";
        if (!trimmed.empty()) {
            groupEnd = out.size();
        }
    }
    if (!set && inGroup) {
        out.insert(groupEnd, setting);
    } else if (!set) {
        // Every line in out ends in a newline, so another newline just before the last means the
        // text already ends in a blank line and needs no second one as separator.
        if (!out.empty() && out.size() > 1 && out[out.size() - 2] != '\n') {
            out += "\n";
        }
        out += group + "\n" + setting;
    }
    return out;
}

bool KdeMouse::SetDoubleClickTime(std::int32_t milliseconds) {
    if (file_.empty()) {
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ignored);
    files::ReplaceOptions options;
    options.Mode = 0600;
    if (files::ReplaceFile(file_, WithDoubleClickInterval(ReadFile(file_), milliseconds),
                           options) != 0) {
        return false;
    }
    // The result tells only of the file: without a session bus the change still counts as made.
    TellPlasma();
    return true;
}

bool PlasmaSession() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    // The variable is a colon-separated list and a whole entry must match: "X:KDE" does, "KDE2"
    // does not.
    std::istringstream names(desktop != nullptr ? desktop : "");
    for (std::string name; std::getline(names, name, ':');) {
        if (name == "KDE") {
            return true;
        }
    }
    return false;
}

std::unique_ptr<DesktopMouse> SessionDesktopMouse() {
    if (PlasmaSession()) {
        return std::make_unique<KdeMouse>();
    }
    return std::make_unique<GnomeMouse>();
}

}  // namespace platform::desktop
