#pragma once

#include <optional>
#include <string>
#include <vector>

#include "controller/check/CalibratedPoint.h"
#include "controller/check/CheckTargets.h"
#include "controller/check/PassMark.h"
#include "platform/desktop/Monitor.h"

namespace controller::check {

// What one target gave: the controller's steady reading through its
// calibration, where the desktop put the pointer for the same touch, and the
// controller's samples while the touch was held after it.
struct TargetTouch {
    CheckTarget Target;
    ScreenPoint Controller;
    ScreenPoint Pointer;
    std::vector<ScreenPoint> Held;
};

// How far a point lies from its target: right and down are positive.
struct Miss {
    double Dx = 0;
    double Dy = 0;
    double Px = 0;
    std::optional<double> Mm;  // where the monitor's size is known
};

struct TargetResult {
    CheckTarget Target;
    Miss Controller;
    Miss Pointer;
    double JitterPx = 0;
};

struct ErrorSummary {
    double MaxPx = 0;
    double MeanPx = 0;
    std::optional<double> MaxMm;
    std::optional<double> MeanMm;
    // The mean of the misses with their directions: a panel that moved
    // since its calibration misses every target the same way.
    double ShiftX = 0;
    double ShiftY = 0;
};

enum class Advice {
    None,
    // The controller reads true, the pointer lands elsewhere.
    MapToMonitor,
    // The controller's own readings miss.
    Calibrate,
};

struct CheckResult {
    std::vector<TargetResult> Targets;
    ErrorSummary Controller;
    ErrorSummary Pointer;
    // The largest distance of a held sample from the mean of its touch.
    double JitterPx = 0;
    std::optional<double> JitterMm;
    PassMark Mark;
    double MarkPx = 0;
    bool Pass = false;
    Advice Advise = Advice::None;
};

// The check's result on the monitor (its size in device pixels, its
// physical size where it is known) against the pass mark. Both the
// controller's and the pointer's largest error must be within it.
CheckResult Evaluate(const std::vector<TargetTouch>& touches,
                     const platform::desktop::Monitor& monitor, const PassMark& mark);

// The result as the check window and standard output show it, line by line.
std::vector<std::string> ResultLines(const CheckResult& result);

}  // namespace controller::check
