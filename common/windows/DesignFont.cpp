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

// The face drawn for a design face that is not installed.
QString Substitute(const QString& family) {
    if (family == QLatin1String("MS Sans Serif")) {
        // The windows were laid out for a bitmap face narrower than Arial;
        // Arial's widths run texts past their controls (" 4 points, mode 1"
        // in the calibration list, the longest summaries in their boxes). The
        // narrow face keeps Arial's ascent and descent, so lines stay as tall
        // as designed.
        return QStringLiteral("Liberation Sans Narrow");
    }
    if (family == QLatin1String("Arial")) {
        return QStringLiteral("Liberation Sans");
    }
    if (family == QLatin1String("Times New Roman")) {
        return QStringLiteral("Liberation Serif");
    }
    return family;
}

}  // namespace

void SetDesignFamily(QFont& font, const QString& family) {
    font.setFamilies(QStringList{Installed(family) ? family : Substitute(family)});
}

QFont DesignFont(const QString& family, double points, bool bold) {
    QFont font;
    SetDesignFamily(font, family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace common
