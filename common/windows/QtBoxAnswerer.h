#pragma once

#include <QMessageBox>
#include <memory>

#include "common/core/MessageBoxes.h"

namespace common {

// The box as the user sees it, built apart from showing so that it can be
// pictured.
std::unique_ptr<QMessageBox> BuildMessageBox(const BoxRequest& request);

// Real boxes on the screen.
class QtBoxAnswerer : public BoxAnswerer {
public:
    void Beep() override;
    int Answer(const BoxRequest& request) override;
};

// A scripted file when TOUCHSCREEN_BOXES is set, real boxes otherwise.
MessageBoxes MessageBoxesFromEnvironment();

}  // namespace common
