/*
 * Carries out each controller operation as one feature report on the open handle, with the command
 * in byte 1. Reads fill a buffer and decode it into the link; writes encode the link's settings,
 * or its action values, into a buffer and send it. Failures end in Failed, which keeps the reason
 * in link.LastError, and a success leaves that value alone.
 */
#include "controller/link/ControllerCommands.h"

#include <optional>

namespace controller::link {
namespace {

bool Failed(ControllerLink& link, std::uint32_t error) {
    link.LastError = error;
    return false;
}

// Only a whole report is an answer: the bytes after a short one are whatever
// the buffer held before.
template <typename Buffer>
bool GetFeatureReport(ControllerLink& link, Buffer& buffer, Command command) {
    buffer[1] = static_cast<std::uint8_t>(command);
    const std::optional<std::size_t> received =
        link.Bus.GetFeature(link.Connection.ControllerHandle, buffer.data(), buffer.size());
    if (!received) {
        return Failed(link, link.Bus.LastError());
    }
    if (*received < buffer.size()) {
        return Failed(link, platform::hid::ShortAnswerError);
    }
    return true;
}

bool Sent(ControllerLink& link, const std::uint8_t* buffer, std::size_t length) {
    if (!link.Bus.SetFeature(link.Connection.ControllerHandle, buffer, length)) {
        return Failed(link, link.Bus.LastError());
    }
    return true;
}

bool SetFeatureReport(ControllerLink& link, Command command) {
    // Encoding touches only the bytes of the decoded fields and leaves the others as they stand in
    // the buffer, where ReadConfig put them. A write should therefore follow a successful read.
    EncodeConfig(link.Config, link.ConfigReport);
    link.ConfigReport[1] = static_cast<std::uint8_t>(command);
    return Sent(link, link.ConfigReport.data(), link.ConfigReport.size());
}

bool SetActionReport(ControllerLink& link, Command command) {
    ActionReportBuffer& r = link.ActionReport;
    r[1] = static_cast<std::uint8_t>(command);
    r[2] = 0;
    r[3] = 0;
    // Both actions share one layout, so each also sends the other's last values: a tone test
    // carries the latest ActionValue.
    Put32(&r[4], link.ActionValue);
    Put16(&r[8], link.TestTone);
    Put16(&r[10], link.TestDuration);
    return Sent(link, r.data(), r.size());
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
    // Reads straight into the shared buffer, unlike ReadConfig: a failed read may change
    // StatusReport, but Status is decoded only from a whole one.
    if (!GetFeatureReport(link, link.StatusReport, Command::ReadTouchStatus)) {
        return false;
    }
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

bool ControllerGone(const ControllerLink& link) {
    // LastError is not cleared by a successful command, so the comparison means something only
    // right after a failure.
    return link.Connection.Removed || link.LastError == platform::hid::DeviceGoneError;
}

}  // namespace controller::link
