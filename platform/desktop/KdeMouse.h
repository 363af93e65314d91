#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/DesktopMouse.h"

namespace platform::desktop {

// KDE Plasma's double-click time: "DoubleClickInterval" in the group [KDE]
// of kdeglobals, in the user's config folder. After a change Plasma is told
// on the session bus, as its own settings module tells it: KGlobalSettings'
// notifyChange (settings of the mouse) and KConfig's ConfigChanged for the
// key, so that running programs reload it.
class KdeMouse : public DesktopMouse {
public:
    // configFolder: empty for $XDG_CONFIG_HOME, else ~/.config.
    explicit KdeMouse(std::string configFolder = {});

    bool HasDoubleClickTime() const override { return !file_.empty(); }
    std::optional<std::int32_t> DoubleClickTime() const override;
    bool SetDoubleClickTime(std::int32_t milliseconds) override;

    const std::string& File() const { return file_; }

private:
    std::string file_;
};

// kdeglobals' text with the key set in [KDE]; every other line as it was.
std::string WithDoubleClickInterval(const std::string& kdeglobals, std::int32_t milliseconds);

// A KDE config file's text with key=value in the group whose header is
// group ("[KDE]", "[Libinput][5885][21587][Touch Controller]"), the group
// added at the end when missing; every other line as it was.
std::string WithKdeConfigKey(const std::string& text, const std::string& group,
                             const std::string& key, const std::string& value);

// Plasma is a session's desktop when XDG_CURRENT_DESKTOP names KDE.
bool PlasmaSession();

// The desktop's place for the time in this session: Plasma's in a Plasma
// session, else GNOME's (which is none where GNOME's schema is missing).
std::unique_ptr<DesktopMouse> SessionDesktopMouse();

}  // namespace platform::desktop
