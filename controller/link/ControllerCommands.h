#pragma once

#include <cstdint>

#include "controller/link/ControllerLink.h"

namespace controller::link {

// The eight controller operations. Each is one feature-report exchange with
// the open controller on a fixed buffer; true when the exchange succeeded.
// On failure link.LastError holds why, for LastErrorText.

// Replaces the whole configuration copy, the controller's own bytes included.
bool ReadConfig(ControllerLink& link);

// Each write sends the whole configuration as held now; the command tells
// the controller which section to take.
bool WriteCalibration(ControllerLink& link);
bool WritePowerSave(ControllerLink& link);
bool WriteButtonMode(ControllerLink& link);
bool WriteFeedbackSound(ControllerLink& link);

// Updates link.Status only when the read succeeds. Allocates nothing.
bool ReadTouchStatus(ControllerLink& link);

bool SendCalibrationAction(ControllerLink& link, std::int32_t value);
bool PlayToneTest(ControllerLink& link, std::int16_t tone, std::int16_t duration);

// After a failed operation: whether the open controller has gone from the
// bus, so that nothing sent on this connection can reach it any more.
bool ControllerGone(const ControllerLink& link);

}  // namespace controller::link
