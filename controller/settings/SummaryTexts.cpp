/*
 * Turns raw setting bytes into the summary lines shown to the user. FillOptionTexts has to run
 * before the option tables are used, since their strings start out empty. Values outside the
 * tables are reported with their number instead of being used as an index.
 */
#include "controller/settings/SummaryTexts.h"

namespace controller::settings {
namespace {

constexpr std::uint8_t LargestOption = 4;

// A number with the blank in front that stands where a minus sign would.
std::string N(int x) {
    // Gives " 5" for 5 and "-5" for -5.
    return (x < 0 ? "" : " ") + std::to_string(x);
}

}  // namespace

void FillOptionTexts(OptionTexts& texts) {
    texts.ButtonModeTexts = {"", "Stream Mode", "Lift Off Mode", "Touch Down Mode",
                             "Drag Drop Mode"};
    texts.FeedbackSoundTexts = {"", "Silence ( No Sound )", "Touch Down Only", "Lift Off Only",
                                "Both Touch Down && Lift Off"};
}

std::string FeedbackSoundText(const OptionTexts& texts, std::uint8_t v) {
    if (v > LargestOption || v == 0) {
        return "Invalid#" + std::to_string(v);
    }
    return texts.FeedbackSoundTexts[v];
}

std::string VirtualButtonText(const OptionTexts& texts, std::uint8_t mode, std::uint8_t rbf,
                              std::uint8_t autoButton) {
    if (mode > LargestOption || mode == 0) {
        return "Invalid#" + std::to_string(mode) + "," + std::to_string(rbf) + "," +
               std::to_string(autoButton);
    }
    std::string t = texts.ButtonModeTexts[mode] + ", RBF ";
    // Any value other than 0 counts as enabled, whereas the automatic mode below is recognised by
    // exactly 1.
    if (rbf == 0) {
        return t + "Disable";
    }
    t += "Enable";
    if (mode != 4) {
        return t;
    }
    return t + (autoButton == 1 ? " ( Automatic Mode )" : " ( Manual Mode )");
}

std::string PowerDownText(std::uint8_t v) {
    if (v == 0) {
        return "Disable Power Down Function";
    }
    // The product is an int, so even 255 gives 2550 seconds without wrapping, shown as 42 minutes
    // and 30 seconds.
    return "Power Down When Idle " + IdleTimeText(10 * v);
}

std::string IdleTimeText(int seconds) {
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    std::string t;
    // Zero parts are left out: 90 gives " 1 Min.  30 Sec.", 50 gives " 50 Sec.", and 0 gives an
    // empty string, which is why PowerDownText handles 0 itself.
    if (minutes != 0) {
        t = N(minutes) + " Min. ";
    }
    if (rest != 0) {
        t += N(rest) + " Sec.";
    }
    return t;
}

std::string LabelText(const std::string& caption) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        shown.push_back(caption[i]);
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') {
            // Skips the second of a pair; a lone ampersand is kept.
            ++i;
        }
    }
    return shown;
}

}  // namespace controller::settings
