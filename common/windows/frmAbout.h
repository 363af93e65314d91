#pragma once

#include <QDialog>

#include "common/core/InstallRecord.h"
#include "common/windows/CommonContext.h"
#include "common/windows/WindowHeader.h"

class QLabel;
class QPushButton;

namespace common {

// Who made the system: the header, the version and a copyright line.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout(CommonContext& context, const InstallRecord& record, QWidget* parent = nullptr);

    WindowHeader Header;
    QLabel* lblCopyright = nullptr;
    QPushButton* cmdOK = nullptr;

    void done(int result) override;

private:
    CommonContext& context_;
};

inline const QString CopyrightLine =
    QStringLiteral("Copyright (C) 2026 Morvane. All rights reserved.");

}  // namespace common
