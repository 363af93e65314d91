/*
 * Moves the double-click time and rectangle between three places: the installation key, the live
 * desktop settings and the user's mouse key. Loading fills the settings held in Autoapply;
 * applying makes them live, writes them as text to the mouse key and then as numbers to the
 * installation key, gathering letters for the live and mouse key steps that failed. Loading and
 * saving use the key that LoadInstallRecord has remembered, so that must run first. Beside this
 * stand the command-line switch test, a pause driven by a clock passed in, and the judge that
 * pairs presses by the live settings.
 */
#include "autoapply/DoubleClick.h"

#include "common/windows/DoubleClickInterval.h"

#include <QTime>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace autoapply {

using namespace platform::desktop;

std::string ArgumentText(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            text += ' ';
        }
        text += argv[i];
    }
    return text;
}

bool IsEditMode(std::string_view argumentText) {
    std::string upper(argumentText);
    for (char& c : upper) {
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values, which a plain char can hold for non-ASCII text.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper == "/SDC";
}

namespace {

// The installation key as LoadInstallRecord remembered it; false before that.
bool OpenInstallKey(Autoapply& program, common::HKEY& key) {
    common::InstallKey& where = program.Install.Key;
    return common::OpenRegKey(program.Install.registry, where.Root, where.KeyName, where.SubkeyName,
                              key);
}

}  // namespace

bool LoadDoubleClick(Autoapply& program) {
    common::HKEY key = 0;
    if (!OpenInstallKey(program, key)) {
        return false;
    }
    common::Registry& registry = program.Install.registry;
    DoubleClickSettings& s = program.Settings;
    bool ok = common::ReadRegDword(registry, key, "DoubleClickSpeed", s.Speed);
    // The read stands before && so that it runs even after an earlier one failed; with ok first, a
    // missing speed would also skip width and height.
    ok = common::ReadRegDword(registry, key, "DoubleClickWidth", s.Width) && ok;
    ok = common::ReadRegDword(registry, key, "DoubleClickHeight", s.Height) && ok;
    common::CloseRegKey(registry, key);
    return ok;
}

bool SaveDoubleClick(Autoapply& program) {
    common::HKEY key = 0;
    if (!OpenInstallKey(program, key)) {
        return false;
    }
    common::Registry& registry = program.Install.registry;
    const DoubleClickSettings& s = program.Settings;
    bool ok = common::WriteRegDword(registry, key, "DoubleClickSpeed", s.Speed);
    ok = common::WriteRegDword(registry, key, "DoubleClickWidth", s.Width) && ok;
    ok = common::WriteRegDword(registry, key, "DoubleClickHeight", s.Height) && ok;
    common::CloseRegKey(registry, key);
    return ok;
}

std::string SetDoubleClick(Autoapply& program) {
    const DoubleClickSettings s = program.Settings;
    LiveDoubleClick& live = program.Live;
    std::string letters;
    // One change for the three, so that running programs follow it once.
    const DoubleClickTaken taken =
        live.SetDoubleClick(DoubleClickChange{s.Width, s.Height, s.Speed}, SPIF_SENDCHANGE);
    if (!taken.Width) {
        letters += 'W';
    }
    if (!taken.Height) {
        letters += 'H';
    }
    if (!taken.Time) {
        letters += 'T';
    }

    common::Registry& registry = program.Install.registry;
    std::string subkey = MouseSubkeyName;
    common::HKEY key = 0;
    if (!common::OpenRegKey(registry, platform::registry::HKEY_CURRENT_USER, MouseKeyName, subkey,
                            key)) {
        // Storing in the installation key alone would leave the two places disagreeing.
        return letters + 'R';
    }
    if (!common::WriteRegString(registry, key, "DoubleClickWidth", std::to_string(s.Width))) {
        letters += 'w';
    }
    if (!common::WriteRegString(registry, key, "DoubleClickHeight", std::to_string(s.Height))) {
        letters += 'h';
    }
    if (!common::WriteRegString(registry, key, "DoubleClickSpeed", std::to_string(s.Speed))) {
        letters += 't';
    }
    common::CloseRegKey(registry, key);
    SaveDoubleClick(program);
    return letters;
}

std::string ApplyFailurePrompt(const std::string& letters) {
    return "Fail to SetDoubleClock (" + letters + ")!";
}

void ApplyDoubleClick(Autoapply& program) {
    const std::string letters = SetDoubleClick(program);
    common::FollowDoubleClickTime(program.Live);
    if (!letters.empty()) {
        common::ShowErrorBox(program.Common.Boxes, ApplyFailurePrompt(letters), program.Title);
    }
}

double LocalTimeOfDay() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void PauseOneSecond(const TimeOfDayClock& clock, const std::function<void()>& processEvents) {
    constexpr double Day = 24 * 60 * 60;
    const double start = clock();
    // A start of 100.4 ends at 101, after 0.6 s; 100.6 rounds up to 101 and ends at 102, after 1.4
    // s.
    const double end = std::nearbyint(start) + 1;  // the default rounding is half to even
    for (;;) {
        double now = clock();
        // Past midnight, or the clock set back: counted on from the start's
        // day, so the wait ends in time instead of after a day.
        if (now < start) {
            // From a start of 86399.8 the end is 86401; a reading of 0.5 after midnight counts as
            // 86400.5 and waits on, and 1.0 ends it.
            now += Day;
        }
        if (now >= end) {
            return;
        }
        processEvents();
    }
}

bool DoubleClickJudge::Press(std::int64_t milliseconds, int x, int y, LiveDoubleClick& live) {
    if (pending_) {
        const std::int64_t elapsed = milliseconds - time_;
        // Half the rectangle lies on each side of the first press: a width of 32 allows 16 pixels
        // either way, and so does 33, as the division drops the remainder.
        const std::int64_t halfWidth = live.GetSystemMetrics(SM_CXDOUBLECLK) / 2;
        const std::int64_t halfHeight = live.GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // The limits themselves still count, while a timestamp that ran backwards makes no pair.
        // Widening x and y first keeps the subtraction from overflowing.
        if (elapsed >= 0 && elapsed <= live.GetDoubleClickTime() &&
            std::llabs(static_cast<long long>(x) - x_) <= halfWidth &&
            std::llabs(static_cast<long long>(y) - y_) <= halfHeight) {
            pending_ = false;
            return true;
        }
    }
    // A press that completes nothing becomes the first of a new pair: with a limit of 500, presses
    // on one spot at 0, 600 and 900 ms pair the second with the third.
    pending_ = true;
    time_ = milliseconds;
    x_ = x;
    y_ = y;
    return false;
}

}  // namespace autoapply
