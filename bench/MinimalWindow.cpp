// The yardstick of the start-up benchmark: the least a Qt Widgets program
// does to show a window of the device dialog's size with a label and a button.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setFixedSize(443, 363);  // 6645 x 5445 twips at 96 dpi
    auto* label = new QLabel(QStringLiteral("Select the controller"), &window);
    label->move(16, 28);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    button->setGeometry(108, 312, 81, 33);
    window.show();
    return QApplication::exec();
}
