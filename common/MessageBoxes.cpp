#include "common/MessageBoxes.h"

#include <cstdlib>

#include "common/QtBoxAnswerer.h"
#include "common/ScriptedBoxes.h"

namespace common {

int DefaultResult(int style) {
    if ((style & 7) == box::YesNo) {
        return (style & box::DefaultButton2) != 0 ? box::ResultNo : box::ResultYes;
    }
    return box::ResultOk;
}

MessageBoxes MessageBoxes::FromEnvironment() {
    const char* script = std::getenv("TOUCHSCREEN_BOXES");
    if (script != nullptr && *script != '\0') {
        return MessageBoxes(std::make_unique<ScriptedBoxes>(script));
    }
    return MessageBoxes(std::make_unique<QtBoxAnswerer>());
}

int ShowErrorBox(MessageBoxes& boxes, const std::string& prompt, const std::string& title) {
    boxes.Beep();
    return boxes.Show({title, prompt, box::SystemModal + box::Critical});
}

int AskYesNo(MessageBoxes& boxes, const std::string& prompt, int extraStyle,
             const std::string& title) {
    return boxes.Show({title, prompt, extraStyle + box::YesNo + box::Question + box::SystemModal});
}

}  // namespace common
