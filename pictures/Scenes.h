#pragma once

#include <QDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/core/InstallRecord.h"
#include "common/windows/CommonContext.h"

// One scene's world: an installation, a fresh program context, and the
// windows the scene made (all closed when the scene is done).
struct SceneRun {
    explicit SceneRun(common::MessageBoxes boxes) : Context(std::move(boxes)) {}

    QDir Install;  // holds Brandmark.Bmp and Brandsheet.Bmp
    QDir Plain;    // an installation without vendor files
    common::CommonContext Context;
    common::InstallRecord Record;
    // What a scene's windows rely on (a bus, a registry, a program context);
    // it outlives the windows.
    std::vector<std::shared_ptr<void>> Owned;
    std::vector<std::unique_ptr<QWidget>> Windows;

    template <typename W>
    W& Keep(std::unique_ptr<W> window) {
        W& kept = *window;
        Windows.push_back(std::move(window));
        return kept;
    }
};

struct Scene {
    std::string Name;  // the picture's file name, without ".png"
    // Builds the window to picture.
    std::function<QWidget&(SceneRun&)> Build;
};

// The windows of the common library.
std::vector<Scene> CommonScenes();
// The control panel's windows.
std::vector<Scene> CtlpanelScenes();
// The window of autoapply in its two modes.
std::vector<Scene> AutoapplyScenes();
