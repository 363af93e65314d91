/*
 * Maps the controller's report bytes to the settings and touch status, and the settings back to
 * bytes. DecodeConfig and EncodeConfig share one layout and must change together, or a read
 * followed by a write would alter the controller's settings.
 */
#include "controller/link/ControllerReports.h"

namespace controller::link {

ControllerConfig DecodeConfig(const ConfigReportBuffer& r) {
    ControllerConfig c;
    c.CalibrationData.CalLeft = Get16(&r[2]);
    c.CalibrationData.CalCenterX = Get16(&r[4]);
    c.CalibrationData.CalRight = Get16(&r[6]);
    c.CalibrationData.CalTop = Get16(&r[8]);
    c.CalibrationData.CalCenterY = Get16(&r[10]);
    c.CalibrationData.CalBottom = Get16(&r[12]);
    c.CalibrationData.CalDirection = r[14];
    c.PowerDownTime = r[15];
    c.ButtonMode = r[16];
    c.RightButtonFunction = r[17];
    // RightButtonAuto can take bytes 18 to 22 at most; a sixth element would run into
    // FeedbackSound at 23.
    for (std::size_t i = 0; i < c.RightButtonAuto.size(); ++i) {
        c.RightButtonAuto[i] = r[18 + i];
    }
    c.FeedbackSound = r[23];
    c.FeedbackTone = Get16(&r[24]);
    c.FeedbackDuration = Get16(&r[26]);
    return c;
}

// Bytes outside these fields are left as they are, so the command in byte 1 is the caller's to
// set.
void EncodeConfig(const ControllerConfig& c, ConfigReportBuffer& r) {
    Put16(&r[2], c.CalibrationData.CalLeft);
    Put16(&r[4], c.CalibrationData.CalCenterX);
    Put16(&r[6], c.CalibrationData.CalRight);
    Put16(&r[8], c.CalibrationData.CalTop);
    Put16(&r[10], c.CalibrationData.CalCenterY);
    Put16(&r[12], c.CalibrationData.CalBottom);
    r[14] = c.CalibrationData.CalDirection;
    r[15] = c.PowerDownTime;
    r[16] = c.ButtonMode;
    r[17] = c.RightButtonFunction;
    for (std::size_t i = 0; i < c.RightButtonAuto.size(); ++i) {
        r[18 + i] = c.RightButtonAuto[i];
    }
    r[23] = c.FeedbackSound;
    Put16(&r[24], c.FeedbackTone);
    Put16(&r[26], c.FeedbackDuration);
}

TouchStatus DecodeStatus(const StatusReportBuffer& r) {
    // Filled by position, so the order here must match TouchStatus's members. Any nonzero value in
    // byte 32 counts as true.
    return TouchStatus{Get16(&r[28]), Get16(&r[30]), r[32] != 0, r[33]};
}

}  // namespace controller::link
