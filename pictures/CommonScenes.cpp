/*
 * Builds the scenes of the shared windows: the header on a main window and on a dialog, the about
 * and support windows, and message boxes. MainWindow picks the installation folder, stores it in
 * the run's record, loads the header and registers itself in the run's context. Dialogs, about and
 * support windows are made after it, because they are given that same context or record. Message
 * boxes need neither and are built from their request alone.
 */
#include <QDialog>
#include <QLabel>

#include "Scenes.h"
#include "autoapply/frmMain.h"
#include "common/core/FileExists.h"
#include "common/windows/Branding.h"
#include "common/windows/QtBoxAnswerer.h"
#include "common/windows/WindowHeader.h"
#include "common/windows/WindowPlacement.h"
#include "common/windows/frmAbout.h"
#include "common/windows/frmSupport.h"
#include "ctlpanel/context/ControlPanel.h"

namespace {

// A window of the main window's size that carries the header, standing in
// for the programs' main windows until they exist.
QWidget& MainWindow(SceneRun& run, bool logo, common::HeaderPlacement placement,
                    const QString& caption, const char* version) {
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("frmMain"));
    window->setWindowTitle(QStringLiteral("Tactilis Console"));
    // A twip is 1/1440 inch, so at 96 dpi 15 of them make a pixel and 6645 by 1800 comes to 443 by
    // 120.
    window->setFixedSize(common::TwipsRect(*window, 0, 0, 6645, 1800).size());
    common::WindowHeader::AddTo(*window, caption + QLatin1String(version), placement);
    // The folder decides whether vendor files can be found, so it must be in the record before
    // LoadMainHeader receives it.
    run.Record.InstallPath = (logo ? run.Install : run.Plain).path().toStdString();
    common::LoadMainHeader(run.Context, run.Record, *window);
    // A bare pointer: it stays valid because Keep, on the next line, gives the window to the run.
    run.Context.Main.Window = window.get();
    return run.Keep(std::move(window));
}

// The usual main window; logo selects the installation that has vendor files.
QWidget& Main(SceneRun& run, bool logo) {
    return MainWindow(run, logo, common::HeaderPlacement::Standard, common::ConsoleVersionCaption,
                      ctlpanel::ProgramVersion.c_str());
}

// A dialog of the control panel as its header is applied on load.
QWidget& Dialog(SceneRun& run, bool logo) {
    // Called for what it leaves in the context and the record. Its window stays in run.Windows but
    // isn't the one returned, so it isn't in the picture.
    Main(run, logo);
    auto dialog = std::make_unique<QDialog>();
    dialog->setWindowTitle(QStringLiteral("designed caption"));
    dialog->setFixedSize(common::TwipsRect(*dialog, 0, 0, 6645, 2400).size());
    common::WindowHeader::AddTo(*dialog, common::ConsoleVersionCaption);
    common::ApplyFormHeader(run.Context, run.Record, *dialog);
    return run.Keep(std::move(dialog));
}

// Builds the box without running it, so the scene doesn't wait for an answer.
QWidget& Box(SceneRun& run, const common::BoxRequest& request) {
    return run.Keep(common::BuildMessageBox(request));
}

}  // namespace

std::vector<Scene> CommonScenes() {
    return {
        {"header-title", [](SceneRun& r) -> QWidget& { return Main(r, false); }},
        {"header-title-designed",
         [](SceneRun& r) -> QWidget& {
             // Must precede Main, which passes the record on to the header. The change ends with
             // this scene, since NewRun makes a new record each time.
             r.Record.VenderStyle = "short";
             return Main(r, false);
         }},
        {"header-title-arial",
         [](SceneRun& r) -> QWidget& {
             r.Record.VenderStyle = "22160104";
             return Main(r, false);
         }},
        {"header-logo", [](SceneRun& r) -> QWidget& { return Main(r, true); }},
        {"header-autoapply",
         [](SceneRun& r) -> QWidget& {
             return MainWindow(r, false, common::HeaderPlacement::AutoapplyMain,
                               common::AutoloadVersionCaption, autoapply::ProgramVersion);
         }},
        {"dialog-header-title", [](SceneRun& r) -> QWidget& { return Dialog(r, false); }},
        {"dialog-header-logo", [](SceneRun& r) -> QWidget& { return Dialog(r, true); }},
        {"about-title",
         [](SceneRun& r) -> QWidget& {
             Main(r, false);
             return r.Keep(std::make_unique<common::frmAbout>(r.Context, r.Record));
         }},
        {"about-logo",
         [](SceneRun& r) -> QWidget& {
             Main(r, true);
             return r.Keep(std::make_unique<common::frmAbout>(r.Context, r.Record));
         }},
        {"support",
         [](SceneRun& r) -> QWidget& {
             Main(r, false);
             // Set after Main, which also works on the context, so that this path is the one
             // frmSupport starts from. The file is there because SceneStage writes it into
             // Install.
             r.Context.SupportPicturePath =
                 common::VendorFilePath(r.Install.path().toStdString(), "Brandsheet.Bmp");
             return r.Keep(std::make_unique<common::frmSupport>(r.Context));
         }},
        {"support-unreadable",
         [](SceneRun& r) -> QWidget& {
             Main(r, false);
             // Plain gets no vendor files, so the path names a file that doesn't exist.
             r.Context.SupportPicturePath =
                 r.Plain.filePath(QStringLiteral("Brandsheet.Bmp")).toStdString();
             return r.Keep(std::make_unique<common::frmSupport>(r.Context));
         }},
        {"box-error",
         [](SceneRun& r) -> QWidget& {
             return Box(r, {"Tactilis Console", "Fail to load data from Register File!", 4112});
         }},
        {"box-question",
         [](SceneRun& r) -> QWidget& {
             return Box(r, {"Tactilis Console", "Keep these values?", 4132});
         }},
        {"box-question-no-default",
         [](SceneRun& r) -> QWidget& {
             // Only the number differs from the scene before, by 256: 4388 against 4132.
             return Box(r, {"Tactilis Console", "Keep these values?", 4388});
         }},
    };
}
