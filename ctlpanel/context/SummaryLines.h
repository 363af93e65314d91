#pragma once

#include <string>

namespace ctlpanel {

// The main window's summary lines, as a settings dialog's Apply updates them.
class SummaryLines {
public:
    virtual ~SummaryLines() = default;
    // labelName is the line's objectName, as the dialog's model names it.
    virtual void ShowSummary(const char* labelName, const std::string& caption) = 0;
};

}  // namespace ctlpanel
