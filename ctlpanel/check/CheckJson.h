#pragma once

#include <QByteArray>
#include <string>

#include "controller/check/CheckResult.h"

namespace ctlpanel::check {

// The check's result as a JSON document for a fleet's records
// (docs/touchscreenctl.schema.json, "check").
QByteArray CheckJson(const controller::check::CheckResult& result);

// A check that gave no result (broken off, no controller), as the command
// line's failures are written.
QByteArray CheckFailureJson(int status, const std::string& message);

}  // namespace ctlpanel::check
