#pragma once

#include <QFont>
#include <QString>

namespace common {

// A font as the windows were designed with it. Faces this machine lacks fall
// back to metric-compatible ones ("MS Sans Serif" to the Arial metrics).
QFont DesignFont(const QString& family, double points, bool bold);

// Sets the family while keeping the fallbacks of DesignFont.
void SetDesignFamily(QFont& font, const QString& family);

}  // namespace common
