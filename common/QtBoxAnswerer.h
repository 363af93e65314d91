#pragma once

#include <QMessageBox>
#include <memory>

#include "common/MessageBoxes.h"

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

}  // namespace common
