#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace controller::settings {

// Option texts by setting value; element 0 stays empty, 4 is the largest valid value.
struct OptionTexts {
    std::array<std::string, 5> ButtonModeTexts;
    std::array<std::string, 5> FeedbackSoundTexts;
};

void FillOptionTexts(OptionTexts& texts);

// The main window's summary lines for the settings read from the controller.
std::string FeedbackSoundText(const OptionTexts& texts, std::uint8_t v);
std::string VirtualButtonText(const OptionTexts& texts, std::uint8_t mode, std::uint8_t rbf,
                              std::uint8_t autoButton);
std::string PowerDownText(std::uint8_t v);
std::string IdleTimeText(int seconds);

// What a label shows of a caption: "&&" is one ampersand.
std::string LabelText(const std::string& caption);

}  // namespace controller::settings
