#pragma once

#include <QFont>
#include <QString>

namespace common {

// A font as the windows were designed with it. Where the machine lacks the
// designed face, one with the metrics the windows were laid out for stands
// in for it: "MS Sans Serif" is drawn in Liberation Sans Narrow, "Times New
// Roman" in Liberation Serif, "Arial" in Liberation Sans; the font then
// names the face it is drawn in.
QFont DesignFont(const QString& family, double points, bool bold);

// Sets the family while keeping the stand-ins of DesignFont.
void SetDesignFamily(QFont& font, const QString& family);

}  // namespace common
