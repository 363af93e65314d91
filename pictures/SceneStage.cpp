/*
 * Gathers the scenes of all three groups and prepares what they run on. SceneStage writes the
 * sample vendor files once, into temporary folders that last as long as it does. NewRun then gives
 * a scene its own SceneRun pointing at those folders, so a run must not outlive its stage.
 */
#include "SceneStage.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include "common/core/ScriptedBoxes.h"

namespace {

// Sample vendor files: a logo strip and a support sheet.
bool WriteVendorFiles(const QDir& folder) {
    // Vendors leave the strip below 36 pixels free for the version label.
    QImage logo(300, 36, QImage::Format_RGB32);
    // The inner block ends the painter before the image is saved at the end.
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
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so it is
        // shrunk by 1 to keep the right and bottom edges on the sheet.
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

// Builds the list anew on each call; the order here is the order of --list and of rendering.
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

SceneStage::SceneStage() {
    // The checks stop at the first failure, so nothing is written unless all three folders exist.
    ready_ = install_.isValid() && plain_.isValid() && boxes_.isValid() &&
             WriteVendorFiles(QDir(install_.path()));
}

// Context and record are new for each run, so a scene may change them freely, while the folders
// are shared.
std::unique_ptr<SceneRun> SceneStage::NewRun() const {
    auto run =
        std::make_unique<SceneRun>(common::MessageBoxes(std::make_unique<common::ScriptedBoxes>(
            QDir(boxes_.path()).filePath(QStringLiteral("boxes")).toStdString())));
    run->Install = QDir(install_.path());
    run->Plain = QDir(plain_.path());
    run->Record.VenderName = "Ulvin Systems";
    run->Record.VenderStyle = "13200912";
    return run;
}
