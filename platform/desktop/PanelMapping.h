#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/Monitor.h"

namespace platform::desktop {

// A 3x3 matrix, row by row, as the X input property holds it.
using Matrix = std::array<float, 9>;

Matrix IdentityMatrix();

// The matrix that maps an absolute device's whole range onto the monitor, in
// a desktop of the layout's size: its position, size, rotation, reflection.
Matrix MatrixOnto(const Monitor& monitor, int desktopWidth, int desktopHeight);

// The controller whose pointer devices are meant: its USB port first, its
// USB ids where the port cannot be told.
struct ControllerDevice {
    std::string Port;
    std::uint16_t VendorID = 0;
    std::uint16_t ProductID = 0;
};

// One of the desktop's pointer devices that belongs to a controller.
struct MappedDevice {
    std::string Name;
    int Id = 0;
    // How it was known: "port" (its device node is on the controller's USB
    // device) or "ids" (vendor and product only).
    std::string MatchedBy;
    Matrix Transformation = IdentityMatrix();
    // A calibration of the desktop's own on the same device, when it is not
    // the identity: the controller's calibration would apply twice.
    std::optional<Matrix> DesktopCalibration;
};

// How the desktop maps a controller's pointer onto the screen.
class PanelMapper {
public:
    virtual ~PanelMapper() = default;
    // The controller's pointer devices as they stand; empty when none is
    // there (the controller is not plugged in, or the desktop lists none).
    virtual std::vector<MappedDevice> Devices(const ControllerDevice& controller) = 0;
    // Maps every pointer device of the controller onto the monitor, or onto
    // the whole desktop when monitor is null. False with Error() when a
    // device refused or the desktop cannot be reached; no device is not a
    // failure (nothing to map yet).
    virtual bool Map(const ControllerDevice& controller, const Monitor* monitor,
                     const DesktopLayout& layout) = 0;
    virtual std::string Error() const = 0;
    // False where the desktop keeps the mapping as a setting of its own and
    // shows no devices: an empty Devices() then says nothing of the panel.
    virtual bool ListsDevices() const { return true; }
};

// Wakes a waiting program when the desktop changes in a way that can undo a
// mapping: the monitor layout, or a pointer device added or enabled.
class DesktopChanges {
public:
    virtual ~DesktopChanges() = default;
    // A descriptor to poll for input; -1 when the desktop cannot be reached.
    virtual int Fd() const = 0;
    // Reads what has arrived; true when anything relevant changed. False
    // also when the desktop went away (Fd() is then -1).
    virtual bool Drain() = 0;
};

}  // namespace platform::desktop
