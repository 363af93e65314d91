#include "controller/monitor/MatrixText.h"

#include <cstdio>

namespace controller::monitor {

std::string MatrixText(const platform::desktop::Matrix& matrix) {
    std::string text;
    for (std::size_t i = 0; i < matrix.size(); ++i) {
        char number[32];
        // Six digits tell a float's value apart from its neighbours' well
        // enough for a person; -0 is written as 0.
        std::snprintf(number, sizeof number, "%.6g", matrix[i] == 0.0F ? 0.0 : matrix[i]);
        text += (i == 0 ? "" : i % 3 == 0 ? " / " : " ") + std::string(number);
    }
    return text;
}

}  // namespace controller::monitor
