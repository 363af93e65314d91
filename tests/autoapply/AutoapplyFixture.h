/*
 * Gives the double-click tests a world of their own: registry files in a temporary folder,
 * recorded message boxes and a fake for the desktop's live settings. The AutoapplyTest constructor
 * fills in the installation record before a test body runs, and tests then add values with
 * PutText, PutDword and StoreSettings. Results are read back through StoredSettings and MouseText,
 * which open a second Registry on the same files and so see what reached the disk. FakeLive
 * records the calls made to it and can be told to refuse some of them.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "autoapply/DoubleClick.h"
#include "common/core/InstallRecord.h"
#include "common/windows/CommonContext.h"
#include "platform/desktop/FakeWindowList.h"
#include "platform/desktop/LiveDoubleClick.h"
#include "platform/registry/Registry.h"
#include "support/QtApplication.h"
#include "support/ReadText.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"

// Live settings that keep what they are given, failing the actions asked to.
class FakeLive : public platform::desktop::LiveDoubleClick {
public:
    // The call is recorded and onCall run before the outcome is decided, so refused calls show up
    // in calls too, and onCall still sees the old value.
    bool SystemParametersInfoA(std::uint32_t action, std::int32_t value,
                               std::uint32_t flags) override {
        calls.push_back({action, value, flags});
        if (onCall) {
            onCall();
        }
        // A refused action leaves the earlier value in place.
        if (failing.contains(action)) {
            return false;
        }
        values[action] = value;
        return true;
    }
    std::int32_t GetDoubleClickTime() override {
        // Setters and getters share one map under the SPI_SET actions, so a value set is the value
        // read; an action that was never set reads as 0.
        return values[platform::desktop::SPI_SETDOUBLECLICKTIME];
    }
    std::int32_t GetSystemMetrics(int index) override {
        if (index == platform::desktop::SM_CXDOUBLECLK) {
            return values[platform::desktop::SPI_SETDOUBLECLKWIDTH];
        }
        if (index == platform::desktop::SM_CYDOUBLECLK) {
            return values[platform::desktop::SPI_SETDOUBLECLKHEIGHT];
        }
        return 0;
    }
    // Fills the values directly, so neither calls nor onCall notices the preparation.
    void Preset(std::int32_t time, std::int32_t width, std::int32_t height) {
        values[platform::desktop::SPI_SETDOUBLECLICKTIME] = time;
        values[platform::desktop::SPI_SETDOUBLECLKWIDTH] = width;
        values[platform::desktop::SPI_SETDOUBLECLKHEIGHT] = height;
    }
    autoapply::DoubleClickSettings Live() {
        return {GetDoubleClickTime(), GetSystemMetrics(platform::desktop::SM_CXDOUBLECLK),
                GetSystemMetrics(platform::desktop::SM_CYDOUBLECLK)};
    }

    // Compared field by field, which lets a test check the whole sequence of calls, order
    // included, in one expectation.
    struct Call {
        std::uint32_t Action;
        std::int32_t Value;
        std::uint32_t Flags;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    std::function<void()> onCall;
    // Actions that SystemParametersInfoA answers with false.
    std::set<std::uint32_t> failing;
    std::map<std::uint32_t, std::int32_t> values;
};

inline const std::string InstallPath = "SOFTWARE\\Morvane\\TouchScreen\\Ulvin";
inline const std::string MousePath = "Control Panel\\Mouse";

// Registry files in a temporary folder, with the installation record, and
// the program's world built over them.
struct WithApplication {
    // Being a base class, this runs before the members of AutoapplyTest are built, so the
    // application exists by the time context and program are.
    WithApplication() { TestApplication(); }
};

class AutoapplyTest : public ::testing::Test, private WithApplication {
protected:
    AutoapplyTest()
        : registry(platform::registry::RegistryLocations{dir.File("machine.reg"),
                                                         dir.File("user/user.reg")}),
          installation(registry),
          context(common::MessageBoxes(std::make_unique<RecordingBoxes>(boxes))),
          program(installation, context, live, "Tactilis Autoload") {
        // All six names get a text. Only InstallPath, which must be a real folder, and VenderStyle
        // differ from the common one.
        for (const char* name : {"VenderName", "VenderStyle", "InstallPath", "WindowsPath",
                                 "SystemPath", "HardwareID"}) {
            PutText(platform::registry::HKEY_LOCAL_MACHINE, InstallPath, name,
                    name == std::string("InstallPath")   ? dir.Path().string()
                    : name == std::string("VenderStyle") ? "13200912"
                                                         : "Ulvin Systems");
        }
        // Unlike the 500, 32, 32 the program starts from, so a test can tell untouched live
        // settings from applied defaults.
        live.Preset(500, 4, 4);
    }

    void PutText(platform::registry::HKEY root, const std::string& path, const std::string& name,
                 const std::string& text) {
        // The bytes are stored with a closing NUL, which MouseText later returns as part of the
        // value.
        Put(root, path, name, platform::registry::REG_SZ,
            std::vector<std::uint8_t>(text.begin(), text.end()), true);
    }
    // Lowest byte first, as a REG_DWORD is laid out: 400 is 0x190 and becomes 90 01 00 00. The
    // unsigned copy makes the shifts well defined for negative values, so -1 becomes four FF
    // bytes.
    void PutDword(const std::string& name, std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        Put(platform::registry::HKEY_LOCAL_MACHINE, InstallPath, name,
            platform::registry::REG_DWORD,
            {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
             static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)},
            false);
    }
    void StoreSettings(std::int32_t speed, std::int32_t width, std::int32_t height) {
        PutDword("DoubleClickSpeed", speed);
        PutDword("DoubleClickWidth", width);
        PutDword("DoubleClickHeight", height);
    }

    // The three DWORDs of the installation key, each empty when missing.
    std::vector<std::optional<std::int32_t>> StoredSettings() {
        std::vector<std::optional<std::int32_t>> out;
        for (const char* name : {"DoubleClickSpeed", "DoubleClickWidth", "DoubleClickHeight"}) {
            const auto bytes = Get(platform::registry::HKEY_LOCAL_MACHINE, InstallPath, name,
                                   platform::registry::REG_DWORD);
            // Get returns nothing for a missing value or one of another type, so a text under this
            // name also counts as empty.
            if (bytes.size() != 4) {
                out.push_back(std::nullopt);
                continue;
            }
            // The top byte is widened to unsigned before the shift by 24, since 0x80 and above
            // would not fit a signed int.
            out.push_back(static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                                    static_cast<std::uint32_t>(bytes[3]) << 24));
        }
        return out;
    }
    // The user's mouse text, with its NUL; empty when missing.
    std::string MouseText(const std::string& name) {
        const auto bytes =
            Get(platform::registry::HKEY_CURRENT_USER, MousePath, name, platform::registry::REG_SZ);
        return std::string(bytes.begin(), bytes.end());
    }

    // Members are built in this order and the later ones use the earlier: the registry needs the
    // folder's paths, the installation the registry, and the program the installation, context and
    // live settings. Reordering them would hand out objects not yet built.
    TempDir dir;
    std::vector<common::BoxRequest> boxes;
    platform::registry::Registry registry;
    common::Installation installation;
    common::CommonContext context;
    FakeLive live;
    autoapply::Autoapply program;

private:
    // An ASSERT_EQ that fails marks the test as failed but leaves only this function; the caller
    // carries on.
    void Put(platform::registry::HKEY root, const std::string& path, const std::string& name,
             std::uint32_t type, std::vector<std::uint8_t> data, bool nul) {
        if (nul) {
            data.push_back(0);
        }
        platform::registry::HKEY key = 0;
        ASSERT_EQ(registry.RegCreateKey(root, path, key), platform::registry::ERROR_SUCCESS);
        ASSERT_EQ(registry.RegSetValueEx(key, name, type, data.data(),
                                         static_cast<std::uint32_t>(data.size())),
                  platform::registry::ERROR_SUCCESS);
        registry.RegCloseKey(key);
    }
    // Opens the files anew instead of asking the registry under test. A missing file, key or value
    // and a wrong type all give an empty result.
    std::vector<std::uint8_t> Get(platform::registry::HKEY root, const std::string& path,
                                  const std::string& name, std::uint32_t type) {
        platform::registry::Registry reader(registry.Locations());
        const auto& locations = registry.Locations();
        // Looking must not make the file.
        if (!std::filesystem::exists(root == platform::registry::HKEY_CURRENT_USER
                                         ? locations.UserFile
                                         : locations.MachineFile)) {
            return {};
        }
        platform::registry::HKEY key = 0;
        if (reader.RegCreateKey(root, path, key) != platform::registry::ERROR_SUCCESS) {
            return {};
        }
        // Values longer than 64 bytes are not expected here; size goes in as the room available
        // and comes back as the length read.
        std::uint8_t buffer[64] = {};
        std::uint32_t size = sizeof buffer;
        std::uint32_t actual = 0;
        const long result = reader.RegQueryValueEx(key, name, &actual, buffer, &size);
        reader.RegCloseKey(key);
        if (result != platform::registry::ERROR_SUCCESS || actual != type) {
            return {};
        }
        return {buffer, buffer + size};
    }
};
