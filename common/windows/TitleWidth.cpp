#include "common/windows/TitleWidth.h"

#include <QApplication>
#include <QFontMetrics>

namespace common {

int TitleFitWidth(const QString& title) {
    QFont font = QApplication::font("QTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A bar is the text's height and a few pixels above and below it; the
    // icon, the three buttons and the margins at both ends take five of its height.
    const int bar = metrics.height() + 8;
    return metrics.horizontalAdvance(title) + 5 * bar;
}

}  // namespace common
