#pragma once

#include "common/core/InstallRecord.h"
#include "common/windows/CommonContext.h"

class QWidget;

namespace common {

// The main window's header, from the installation: the vendor's logo when
// "Brandmark.Bmp" is there and is a picture, the vendor's name in the
// vendor's style otherwise.
void LoadMainHeader(CommonContext& context, const InstallRecord& record, QWidget& mainWindow);

// The same choice for another window, copied from the main window.
void CopyMainHeader(const CommonContext& context, const InstallRecord& record, QWidget& window);

// The vendor title's font and the header's colours by the style code.
void ApplyTitleStyle(const InstallRecord& record, QWidget& window);

// A dialog's header, caption and version label as the main window has them,
// then the dialog placed and its icon centred.
void ApplyFormHeader(const CommonContext& context, const InstallRecord& record, QWidget& dialog);

}  // namespace common
