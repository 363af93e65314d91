#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::desktop {

// Where the running desktop keeps its own double-click time, if it has one.
class DesktopMouse {
public:
    virtual ~DesktopMouse() = default;

    // False when this desktop has no such setting.
    virtual bool HasDoubleClickTime() const = 0;
    virtual std::optional<std::int32_t> DoubleClickTime() const = 0;
    // False when the desktop refuses the value or cannot store it.
    virtual bool SetDoubleClickTime(std::int32_t milliseconds) = 0;
};

// GNOME's org.gnome.desktop.peripherals.mouse "double-click", through
// GSettings. It is a place for the time only where the running desktop can
// read it: with the schema and its key installed, and with settings that
// outlive this program. GSettings' memory and null backends keep them in this
// program alone, and dconf without a session bus cannot store them; there the
// desktop has no such setting, which is not a failure.
class GnomeMouse : public DesktopMouse {
public:
    // schemaFolder: a folder of compiled schemas to use instead of the
    // system's (tests); empty for the system's. keyfile: a GSettings key file
    // to keep the settings in instead of the default backend (tests).
    explicit GnomeMouse(const std::string& schemaFolder = {}, const std::string& keyfile = {});
    ~GnomeMouse() override;
    GnomeMouse(const GnomeMouse&) = delete;
    GnomeMouse& operator=(const GnomeMouse&) = delete;

    bool HasDoubleClickTime() const override;
    std::optional<std::int32_t> DoubleClickTime() const override;
    bool SetDoubleClickTime(std::int32_t milliseconds) override;

private:
    struct Schema;
    std::unique_ptr<Schema> schema_;
};

inline constexpr const char* GnomeMouseSchema = "org.gnome.desktop.peripherals.mouse";
inline constexpr const char* GnomeDoubleClickKey = "double-click";

}  // namespace platform::desktop
