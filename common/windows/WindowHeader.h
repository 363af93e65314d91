#pragma once

#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace common {

inline const QString ConsoleVersionCaption = QStringLiteral("Tactilis Console Version ");
inline const QString AutoloadVersionCaption = QStringLiteral("Tactilis Autoload Version ");

// Where a window carries its header: every window at the same place, except
// the main window of autoapply, which sits 60 twips further left.
enum class HeaderPlacement { Standard, AutoapplyMain };

// The branded header of every window: the logo box with the vendor title and
// the version label, and the framed program icon. The controls are children
// of the window under their own names, so the header operations find them
// by name.
struct WindowHeader {
    QLabel* picLogo = nullptr;
    QLabel* lblOemTitle = nullptr;
    QLabel* lblSystem = nullptr;
    QFrame* picIcon = nullptr;
    QLabel* imgIcon = nullptr;

    static WindowHeader AddTo(QWidget& window, const QString& versionCaption,
                              HeaderPlacement placement = HeaderPlacement::Standard);
};

}  // namespace common
