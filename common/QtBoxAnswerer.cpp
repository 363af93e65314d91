#include "common/QtBoxAnswerer.h"

#include <QApplication>
#include <QPushButton>

#include "common/WindowFrame.h"

namespace common {

std::unique_ptr<QMessageBox> BuildMessageBox(const BoxRequest& request) {
    auto messageBox = std::make_unique<QMessageBox>();
    messageBox->setWindowTitle(QString::fromStdString(request.Title));
    QString text = QString::fromStdString(request.Text);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    messageBox->setText(text);

    switch (request.Style & 0x70) {
        case box::Critical:
            messageBox->setIcon(QMessageBox::Critical);
            break;
        case box::Question:
            messageBox->setIcon(QMessageBox::Question);
            break;
        case 48:
            messageBox->setIcon(QMessageBox::Warning);
            break;
        case 64:
            messageBox->setIcon(QMessageBox::Information);
            break;
        default:
            messageBox->setIcon(QMessageBox::NoIcon);
    }
    if ((request.Style & 7) == box::YesNo) {
        QPushButton* yes = messageBox->addButton(QMessageBox::Yes);
        QPushButton* no = messageBox->addButton(QMessageBox::No);
        messageBox->setDefaultButton((request.Style & box::DefaultButton2) != 0 ? no : yes);
    } else {
        messageBox->setDefaultButton(messageBox->addButton(QMessageBox::Ok));
    }
    messageBox->setWindowModality(Qt::ApplicationModal);
    if ((request.Style & box::SystemModal) != 0) {
        // Nothing of the program may cover it until it is answered.
        messageBox->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    if ((request.Style & 7) == box::YesNo) {
        // A question has no close box and is answered by its buttons alone.
        SetWindowFrame(*messageBox, WindowFrame::FixedDialog, nullptr);
    }
    return messageBox;
}

void QtBoxAnswerer::Beep() {
    QApplication::beep();
}

int QtBoxAnswerer::Answer(const BoxRequest& request) {
    auto messageBox = BuildMessageBox(request);
    messageBox->exec();
    QAbstractButton* clicked = messageBox->clickedButton();
    if (clicked == nullptr) {
        return DefaultResult(request.Style);
    }
    switch (messageBox->standardButton(clicked)) {
        case QMessageBox::Yes:
            return box::ResultYes;
        case QMessageBox::No:
            return box::ResultNo;
        default:
            return box::ResultOk;
    }
}

}  // namespace common
