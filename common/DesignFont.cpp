#include "common/DesignFont.h"

#include <QStringList>

namespace common {

void SetDesignFamily(QFont& font, const QString& family) {
    QStringList families{family};
    if (family == QLatin1String("MS Sans Serif")) {
        // The windows were laid out for a bitmap face narrower than Arial;
        // Arial's widths run texts past their controls (" 4 points, mode 1"
        // in the calibration list, the longest summaries in their boxes). The
        // narrow face keeps Arial's ascent and descent, so lines stay as tall
        // as designed.
        families << QStringLiteral("Liberation Sans Narrow") << QStringLiteral("Arial Narrow");
    } else if (family == QLatin1String("Arial")) {
        families << QStringLiteral("Liberation Sans");
    } else if (family == QLatin1String("Times New Roman")) {
        families << QStringLiteral("Liberation Serif");
    }
    font.setFamilies(families);
}

QFont DesignFont(const QString& family, double points, bool bold) {
    QFont font;
    SetDesignFamily(font, family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace common
