/*
 * Turns the touches of an accuracy check into a verdict and the lines of text that report it.
 * Evaluate measures each touch against its target, once for the controller's reading and once for
 * the pointer, then reduces the misses to two summaries and compares their largest errors with the
 * pass mark. ResultLines formats the finished result and judges nothing itself. The verdict is
 * reached in pixels; millimetres are only reported, where the monitor's physical size is known.
 */
#include "controller/check/CheckResult.h"

#include <algorithm>
#include <cmath>

#include "controller/check/CheckNumbers.h"

namespace controller::check {
namespace {

struct MmPerPixel {
    double X = 0;
    double Y = 0;
};

std::optional<MmPerPixel> PhysicalScale(const platform::desktop::Monitor& m) {
    if (m.WidthMm <= 0 || m.HeightMm <= 0 || m.Width <= 0 || m.Height <= 0) {
        return std::nullopt;
    }
    return MmPerPixel{static_cast<double>(m.WidthMm) / m.Width,
                      static_cast<double>(m.HeightMm) / m.Height};
}

Miss MissOf(const ScreenPoint& at, const CheckTarget& target,
            const std::optional<MmPerPixel>& scale) {
    Miss miss;
    miss.Dx = at.X - target.X;
    miss.Dy = at.Y - target.Y;
    miss.Px = std::hypot(miss.Dx, miss.Dy);
    // Each axis is scaled before the distance is taken, since one factor on Px would be wrong for
    // pixels that are not square. Offsets of 3 and 4 px make 5 px, or 1.25 mm at 0.25 mm per pixel
    // both ways.
    if (scale) {
        miss.Mm = std::hypot(miss.Dx * scale->X, miss.Dy * scale->Y);
    }
    return miss;
}

// A radius around the mean, not the full spread: samples at x 0, 2 and 4 on one row have their
// mean at 2 and give 2. An empty touch and a single sample both give 0.
double Jitter(const std::vector<ScreenPoint>& held) {
    if (held.empty()) {
        return 0;
    }
    ScreenPoint mean;
    for (const ScreenPoint& p : held) {
        mean.X += p.X / static_cast<double>(held.size());
        mean.Y += p.Y / static_cast<double>(held.size());
    }
    double largest = 0;
    for (const ScreenPoint& p : held) {
        largest = std::max(largest, std::hypot(p.X - mean.X, p.Y - mean.Y));
    }
    return largest;
}

// MeanPx averages lengths while ShiftX and ShiftY average signed offsets, so misses of 3 px right
// and 3 px left give a mean of 3 but a shift of 0.
template <typename Pick>
ErrorSummary Summarise(const std::vector<TargetResult>& targets, Pick pick, bool haveMm) {
    ErrorSummary s;
    if (targets.empty()) {
        return s;
    }
    const auto n = static_cast<double>(targets.size());
    double maxMm = 0, sumMm = 0;
    for (const TargetResult& t : targets) {
        const Miss& m = pick(t);
        s.MaxPx = std::max(s.MaxPx, m.Px);
        s.MeanPx += m.Px / n;
        s.ShiftX += m.Dx / n;
        s.ShiftY += m.Dy / n;
        // One scale serves a whole check, so Mm is set in every miss or in none; the 0 stands in
        // only where haveMm is false and these sums are dropped.
        maxMm = std::max(maxMm, m.Mm.value_or(0));
        sumMm += m.Mm.value_or(0);
    }
    if (haveMm) {
        s.MaxMm = maxMm;
        s.MeanMm = sumMm / n;
    }
    return s;
}

std::string Mm(const std::optional<double>& mm) {
    return mm ? " (" + Decimals(*mm, 1) + " mm)" : "";
}

std::string SummaryLine(const char* name, const ErrorSummary& s) {
    return std::string(name) + ": largest error " + Decimals(s.MaxPx, 1) + " px" + Mm(s.MaxMm) +
           ", mean " + Decimals(s.MeanPx, 1) + " px" + Mm(s.MeanMm);
}

// "18.8 px to the right and 9.4 px up", or nothing for less than a tenth.
std::string ShiftText(const ErrorSummary& s) {
    std::string text;
    // Smaller shifts would round to 0 at one decimal: 0.04 is left out, 0.06 reads as 0.1.
    if (std::fabs(s.ShiftX) >= 0.05) {
        text += Decimals(std::fabs(s.ShiftX), 1) +
                (s.ShiftX > 0 ? " px to the right" : " px to the left");
    }
    if (std::fabs(s.ShiftY) >= 0.05) {
        text += (text.empty() ? "" : " and ") + Decimals(std::fabs(s.ShiftY), 1) +
                (s.ShiftY > 0 ? " px down" : " px up");
    }
    return text;
}

}  // namespace

CheckResult Evaluate(const std::vector<TargetTouch>& touches,
                     const platform::desktop::Monitor& monitor, const PassMark& mark) {
    CheckResult r;
    const std::optional<MmPerPixel> scale = PhysicalScale(monitor);
    for (const TargetTouch& touch : touches) {
        TargetResult t;
        t.Target = touch.Target;
        t.Controller = MissOf(touch.Controller, touch.Target, scale);
        t.Pointer = MissOf(touch.Pointer, touch.Target, scale);
        t.JitterPx = Jitter(touch.Held);
        r.JitterPx = std::max(r.JitterPx, t.JitterPx);
        r.Targets.push_back(t);
    }
    r.Controller = Summarise(
        r.Targets, [](const TargetResult& t) -> const Miss& { return t.Controller; },
        scale.has_value());
    r.Pointer = Summarise(
        r.Targets, [](const TargetResult& t) -> const Miss& { return t.Pointer; },
        scale.has_value());
    if (scale) {
        // A jitter has no direction; the finer of the two scales would flatter it.
        r.JitterMm = r.JitterPx * std::max(scale->X, scale->Y);
    }
    r.Mark = mark;
    r.MarkPx = PassMarkPixels(mark, monitor.Width, monitor.Height);
    // Without targets MaxPx stays 0, which would be within the mark, so an empty check has to be
    // failed explicitly; its advice is then Calibrate. An error equal to the mark still passes.
    const bool controllerTrue = !r.Targets.empty() && r.Controller.MaxPx <= r.MarkPx;
    const bool pointerTrue = !r.Targets.empty() && r.Pointer.MaxPx <= r.MarkPx;
    r.Pass = controllerTrue && pointerTrue;
    // The controller is judged first: when both miss, only Calibrate is advised, and MapToMonitor
    // means the controller was within the mark.
    if (!controllerTrue) {
        r.Advise = Advice::Calibrate;
    } else if (!pointerTrue) {
        r.Advise = Advice::MapToMonitor;
    }
    return r;
}

std::vector<std::string> ResultLines(const CheckResult& r) {
    std::vector<std::string> lines;
    lines.push_back(std::string("Accuracy check: ") + (r.Pass ? "PASS" : "FAIL") + " (pass mark " +
                    Decimals(r.MarkPx, 1) + " px, " + PassMarkText(r.Mark) + ")");
    lines.push_back(SummaryLine("Controller", r.Controller));
    lines.push_back(SummaryLine("Pointer", r.Pointer));
    lines.push_back("Jitter of a held touch: " + Decimals(r.JitterPx, 1) + " px" + Mm(r.JitterMm));
    if (const std::string shift = ShiftText(r.Controller); !shift.empty()) {
        lines.push_back("The controller reads " + shift + " of the targets on average");
    }
    for (const TargetResult& t : r.Targets) {
        lines.push_back(t.Target.Place + " (" + std::to_string(t.Target.X) + ", " +
                        std::to_string(t.Target.Y) + "): controller " +
                        Decimals(t.Controller.Px, 1) + " px (" + Decimals(t.Controller.Dx, 1) +
                        ", " + Decimals(t.Controller.Dy, 1) + "), pointer " +
                        Decimals(t.Pointer.Px, 1) + " px (" + Decimals(t.Pointer.Dx, 1) + ", " +
                        Decimals(t.Pointer.Dy, 1) + ")");
    }
    // A pass carries None and adds no line, so the report then ends with the last target.
    switch (r.Advise) {
        case Advice::Calibrate:
            lines.emplace_back(
                "The controller's own readings miss the targets: calibrate the panel again.");
            break;
        case Advice::MapToMonitor:
            lines.emplace_back(
                "The controller reads true, but the desktop puts the pointer elsewhere: its "
                "mapping is wrong (another monitor, or a calibration of the desktop's own on "
                "top). Map the panel onto its monitor.");
            break;
        case Advice::None:
            break;
    }
    return lines;
}

}  // namespace controller::check
