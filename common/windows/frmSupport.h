#pragma once

#include <QDialog>

#include "common/windows/CommonContext.h"

class QLabel;
class QPushButton;

namespace common {

// The vendor's support sheet: one picture and OK, the window sized around it.
class frmSupport : public QDialog {
    Q_OBJECT
public:
    explicit frmSupport(CommonContext& context, QWidget* parent = nullptr);

    QLabel* picSupport = nullptr;
    QPushButton* cmdOK = nullptr;

    // False when the file could not be read as a picture; the window then
    // holds only its OK button.
    bool PictureShown() const { return pictureShown_; }

    void done(int result) override;

private:
    CommonContext& context_;
    bool pictureShown_ = false;
};

}  // namespace common
