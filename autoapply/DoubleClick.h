#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/core/InstallRecord.h"
#include "common/windows/CommonContext.h"
#include "platform/desktop/LiveDoubleClick.h"

namespace autoapply {

struct DoubleClickSettings {
    std::int32_t Speed = 500;  // milliseconds
    std::int32_t Width = 32;   // pixels
    std::int32_t Height = 32;  // pixels
    bool operator==(const DoubleClickSettings&) const = default;
};

// The program's text after its name: the arguments joined by single spaces.
std::string ArgumentText(int argc, const char* const* argv);
// The switch in any letter case, and nothing else with it.
bool IsEditMode(std::string_view argumentText);

// What autoapply holds for its whole run.
struct Autoapply {
    Autoapply(common::Installation& installation, common::CommonContext& context,
              platform::desktop::LiveDoubleClick& live, std::string title)
        : Install(installation), Common(context), Live(live), Title(std::move(title)) {}

    common::Installation& Install;
    common::CommonContext& Common;
    platform::desktop::LiveDoubleClick& Live;
    std::string Title;  // the program's title: window caption and box title
    bool EditMode = false;
    DoubleClickSettings Settings;
    // Started by the normal start, to keep the panels mapped for the session.
    std::function<void()> StartSessionWatcher;
};

// Read from and written to the installation key; each value is tried on its
// own, a failed read keeps the field as it was. True when all three went.
bool LoadDoubleClick(Autoapply& program);
bool SaveDoubleClick(Autoapply& program);

// The failure letters of making the settings live and storing them: W, H, T
// for the live settings, then R when the user's mouse key cannot be opened,
// else w, h, t for the texts that could not be written.
std::string SetDoubleClick(Autoapply& program);
// The same, with the letters shown in an error box when there are any.
void ApplyDoubleClick(Autoapply& program);
std::string ApplyFailurePrompt(const std::string& letters);

inline const std::string MouseKeyName = "Control Panel";
inline const std::string MouseSubkeyName = "Mouse";

// Seconds since midnight, with a fraction.
using TimeOfDayClock = std::function<double()>;
double LocalTimeOfDay();

// Waits until the clock has passed the next full second after its rounded
// reading (half to even), processing events meanwhile: between half a second
// and one and a half. Midnight or the clock set back ends it in time.
void PauseOneSecond(const TimeOfDayClock& clock, const std::function<void()>& processEvents);

// Whether a press completes a double-click: the second press of a pair, at
// most the double-click time after the first, inside the double-click
// rectangle centred on it. A press that completes one starts no new pair.
class DoubleClickJudge {
public:
    bool Press(std::int64_t milliseconds, int x, int y, platform::desktop::LiveDoubleClick& live);

private:
    bool pending_ = false;
    std::int64_t time_ = 0;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace autoapply
