/*
 * Answers message boxes from a text file that is both script and log. Answer reads the file
 * afresh, counts the box records already there to pick its answer line, then appends its own
 * record, which moves the next call on. The position lives in the file alone, so it carries over
 * to another object using the same path.
 */
#include "common/core/ScriptedBoxes.h"

#include <fcntl.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <fstream>
#include <vector>

namespace common {

namespace {

// A scripted result counts only when BoxButtons lists it for the style.
bool Fits(int result, int style) {
    const std::vector<int> buttons = BoxButtons(style);
    return std::find(buttons.begin(), buttons.end(), result) != buttons.end();
}

}  // namespace

std::string EscapeBoxField(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            // Doubling the backslash keeps a typed backslash and t apart from a real tab once both
            // are escaped.
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

int ParseBoxAnswer(const std::string& word) {
    static const struct {
        const char* word;
        int result;
    } words[] = {{"ok", box::ResultOk},         {"cancel", box::ResultCancel},
                 {"abort", box::ResultAbort},   {"retry", box::ResultRetry},
                 {"ignore", box::ResultIgnore}, {"yes", box::ResultYes},
                 {"no", box::ResultNo}};
    // Qt's trim, not the line trim: an answer may carry any Unicode white space.
    const QString w = QString::fromStdString(word).trimmed();
    for (const auto& known : words) {
        if (w.compare(QLatin1String(known.word), Qt::CaseInsensitive) == 0) {
            return known.result;
        }
    }
    // Not a button name: a whole number passes as it is, while text such as "6x" gives 0.
    bool number = false;
    const int value = w.toInt(&number);
    return number ? value : 0;
}

void ScriptedBoxes::Append(const std::string& line) {
    // One write with O_APPEND, so records from two programs never interleave.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // A file that cannot be opened loses the record, but the caller still gets its result.
    if (fd < 0) {
        return;
    }
    const std::string record = line + "\n";
    const ssize_t written = ::write(fd, record.data(), record.size());
    static_cast<void>(written);
    ::close(fd);
}

void ScriptedBoxes::Beep() {
    Append("beep");
}

int ScriptedBoxes::Answer(const BoxRequest& request) {
    std::vector<int> answers;
    std::size_t boxesSoFar = 0;
    {
        std::ifstream in(path_);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("answer", 0) == 0 && line.size() > 6 &&
                (line[6] == ' ' || line[6] == '\t')) {
                // A word that means nothing is still stored, as 0, so later answers keep their
                // places.
                answers.push_back(ParseBoxAnswer(line.substr(7)));
            } else if (line.rfind("box\t", 0) == 0) {
                ++boxesSoFar;
            }
        }
    }
    int result = DefaultResult(request.Style);
    // With two box records in the file, this third box takes answers[2]. If that is missing or
    // does not fit the style, the default stands, and the record appended below still uses up the
    // place.
    if (boxesSoFar < answers.size() && Fits(answers[boxesSoFar], request.Style)) {
        result = answers[boxesSoFar];
    }
    Append("box\t" + EscapeBoxField(request.Title) + "\t" + EscapeBoxField(request.Text) + "\t" +
           std::to_string(request.Style) + "\t" + std::to_string(result));
    return result;
}

}  // namespace common
