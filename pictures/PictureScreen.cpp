/*
 * Settles which screen the pictures are laid out on by writing a configuration file and naming it
 * in QT_QPA_PLATFORM. QApplication reads that variable when constructed, so the call must come
 * first, and the folder must still exist then.
 */
#include "PictureScreen.h"

#include <QDir>
#include <QFile>

bool ChoosePictureScreen(const QTemporaryDir& folder) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") {
        return true;
    }
    // Without a configuration the offscreen platform's screen is 800 × 800.
    const QString path = QDir(folder.path()).filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray screen =
        R"({"screens": [{"name": "Pictures", "x": 0, "y": 0, "width": 1024, "height": 768,)"
        R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    // write() may only fill QFile's buffer, so a full disk can show up first at flush().
    if (file.write(screen) != screen.size() || !file.flush()) {
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
    return true;
}
