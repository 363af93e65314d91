#include "common/DesignFont.h"

#include <QStringList>

namespace common {

void SetDesignFamily(QFont& font, const QString& family) {
    QStringList families{family};
    if (family == QLatin1String("MS Sans Serif")) {
        families << QStringLiteral("Arial") << QStringLiteral("Liberation Sans");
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
