#pragma once
// The scene manager: the build list, scene changes by name or build index at the end of the
// frame, background loads with held-back activation, and reload of the active scene.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/scene/async_load.h"
#include "platform/scene/build_list.h"

namespace gs {

class SceneManager : public Subsystem {
public:
    SceneManager(Engine& engine, std::filesystem::path assets);
    ~SceneManager() override;

    // Re-reads the build list from another asset folder (a broken list is logged and left empty).
    void setAssetsFolder(std::filesystem::path assets);
    const std::filesystem::path& assets() const { return assets_; }
    const BuildList& buildList() const { return buildList_; }

    // Switch scenes at the end of the current frame. An unknown name or index writes one log line,
    // changes nothing and returns false; a broken scene file is logged when the switch comes.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    bool reloadActiveScene();
    // Switch at once (the runner's first scene, tests). False, logged, when unknown or broken.
    bool loadSceneNow(std::string_view name);
    bool loadSceneNow(int buildIndex);
    // Background loads; null (logged) when unknown.
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);

    const std::string& activeSceneName() const { return engine_->activeScene().name(); }
    int activeSceneIndex() const { return engine_->activeScene().buildIndex(); }

    // Reads a build entry's file into a dormant scene; throws LoadError.
    std::unique_ptr<Scene> build(const BuildEntry& entry);

    void endFrame() override;

    // Called with every scene read, before its objects wake: tools and tests adjust authored
    // values here, as a designer editing the file would.
    std::function<void(Scene&)> beforeActivation;

private:
    const BuildEntry* entryOrLog(std::string_view name);
    const BuildEntry* entryOrLog(int buildIndex);
    bool switchNow(const BuildEntry& entry);
    void activate(std::unique_ptr<Scene> scene);
    std::shared_ptr<AsyncLoad> startAsync(const BuildEntry& entry);

    Engine* engine_;
    std::filesystem::path assets_;
    BuildList buildList_;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
};

}  // namespace gs
