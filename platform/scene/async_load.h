#pragma once
// A scene load in the background. It reads the file on one frame and builds the scene on the
// next; then progress holds at 0.9 until allowSceneActivation is true, and the scene takes over
// at the end of the following frame (progress 1, done).
#include <memory>
#include <string>

#include "platform/core/reflect.h"
#include "platform/scene/build_list.h"

namespace gs {

class Scene;

class AsyncLoad {
public:
    bool allowSceneActivation = true;

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Done without a scene change: the file was broken (the log says why).
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return entry_.name; }
    int buildIndex() const { return entry_.index; }

private:
    friend class SceneManager;
    enum class Stage { Read, Build, Ready, Finished };
    BuildEntry entry_;
    Stage stage_ = Stage::Read;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    Json doc_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace gs
