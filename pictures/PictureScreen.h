#pragma once

#include <QTemporaryDir>

// Before the application starts: unless QT_QPA_PLATFORM names a platform or
// an offscreen configuration of its own, the windows are laid out offscreen on
// one 1024 × 768 screen at 96 dpi, described by a file written into folder.
// False when that file cannot be written.
bool ChoosePictureScreen(const QTemporaryDir& folder);
