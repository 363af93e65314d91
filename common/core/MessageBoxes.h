#pragma once

#include <memory>
#include <string>
#include <vector>

namespace common {

// Message-box styles and results keep the window system's numbers, since
// callers add them up.
namespace box {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;
inline constexpr int SystemModal = 4096;

inline constexpr int ResultOk = 1;
inline constexpr int ResultCancel = 2;
inline constexpr int ResultAbort = 3;
inline constexpr int ResultRetry = 4;
inline constexpr int ResultIgnore = 5;
inline constexpr int ResultYes = 6;
inline constexpr int ResultNo = 7;
}  // namespace box

struct BoxRequest {
    std::string Title;
    std::string Text;  // carriage returns break lines
    int Style = 0;
};

// Whatever puts a box in front of the user and brings back the answer.
class BoxAnswerer {
public:
    virtual ~BoxAnswerer() = default;
    virtual void Beep() = 0;
    virtual int Answer(const BoxRequest& request) = 0;
};

// The buttons of a box, left to right, each as the result it gives.
std::vector<int> BoxButtons(int style);

// The result a box gives when nobody picks a button: its default button.
int DefaultResult(int style);

// What Esc or a close request answers: Cancel where the box has one, OK on a
// box with OK alone, and 0 on any other box, which ignores both (a Yes/No box
// must be answered Yes or No).
int EscapeResult(int style);

// The one way the programs ask the user anything.
class MessageBoxes {
public:
    explicit MessageBoxes(std::unique_ptr<BoxAnswerer> answerer) : answerer_(std::move(answerer)) {}

    void Beep() { answerer_->Beep(); }
    int Show(const BoxRequest& request) { return answerer_->Answer(request); }

private:
    std::unique_ptr<BoxAnswerer> answerer_;
};

// Beep, then a box with a stop icon and OK that stays in front of all the
// program's windows until answered. Returns 1.
int ShowErrorBox(MessageBoxes& boxes, const std::string& prompt, const std::string& title);

// A question box with Yes and No; extraStyle 256 makes No the default.
// Returns 6 for Yes, 7 for No.
int AskYesNo(MessageBoxes& boxes, const std::string& prompt, int extraStyle,
             const std::string& title);

}  // namespace common
