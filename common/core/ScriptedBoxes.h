#pragma once

#include <string>

#include "common/core/MessageBoxes.h"

namespace common {

// Boxes answered from a file instead of a person: every box and beep is
// appended to it, and the n-th box takes the n-th "answer" line found in it.
// The format is in docs/message-boxes.md.
class ScriptedBoxes : public BoxAnswerer {
public:
    explicit ScriptedBoxes(std::string path) : path_(std::move(path)) {}

    void Beep() override;
    int Answer(const BoxRequest& request) override;

private:
    void Append(const std::string& line);
    std::string path_;
};

// Backslash escapes for tab, carriage return, line feed and backslash, so a
// record stays on one line.
std::string EscapeBoxField(const std::string& text);

// A button's name ("OK", "Cancel", "Yes", "No", ...) or a result number; 0 when
// the word means nothing.
int ParseBoxAnswer(const std::string& word);

}  // namespace common
