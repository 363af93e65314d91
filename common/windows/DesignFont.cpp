#include "common/windows/DesignFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace common {

namespace {

// Asked of the font database's list rather than by resolving the name: a
// face that is missing would otherwise be looked for through the system's
// aliases, at a millisecond for every font the windows ask for.
bool Installed(const QString& family) {
    static const QStringList families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

}  // namespace

void SetDesignFamily(QFont& font, const QString& family) {
    QStringList families;
    if (Installed(family)) {
        families << family;
    } else if (family == QLatin1String("MS Sans Serif")) {
        // The windows were laid out for a bitmap face narrower than Arial;
        // Arial's widths run texts past their controls (" 4 points, mode 1"
        // in the calibration list, the longest summaries in their boxes). The
        // narrow face keeps Arial's ascent and descent, so lines stay as tall
        // as designed.
        families << QStringLiteral("Liberation Sans Narrow");
    } else if (family == QLatin1String("Arial")) {
        families << QStringLiteral("Liberation Sans");
    } else if (family == QLatin1String("Times New Roman")) {
        families << QStringLiteral("Liberation Serif");
    } else {
        families << family;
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
