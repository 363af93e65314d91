// The yardstick of the start-up benchmark: the least a Qt Widgets program
// does to show a window of the device dialog's size with a label and a button,
// drawing its texts in the faces our windows are drawn in. Those are the
// stand-ins common::DesignFont picks where the designed faces are missing, as
// on the Debian machines the benchmark runs on; without them the minimal
// program would load one face fewer than ours and the floor would be too low.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

QLabel* Text(QWidget& window, const char* text, const char* family, double points, bool bold,
             bool italic, int x, int y) {
    auto* label = new QLabel(QString::fromLatin1(text), &window);
    QFont font;
    font.setFamilies({QString::fromLatin1(family)});
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    label->setFont(font);
    label->move(x, y);
    return label;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setFixedSize(443, 363);  // 6645 x 5445 twips at 96 dpi
    // The title as the installation record styles it (Times New Roman, bold
    // italic, 20 points), then MS Sans Serif bold and plain at the sizes the
    // windows use.
    Text(window, "Minimal", "Liberation Serif", 20, true, true, 32, 24);
    Text(window, "Version 1.0", "Liberation Sans Narrow", 8.25, true, false, 32, 64);
    Text(window, "Select the controller", "Liberation Sans Narrow", 8.25, false, false, 32, 100);
    Text(window, "Controller 1", "Liberation Sans Narrow", 9.75, false, false, 64, 156);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    button->setGeometry(108, 312, 81, 33);
    window.show();
    return QApplication::exec();
}
