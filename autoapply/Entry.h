#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "autoapply/DoubleClick.h"
#include "autoapply/frmMain.h"

namespace autoapply {

struct Started {
    // The window the program lives on in (edit mode); null when it has ended.
    std::unique_ptr<frmMain> Window;
    int ExitCode = 0;
};

// The program's start: the mode from the argument text, the window's load,
// and on a normal start the settings applied, the pause and the unload.
Started Start(Autoapply& program, platform::desktop::TopLevelWindows& windows,
              bool previousInstance, std::string_view argumentText, const TimeOfDayClock& clock,
              const std::function<void()>& processEvents);

// Lets the window paint and take input for a moment without spinning.
void ProcessEventsBriefly();

}  // namespace autoapply
