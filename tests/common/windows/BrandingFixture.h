#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <fstream>
#include <memory>

#include "common/core/InstallRecord.h"
#include "common/windows/CommonContext.h"
#include "common/windows/WindowHeader.h"
#include "support/QtApplication.h"
#include "support/TempDir.h"

// No test here expects a box; one that appears is a failure, answered so
// nothing waits.
class NoBoxExpected : public common::BoxAnswerer {
public:
    void Beep() override {}
    int Answer(const common::BoxRequest& r) override {
        ADD_FAILURE() << "unexpected box: " << r.Title << ": " << r.Text;
        return common::DefaultResult(r.Style);
    }
};

// Pictures need the application before any member is made.
struct WithApplication {
    WithApplication() { TestApplication(); }
};

// An installation in a temporary folder and a main window carrying the header.
class Branding : public ::testing::Test, private WithApplication {
protected:
    Branding() : context(common::MessageBoxes(std::make_unique<NoBoxExpected>())) {
        record.VenderName = "Ulvin Systems";
        record.VenderStyle = "13200912";
        record.InstallPath = install.Path().string();
        context.VersionCaption = common::ConsoleVersionCaption;
    }

    // The main window as the control panel builds it, before LoadMainHeader.
    QWidget& MakeMain() {
        main = std::make_unique<QWidget>();
        main->setObjectName(QStringLiteral("frmMain"));
        main->setWindowTitle(QStringLiteral("Tactilis Console"));
        common::WindowHeader::AddTo(*main, common::ConsoleVersionCaption + "2.1");
        context.Main.Window = main.get();
        return *main;
    }

    // A real bitmap of the given size, one colour.
    void WriteBitmap(const std::string& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(0, 128, 128));
        ASSERT_TRUE(image.save(QString::fromStdString(install.File(name)), "BMP"));
    }

    void WriteText(const std::string& name) {
        std::ofstream(install.File(name)) << "not a picture";
    }

    static QLabel* Label(const QWidget& window, const char* name) {
        return window.findChild<QLabel*>(QLatin1String(name));
    }

    static QColor TextColour(const QLabel* label) {
        return label->palette().color(QPalette::WindowText);
    }

    TempDir install;
    common::InstallRecord record;
    common::CommonContext context;
    std::unique_ptr<QWidget> main;
};
