#pragma once

#include <string>

namespace controller::check {

// A number with at most this many decimals and no trailing zeros, with a
// point whatever the locale: "8", "0.25", "-3.1".
std::string Decimals(double value, int decimals);

}  // namespace controller::check
