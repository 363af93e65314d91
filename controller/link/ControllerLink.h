#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controller/link/ControllerReports.h"
#include "platform/hid/HidBus.h"

namespace controller::link {

inline constexpr std::uint16_t ControllerVendorID = 0x16fd;   // 5885
inline constexpr std::uint16_t ControllerProductID = 0x5453;  // 21587

struct HidDeviceEntry {
    std::uint32_t DevInst = 0;
    std::string DevicePath;
    std::uint16_t VendorID = 0;
    std::uint16_t ProductID = 0;
    std::uint16_t VersionNumber = 0;
    // As the device dialog shows it: the low byte of each UTF-16 unit.
    std::string ProductString;
    // The same string descriptor decoded whole, in UTF-8.
    std::string ProductName;
    // Where it is plugged in (HidInterface's Port and Interface).
    std::string Port;
    int Interface = -1;
};

struct DeviceTable {
    static constexpr std::size_t Capacity = 256;
    std::array<HidDeviceEntry, Capacity> Rows;
    std::int16_t DeviceCount = 0;
    bool ReselectPending = false;
    // Controllers the last enumeration found but could not list: those past
    // the rows' capacity, and those the system would not open for this user
    // (known as controllers from the listing alone).
    std::size_t LeftOut = 0;
    std::vector<platform::hid::HidInterface> Refused;
};

struct ControllerConnection {
    platform::hid::HidHandle ControllerHandle = platform::hid::InvalidHidHandle;
    std::int16_t SelectedIndex = -1;
    std::uint32_t SelectedDevInst = 0;
    // The path and device number the open handle was opened on, and whether
    // the controller has been removed since: a removal of that path was
    // notified, or the enumeration that followed a removal no longer found
    // it. The handle then answers nothing again, even when a device is
    // plugged back in there.
    std::string OpenPath;
    std::uint32_t OpenDevInst = 0;
    bool Removed = false;
};

// Everything the program knows of the controllers for the run: the report
// buffers, its copy of the settings, the last touch status, the table of
// controllers found and the one open connection.
struct ControllerLink {
    explicit ControllerLink(platform::hid::HidBus& bus) : Bus(bus) {}

    platform::hid::HidBus& Bus;

    ConfigReportBuffer ConfigReport{};
    StatusReportBuffer StatusReport{};
    ActionReportBuffer ActionReport{};

    ControllerConfig Config;
    TouchStatus Status;
    std::int32_t ActionValue = 0;
    std::int16_t TestTone = 0;
    std::int16_t TestDuration = 0;

    DeviceTable Devices;
    ControllerConnection Connection;
    // The error of the last operation that failed: the bus's own, or
    // ShortAnswerError for a report that came back short.
    std::uint32_t LastError = 0;

    // Called at the end of every completed enumeration; the device dialog
    // redraws its list from it while it is visible.
    std::function<void()> DevicesEnumerated;
};

}  // namespace controller::link
