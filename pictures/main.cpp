// touchscreen-pictures FOLDER   renders every scene to FOLDER/<name>.png
// touchscreen-pictures --list   names the scenes, one a line
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "Scenes.h"
#include "common/ScriptedBoxes.h"

namespace {

std::vector<Scene> AllScenes() {
    std::vector<Scene> scenes = CommonScenes();
    for (Scene& scene : CtlpanelScenes()) {
        scenes.push_back(std::move(scene));
    }
    for (Scene& scene : AutoapplyScenes()) {
        scenes.push_back(std::move(scene));
    }
    return scenes;
}

// Sample vendor files: a logo strip and a support sheet.
bool WriteVendorFiles(const QDir& folder) {
    // Vendors leave the strip below 36 pixels free for the version label.
    QImage logo(300, 36, QImage::Format_RGB32);
    logo.fill(QColor(255, 255, 224));
    {
        QPainter p(&logo);
        p.setPen(QColor(0, 128, 0));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(30);
        font.setBold(true);
        p.setFont(font);
        p.drawText(logo.rect().adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("ULVIN"));
    }
    QImage sheet(360, 200, QImage::Format_RGB32);
    sheet.fill(QColor(255, 255, 255));
    {
        QPainter p(&sheet);
        p.setPen(QColor(0, 0, 0));
        p.drawRect(sheet.rect().adjusted(0, 0, -1, -1));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(16);
        p.setFont(font);
        p.drawText(sheet.rect().adjusted(16, 16, -16, -16), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("Ulvin Systems support\n\nsupport@ulvin.example\n"
                                  "Monday to Friday, 9 to 17"));
    }
    return logo.save(folder.filePath(QStringLiteral("Brandmark.Bmp")), "BMP") &&
           sheet.save(folder.filePath(QStringLiteral("Brandsheet.Bmp")), "BMP");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER | --list\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "--list") == 0) {
        for (const Scene& scene : AllScenes()) {
            std::printf("%s\n", scene.Name.c_str());
        }
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    QTemporaryDir install;
    QTemporaryDir plain;
    QTemporaryDir boxes;
    if (!install.isValid() || !plain.isValid() || !boxes.isValid() ||
        !WriteVendorFiles(QDir(install.path()))) {
        std::fprintf(stderr, "cannot write the sample installation\n");
        return 1;
    }

    int failures = 0;
    for (const Scene& scene : AllScenes()) {
        // A box a scene meets by accident is answered from a file, never waited for.
        SceneRun run(common::MessageBoxes(std::make_unique<common::ScriptedBoxes>(
            QDir(boxes.path()).filePath(QStringLiteral("boxes")).toStdString())));
        run.Install = QDir(install.path());
        run.Plain = QDir(plain.path());
        run.Record.VenderName = "Ulvin Systems";
        run.Record.VenderStyle = "13200912";
        QWidget& window = scene.Build(run);
        window.show();
        QApplication::processEvents();
        const QString file = out.filePath(QString::fromStdString(scene.Name) + ".png");
        if (!window.grab().save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            ++failures;
        }
        for (auto& w : run.Windows) {
            w->hide();
        }
    }
    return failures == 0 ? 0 : 1;
}
