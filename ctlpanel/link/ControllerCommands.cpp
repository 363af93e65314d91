/*
 * Exchanges settings, touch status and actions with the controller as HID feature reports kept in
 * the ControllerLink. Byte 1 of a report carries the command: the public functions choose it, and
 * three helpers fill the buffer and call the bus. The exchanges go through
 * Connection.ControllerHandle, which has to be opened beforehand.
 */
#include "ctlpanel/link/ControllerCommands.h"

namespace ctlpanel::link {
namespace {

template <typename Buffer>
bool GetFeatureReport(ControllerLink& link, Buffer& buffer, Command command) {
    // The buffer serves as request and answer, so the command must be in place before the call.
    buffer[1] = static_cast<std::uint8_t>(command);
    return link.Bus.GetFeature(link.Connection.ControllerHandle, buffer.data(), buffer.size());
}

bool SetFeatureReport(ControllerLink& link, Command command) {
    EncodeConfig(link.Config, link.ConfigReport);
    // Set after EncodeConfig(), so the command stands whatever the encoding puts into this byte.
    link.ConfigReport[1] = static_cast<std::uint8_t>(command);
    return link.Bus.SetFeature(link.Connection.ControllerHandle, link.ConfigReport.data(),
                               link.ConfigReport.size());
}

// Both actions share this report: a calibration action also carries the last tone and duration,
// and a tone test the last ActionValue.
bool SetActionReport(ControllerLink& link, Command command) {
    ActionReportBuffer& r = link.ActionReport;
    r[1] = static_cast<std::uint8_t>(command);
    r[2] = 0;
    r[3] = 0;
    Put32(&r[4], link.ActionValue);
    Put16(&r[8], link.TestTone);
    Put16(&r[10], link.TestDuration);
    return link.Bus.SetFeature(link.Connection.ControllerHandle, r.data(), r.size());
}

}  // namespace

bool ReadConfig(ControllerLink& link) {
    // Read into a copy: a failed exchange must not leave half a report behind.
    ConfigReportBuffer report = link.ConfigReport;
    if (!GetFeatureReport(link, report, Command::ReadConfig)) {
        link.ConfigReport[1] = static_cast<std::uint8_t>(Command::ReadConfig);
        return false;
    }
    link.ConfigReport = report;
    link.Config = DecodeConfig(report);
    return true;
}

bool WriteCalibration(ControllerLink& link) {
    return SetFeatureReport(link, Command::WriteCalibration);
}
bool WritePowerSave(ControllerLink& link) {
    return SetFeatureReport(link, Command::WritePowerSave);
}
bool WriteButtonMode(ControllerLink& link) {
    return SetFeatureReport(link, Command::WriteButtonMode);
}
bool WriteFeedbackSound(ControllerLink& link) {
    return SetFeatureReport(link, Command::WriteFeedbackSound);
}

bool ReadTouchStatus(ControllerLink& link) {
    if (!GetFeatureReport(link, link.StatusReport, Command::ReadTouchStatus)) {
        return false;
    }
    // Decoded only after a successful read, so Status keeps the last good reading when an exchange
    // fails.
    link.Status = DecodeStatus(link.StatusReport);
    return true;
}

bool SendCalibrationAction(ControllerLink& link, std::int32_t value) {
    link.ActionValue = value;
    return SetActionReport(link, Command::CalibrationAction);
}

bool PlayToneTest(ControllerLink& link, std::int16_t tone, std::int16_t duration) {
    link.TestTone = tone;
    link.TestDuration = duration;
    return SetActionReport(link, Command::ToneTest);
}

}  // namespace ctlpanel::link
