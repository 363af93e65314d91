// The configuration report taken apart and put together again: no byte may
// be lost or changed on the way, neither the fields nor the controller's own.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "controller/link/ControllerReports.h"
#include "fuzz/Require.h"

using controller::link::ConfigReportBuffer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ConfigReportBuffer report{};
    std::copy_n(data, std::min(size, report.size()), report.begin());

    const auto config = controller::link::DecodeConfig(report);
    ConfigReportBuffer again = report;
    controller::link::EncodeConfig(config, again);
    Require(again == report, "encoding the decoded report gives back its bytes");

    ConfigReportBuffer fresh{};
    controller::link::EncodeConfig(config, fresh);
    Require(controller::link::DecodeConfig(fresh) == config, "the fields survive a fresh report");
    Require(fresh[0] == 0 && fresh[1] == 0 && fresh[22] == 0 &&
                std::all_of(fresh.begin() + 28, fresh.end(), [](std::uint8_t b) { return b == 0; }),
            "encoding leaves the bytes that no field owns");
    controller::link::DecodeStatus(report);
    return 0;
}
