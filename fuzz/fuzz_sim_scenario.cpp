// The simulated bus's scenario reader on any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sim/SimScenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::sim::SimScenario scenario;
    std::string error;
    platform::sim::ParseSimScenario(text, scenario, error);
    return 0;
}
