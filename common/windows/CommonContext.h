#pragma once

#include <QPixmap>
#include <QString>
#include <string>

#include "common/core/MessageBoxes.h"
#include "common/windows/MainWindow.h"
#include "common/windows/PointerDisplay.h"
#include "platform/desktop/CursorCounter.h"

namespace common {

// What the shared windows and utilities need of the running program. The
// program owns one and passes it by reference; a test builds a fresh one.
struct CommonContext {
    explicit CommonContext(MessageBoxes boxes) : Boxes(std::move(boxes)) {
        DrivePointerFrom(Cursor);
    }

    MessageBoxes Boxes;
    platform::desktop::CursorCounter Cursor;
    MainWindowSlot Main;

    // Decided once, when the main window builds its header.
    bool LogoPresent = false;
    // The logo as read at that moment; later headers copy the main window's.
    QPixmap Logo;

    // The version label as the program's windows are designed with it.
    QString VersionCaption;
    // The vendor's support picture, set by the main window at start.
    std::string SupportPicturePath;
};

}  // namespace common
