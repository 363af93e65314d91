#include "common/core/MessageBoxes.h"

namespace common {

std::vector<int> BoxButtons(int style) {
    switch (style & 7) {
        case box::OkCancel:
            return {box::ResultOk, box::ResultCancel};
        case box::AbortRetryIgnore:
            return {box::ResultAbort, box::ResultRetry, box::ResultIgnore};
        case box::YesNoCancel:
            return {box::ResultYes, box::ResultNo, box::ResultCancel};
        case box::YesNo:
            return {box::ResultYes, box::ResultNo};
        case box::RetryCancel:
            return {box::ResultRetry, box::ResultCancel};
        default:
            return {box::ResultOk};
    }
}

int DefaultResult(int style) {
    const std::vector<int> buttons = BoxButtons(style);
    const auto chosen = static_cast<std::size_t>((style >> 8) & 3);
    return chosen < buttons.size() ? buttons[chosen] : buttons.front();
}

int EscapeResult(int style) {
    const std::vector<int> buttons = BoxButtons(style);
    for (int result : buttons) {
        if (result == box::ResultCancel) {
            return result;
        }
    }
    return buttons == std::vector<int>{box::ResultOk} ? box::ResultOk : 0;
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
