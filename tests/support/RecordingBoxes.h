#pragma once

#include <vector>

#include "common/core/MessageBoxes.h"

// Every box is kept and answered with its default button, so no test waits.
class RecordingBoxes : public common::BoxAnswerer {
public:
    explicit RecordingBoxes(std::vector<common::BoxRequest>& seen) : seen_(seen) {}
    void Beep() override {}
    int Answer(const common::BoxRequest& request) override {
        seen_.push_back(request);
        return common::DefaultResult(request.Style);
    }

private:
    std::vector<common::BoxRequest>& seen_;
};
