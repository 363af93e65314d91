#include "common/windows/frmAbout.h"

#include <QLabel>
#include <QPushButton>

#include "common/windows/Branding.h"
#include "common/windows/DesignFont.h"
#include "common/windows/ProgramIcon.h"
#include "common/windows/WindowFrame.h"
#include "common/windows/WindowPlacement.h"

namespace common {

frmAbout::frmAbout(CommonContext& context, const InstallRecord& record, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("frmAbout"));
    // A close request is an OK.
    SetWindowFrame(*this, WindowFrame::FixedDialog, [this] { accept(); });
    setWindowTitle(QStringLiteral(" About"));
    setWindowIcon(ProgramIcon());
    setFixedSize(TwipsRect(*this, 0, 0, 6975, 2880).size());

    Header = WindowHeader::AddTo(*this, context.VersionCaption);

    lblCopyright = new QLabel(this);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright->setTextFormat(Qt::PlainText);
    lblCopyright->setWordWrap(true);
    lblCopyright->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    QPalette palette = lblCopyright->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblCopyright->setPalette(palette);
    // Wraps within the header's width and grows downwards.
    lblCopyright->setGeometry(TwipsRect(*this, 480, 1500, 5580, 240));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(*this, 2880, 2040, 1215, 495));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // The caption given to AddTo stands unless there is a main window with a label of this name.
    const QWidget* main = context.Main.Window.data();
    const QLabel* mainSystem =
        main != nullptr ? main->findChild<QLabel*>(QStringLiteral("lblSystem")) : nullptr;
    if (mainSystem != nullptr) {
        Header.lblSystem->setText(mainSystem->text());
        Header.lblSystem->adjustSize();
    }
    lblCopyright->setText(CopyrightLine);
    // The height depends on the text, so it is worked out after setText; the width stays at 5580
    // twips, 372 pixels at 96 dpi.
    lblCopyright->resize(lblCopyright->width(),
                         lblCopyright->heightForWidth(lblCopyright->width()));
    CopyMainHeader(context, record, *this);
    CenterForm(*this);
    CenterIcon(*this);
}

// The dialog is hidden first and the main window activated after it; accept and reject both come
// through here.
void frmAbout::done(int result) {
    QDialog::done(result);
    ReturnToMain(context_.Main);
}

}  // namespace common
