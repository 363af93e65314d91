/*
 * Writes a check's result, or the failure that took its place, as an indented JSON document. Both
 * carry the schema number, and only the failure has an "error" object, which is how a reader tells
 * them apart. Small helpers build the nested objects that CheckJson puts together.
 */
#include "ctlpanel/check/CheckJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ctlpanel::check {
namespace {

using namespace controller::check;

// The command line's documents carry the same number.
constexpr int Schema = 1;

// An unknown measure leaves its key out instead of writing null or zero, so readers must test for
// the key.
void PutMm(QJsonObject& o, const char* name, const std::optional<double>& mm) {
    if (mm) {
        o[QLatin1String(name)] = *mm;
    }
}

QJsonObject SummaryJson(const ErrorSummary& s) {
    QJsonObject o{{"max_px", s.MaxPx},
                  {"mean_px", s.MeanPx},
                  {"shift_x_px", s.ShiftX},
                  {"shift_y_px", s.ShiftY}};
    PutMm(o, "max_mm", s.MaxMm);
    PutMm(o, "mean_mm", s.MeanMm);
    return o;
}

QJsonObject MissJson(const Miss& m) {
    QJsonObject o{{"dx_px", m.Dx}, {"dy_px", m.Dy}, {"error_px", m.Px}};
    PutMm(o, "error_mm", m.Mm);
    return o;
}

// These words are part of the document's format, so renaming an enumerator must not change them. A
// value outside the two offers comes out as "none".
const char* AdviceName(Advice advice) {
    switch (advice) {
        case Advice::Calibrate:
            return "calibrate";
        case Advice::MapToMonitor:
            return "map-to-monitor";
        case Advice::None:
            break;
    }
    return "none";
}

}  // namespace

// Targets keep the order in which they were checked. QJsonObject sorts its keys, so the order of
// the entries here does not show in the output.
QByteArray CheckJson(const CheckResult& r) {
    QJsonArray targets;
    for (const TargetResult& t : r.Targets) {
        targets.append(QJsonObject{{"place", QString::fromStdString(t.Target.Place)},
                                   {"x", t.Target.X},
                                   {"y", t.Target.Y},
                                   {"controller", MissJson(t.Controller)},
                                   {"pointer", MissJson(t.Pointer)},
                                   {"jitter_px", t.JitterPx}});
    }
    QJsonObject o{{"schema", Schema},
                  {"pass", r.Pass},
                  {"pass_mark_px", r.MarkPx},
                  {"controller", SummaryJson(r.Controller)},
                  {"pointer", SummaryJson(r.Pointer)},
                  {"jitter_px", r.JitterPx},
                  {"advice", AdviceName(r.Advise)},
                  {"targets", targets}};
    PutMm(o, "jitter_mm", r.JitterMm);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

QByteArray CheckFailureJson(int status, const std::string& message) {
    const QJsonObject error{{"status", status}, {"message", QString::fromStdString(message)}};
    return QJsonDocument(QJsonObject{{"schema", Schema}, {"error", error}})
        .toJson(QJsonDocument::Indented);
}

}  // namespace ctlpanel::check
