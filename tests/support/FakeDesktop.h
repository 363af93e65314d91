#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/DesktopBackend.h"
#include "platform/desktop/Monitor.h"
#include "platform/desktop/PanelMapping.h"

// A desktop held by the test: the layout it shows, the devices its mapper
// lists, and what the mapper was asked.
struct FakeDesktopState {
    // A watcher may run on a thread of its own while the test looks.
    mutable std::mutex Guard;
    std::optional<platform::desktop::DesktopLayout> Layout;
    std::string MonitorsError = "cannot open the X display \":99\"";
    std::vector<platform::desktop::MappedDevice> Devices;
    bool RefuseMap = false;
    bool ListsDevices = true;
    std::string MapError = "X device 11 refused the Coordinate Transformation Matrix";
    // Each Map call's monitor: its connector, or "" for the whole desktop.
    std::vector<std::string> MappedOnto;
    std::vector<std::string> MappedPorts;
    // The turn each Map call's monitor was handed with.
    std::vector<platform::desktop::Rotation> MappedTurns;
};

class FakeMonitorSource : public platform::desktop::MonitorSource {
public:
    explicit FakeMonitorSource(FakeDesktopState& state) : state_(state) {}
    std::optional<platform::desktop::DesktopLayout> Layout() override {
        const std::lock_guard<std::mutex> hold(state_.Guard);
        return state_.Layout;
    }
    std::string Error() const override { return state_.MonitorsError; }

private:
    FakeDesktopState& state_;
};

class FakePanelMapper : public platform::desktop::PanelMapper {
public:
    explicit FakePanelMapper(FakeDesktopState& state) : state_(state) {}
    std::vector<platform::desktop::MappedDevice> Devices(
        const platform::desktop::ControllerDevice& /*controller*/) override {
        const std::lock_guard<std::mutex> hold(state_.Guard);
        return state_.Devices;
    }
    bool Map(const platform::desktop::ControllerDevice& controller,
             const platform::desktop::Monitor* monitor,
             const platform::desktop::DesktopLayout& /*layout*/) override {
        const std::lock_guard<std::mutex> hold(state_.Guard);
        state_.MappedOnto.push_back(monitor != nullptr ? monitor->Connector : "");
        state_.MappedPorts.push_back(controller.Port);
        if (monitor != nullptr) {
            state_.MappedTurns.push_back(monitor->Turn);
        }
        return !state_.RefuseMap;
    }
    std::string Error() const override { return state_.MapError; }
    bool ListsDevices() const override { return state_.ListsDevices; }

private:
    FakeDesktopState& state_;
};

// Desktop changes as bytes down a pipe the test writes to; closing the
// test's end is the display going away.
class FakeDesktopChanges : public platform::desktop::DesktopChanges {
public:
    explicit FakeDesktopChanges(int readEnd) : fd_(readEnd) { ::fcntl(fd_, F_SETFL, O_NONBLOCK); }
    ~FakeDesktopChanges() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FakeDesktopChanges(const FakeDesktopChanges&) = delete;
    FakeDesktopChanges& operator=(const FakeDesktopChanges&) = delete;

    int Fd() const override { return fd_; }
    bool Drain() override {
        char bytes[64];
        bool changed = false;
        ssize_t n;
        while ((n = ::read(fd_, bytes, sizeof bytes)) > 0) {
            changed = true;
        }
        if (n == 0) {
            ::close(fd_);
            fd_ = -1;
        }
        return changed;
    }

private:
    int fd_;
};

// Two monitors side by side, as the Xorg dummy harness lays them out.
inline platform::desktop::DesktopLayout SideBySide() {
    const auto at = [](const char* connector, int x, const char* vendor, std::uint16_t product,
                       std::uint32_t serial) {
        platform::desktop::Monitor m;
        m.Connector = connector;
        m.X = x;
        m.Width = 1024;
        m.Height = 768;
        m.EdidVendor = vendor;
        m.EdidProduct = product;
        m.EdidSerial = serial;
        return m;
    };
    platform::desktop::DesktopLayout layout{2048, 768, {}};
    layout.Monitors.push_back(at("DUMMY0", 0, "AAA", 1, 10));
    layout.Monitors.push_back(at("DUMMY1", 1024, "BBB", 2, 20));
    layout.Monitors[0].Primary = true;
    return layout;
}

// changesReadEnd: a pipe's end the desktop takes for its changes, or -1.
inline std::unique_ptr<platform::desktop::Desktop> FakeDesktop(FakeDesktopState& state,
                                                               int changesReadEnd = -1) {
    auto desktop = std::make_unique<platform::desktop::Desktop>();
    desktop->Monitors = std::make_unique<FakeMonitorSource>(state);
    desktop->Mapper = std::make_unique<FakePanelMapper>(state);
    if (changesReadEnd >= 0) {
        desktop->Changes = std::make_unique<FakeDesktopChanges>(changesReadEnd);
    }
    return desktop;
}
