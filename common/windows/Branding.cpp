/*
 * Fills window headers by looking labels up by object name and skipping those a window lacks.
 * LoadMainHeader comes first: it stores in the context whether a logo was loaded, and
 * CopyMainHeader follows that decision for other windows, taking the picture or caption from the
 * main window's labels. Without a logo both end in ApplyTitleStyle, which sets font and colours
 * from the record's style code. ApplyFormHeader adds caption, version text and placement for
 * dialogs.
 */
#include "common/windows/Branding.h"

#include <QLabel>
#include <QWidget>

#include "common/core/FileExists.h"
#include "common/core/TitleStyle.h"
#include "common/windows/DesignFont.h"
#include "common/windows/WindowPlacement.h"

namespace common {

namespace {

// Accepts a null window, so callers can pass the main window without testing it; nested children
// are searched too.
QLabel* Find(const QWidget* window, const char* name) {
    return window == nullptr ? nullptr : window->findChild<QLabel*>(QLatin1String(name));
}

void SetTextColour(QLabel* label, int number) {
    const std::optional<Rgb> rgb = PaletteColour(number);
    if (label == nullptr || !rgb) {
        // Outside the palette: the designed colour stays.
        return;
    }
    // Changing a copy of the label's palette keeps its other colour roles.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(rgb->Red, rgb->Green, rgb->Blue));
    label->setPalette(palette);
}

// The logo takes the title's place; the version label moves up into the corner.
void ShowLogo(QWidget& window, const QPixmap& logo) {
    if (QLabel* title = Find(&window, "lblOemTitle")) {
        title->hide();
    }
    if (QLabel* system = Find(&window, "lblSystem")) {
        // The shift is relative to the current position, so each call on the same window raises
        // the label another 2 pixels.
        system->move(2, system->y() - 2);
    }
    if (QLabel* box = Find(&window, "picLogo")) {
        box->setPixmap(logo);
    }
}

void ShowTitle(const InstallRecord& record, QWidget& window, const QString& caption) {
    if (QLabel* title = Find(&window, "lblOemTitle")) {
        title->setText(caption);
        // Needed here because ApplyTitleStyle returns early on a short code; otherwise it fits the
        // label again in the new font.
        title->adjustSize();
    }
    ApplyTitleStyle(record, window);
}

}  // namespace

void LoadMainHeader(CommonContext& context, const InstallRecord& record, QWidget& mainWindow) {
    const std::string path = VendorFilePath(record.InstallPath, "Brandmark.Bmp");
    context.LogoPresent = false;
    if (FileExists(path)) {
        // A file that is no picture is treated as no logo, so the window
        // still names the vendor.
        context.LogoPresent = context.Logo.load(QString::fromStdString(path));
    }
    if (context.LogoPresent) {
        ShowLogo(mainWindow, context.Logo);
    } else {
        // Clears any picture left from an earlier load, so Logo and LogoPresent agree.
        context.Logo = QPixmap();
        ShowTitle(record, mainWindow, QString::fromStdString(record.VenderName));
    }
}

void CopyMainHeader(const CommonContext& context, const InstallRecord& record, QWidget& window) {
    const QWidget* main = context.Main.Window.data();
    if (!context.LogoPresent) {
        const QLabel* mainTitle = Find(main, "lblOemTitle");
        const QLabel* ownTitle = Find(&window, "lblOemTitle");
        // With no main title to copy, the window's own text is set again and so stays as designed.
        QString caption = mainTitle != nullptr  ? mainTitle->text()
                          : ownTitle != nullptr ? ownTitle->text()
                                                : QString();
        ShowTitle(record, window, caption);
        return;
    }
    const QLabel* mainLogo = Find(main, "picLogo");
    // The context's picture serves when there is no main window or it has no logo label.
    ShowLogo(window, mainLogo != nullptr ? mainLogo->pixmap() : context.Logo);
}

void ApplyTitleStyle(const InstallRecord& record, QWidget& window) {
    const std::optional<TitleStyle> style = ParseTitleStyle(record.VenderStyle);
    if (!style) {
        return;
    }
    QLabel* title = Find(&window, "lblOemTitle");
    if (title != nullptr) {
        // Starting from the label's own font keeps what the code leaves open: the family when none
        // is named, the size when it is 0 or less.
        QFont font = title->font();
        if (style->Family) {
            SetDesignFamily(font, QString::fromStdString(*style->Family));
        }
        font.setBold(style->Bold);
        font.setItalic(style->Italic);
        if (style->Size > 0) {
            font.setPointSize(style->Size);
        }
        title->setFont(font);
        title->adjustSize();
    }
    // A null title is accepted, so a window without one still gets its version label coloured.
    SetTextColour(title, style->TitleColour);
    SetTextColour(Find(&window, "lblSystem"), style->SystemColour);
}

void ApplyFormHeader(const CommonContext& context, const InstallRecord& record, QWidget& dialog) {
    const QWidget* main = context.Main.Window.data();
    const QLabel* mainSystem = Find(main, "lblSystem");
    QLabel* system = Find(&dialog, "lblSystem");
    if (mainSystem != nullptr && system != nullptr) {
        system->setText(mainSystem->text());
        system->adjustSize();
    }
    // Without a main window the dialog keeps its own caption, and CopyMainHeader below falls back
    // in the same way.
    if (main != nullptr) {
        dialog.setWindowTitle(main->windowTitle());
    }
    CopyMainHeader(context, record, dialog);
    CenterForm(dialog);
    CenterIcon(dialog);
}

}  // namespace common
