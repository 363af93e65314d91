// touchscreen-pictures FOLDER   renders every scene to FOLDER/<name>.png
// touchscreen-pictures --list   names the scenes, one a line
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "PictureScreen.h"
#include "SceneStage.h"

// Returns 2 for wrong usage, 1 if anything could not be written, and otherwise 0. --list is
// answered before QApplication exists, since listing makes no windows.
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
    // Declared before app, so the folder with the screen's description is removed only after the
    // application has ended.
    const QTemporaryDir screenFolder;
    if (!ChoosePictureScreen(screenFolder)) {
        std::fprintf(stderr, "cannot write the screen configuration\n");
        return 1;
    }
    QApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    const SceneStage stage;
    if (!stage.IsReady()) {
        std::fprintf(stderr, "cannot write the sample installation\n");
        return 1;
    }

    int failures = 0;
    for (const Scene& scene : AllScenes()) {
        // Destroyed at the end of each pass, so a scene's windows are gone before the next is
        // built.
        const std::unique_ptr<SceneRun> run = stage.NewRun();
        QWidget& window = scene.Build(*run);
        window.show();
        // Lets layout and painting finish before the window is grabbed.
        QApplication::processEvents();
        const QString file = out.filePath(QString::fromStdString(scene.Name) + ".png");
        if (!window.grab().save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            // A failed picture is counted and the remaining scenes are still rendered.
            ++failures;
        }
        for (auto& w : run->Windows) {
            w->hide();
        }
    }
    return failures == 0 ? 0 : 1;
}
