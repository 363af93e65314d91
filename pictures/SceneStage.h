#pragma once

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "Scenes.h"

// Every scene of both programs, in the order the pictures are listed.
std::vector<Scene> AllScenes();

// What every scene starts from: an installation with sample vendor files, one
// without, and a file that answers any box a scene meets by accident.
class SceneStage {
public:
    SceneStage();

    // False when the temporary installation could not be written.
    bool IsReady() const { return ready_; }

    // A fresh world for one scene, with the sample installation record.
    std::unique_ptr<SceneRun> NewRun() const;

private:
    QTemporaryDir install_;
    QTemporaryDir plain_;
    QTemporaryDir boxes_;
    bool ready_ = false;
};
