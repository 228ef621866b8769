/*
 * Turns a scene name or build index into the engine's active scene, by three routes that share one
 * lookup and one hand-over. Immediate changes build and activate within the call, ordinary ones
 * check the entry at once and leave the rest to an end-of-frame callback, and background loads
 * wait in loads_ and advance with each endFrame. On each route the new scene is built completely
 * before activate gives it to the engine, so a LoadError while reading leaves the running scene in
 * place.
 */
#include "platform/scene/scene_manager.h"

#include "platform/core/safe_text.h"

#include "platform/scene/asset_path.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"

namespace gs {

SceneManager::SceneManager(Engine& engine, std::filesystem::path assets) : engine_(&engine) {
    // Must come after engine_ is set, because a failed read of the build list is logged through
    // it.
    setAssetsFolder(std::move(assets));
}

SceneManager::~SceneManager() = default;

void SceneManager::setAssetsFolder(std::filesystem::path assets) {
    assets_ = std::move(assets);
    // Emptied before the read: if readBuildList throws, no entries of the previous folder remain
    // to be looked up under the new one.
    buildList_ = {};
    try {
        buildList_ = readBuildList(assets_);
    } catch (const LoadError& e) {
        engine_->log(e.what());
    }
}

const BuildEntry* SceneManager::entryOrLog(std::string_view name) {
    if (auto* e = buildList_.byName(name)) return e;
    engine_->log("SceneManager: no scene \"" + safeExcerpt(name, 80) + "\" in the build list");
    return nullptr;
}

const BuildEntry* SceneManager::entryOrLog(int buildIndex) {
    if (auto* e = buildList_.byIndex(buildIndex)) return e;
    engine_->log("SceneManager: no scene at build index " + std::to_string(buildIndex));
    return nullptr;
}

std::unique_ptr<Scene> SceneManager::build(const BuildEntry& entry) {
    SceneLoader loader(*engine_, assets_);
    // The loader lives for one build only, so the source has to be set each time, and before the
    // file is read.
    if (auto* r = engine_->service<Resources>()) loader.setTemplateSource(r->templateSource());
    return loader.loadScene(entry.file, entry.name, entry.index);
}

void SceneManager::activate(std::unique_ptr<Scene> scene) {
    std::string name = scene->name();
    int index = scene->buildIndex();
    engine_->log("SceneManager: loading \"" + name + "\" (build index " + std::to_string(index) + ")");
    // The hook must run before the next line, which moves the scene into the engine and leaves our
    // pointer empty.
    if (beforeActivation) beforeActivation(*scene);
    engine_->replaceActiveScene(std::move(scene));
}

bool SceneManager::switchNow(const BuildEntry& entry) {
    std::unique_ptr<Scene> scene;
    try {
        scene = build(entry);
    } catch (const LoadError& e) {
        engine_->log(e.what());
        return false;
    }
    // Outside the try: only errors from reading and building turn into a false result here.
    activate(std::move(scene));
    return true;
}

bool SceneManager::loadScene(std::string_view name) {
    const BuildEntry* e = entryOrLog(name);
    if (!e) return false;
    // The entry is copied into the callback because setAssetsFolder may replace buildList_ before
    // the frame ends. True therefore means "accepted": the result of switchNow is dropped, and a
    // broken file shows up only in the log.
    engine_->atEndOfFrame([this, entry = *e] { switchNow(entry); });
    return true;
}

bool SceneManager::loadScene(int buildIndex) {
    const BuildEntry* e = entryOrLog(buildIndex);
    if (!e) return false;
    engine_->atEndOfFrame([this, entry = *e] { switchNow(entry); });
    return true;
}

bool SceneManager::reloadActiveScene() {
    int index = activeSceneIndex();
    if (!buildList_.byIndex(index)) {
        engine_->log("SceneManager: cannot reload \"" + activeSceneName() +
                     "\", it is not in the build list");
        return false;
    }
    return loadScene(index);
}

bool SceneManager::loadSceneNow(std::string_view name) {
    const BuildEntry* e = entryOrLog(name);
    return e && switchNow(*e);
}

bool SceneManager::loadSceneNow(int buildIndex) {
    const BuildEntry* e = entryOrLog(buildIndex);
    return e && switchNow(*e);
}

std::shared_ptr<AsyncLoad> SceneManager::startAsync(const BuildEntry& entry) {
    auto load = std::make_shared<AsyncLoad>();
    load->entry_ = entry;
    // The list and the caller share ownership, so dropping the handle does not stop the load.
    loads_.push_back(load);
    return load;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    const BuildEntry* e = entryOrLog(name);
    return e ? startAsync(*e) : nullptr;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
    const BuildEntry* e = entryOrLog(buildIndex);
    return e ? startAsync(*e) : nullptr;
}

void SceneManager::endFrame() {
    // One stage per load per frame, so the game keeps drawing its loading screen meanwhile.
    auto loads = loads_;  // activation runs scene callbacks, which may start more loads
    // A load needs at least three passes: the first parses the file (progress 0.5), the second
    // builds the scene (0.9), the third activates it (1.0). With allowSceneActivation off it stays
    // at 0.9 in Ready for as long as the caller likes.
    for (auto& l : loads) {
        try {
            switch (l->stage_) {
                case AsyncLoad::Stage::Read:
                    l->doc_ = readAssetJson(assets_, l->entry_.file);
                    l->stage_ = AsyncLoad::Stage::Build;
                    l->progress_ = 0.5f;
                    break;
                case AsyncLoad::Stage::Build: {
                    SceneLoader loader(*engine_, assets_);
                    if (auto* r = engine_->service<Resources>())
                        loader.setTemplateSource(r->templateSource());
                    l->scene_ = loader.buildScene(l->doc_, l->entry_.file, l->entry_.name, l->entry_.index);
                    l->doc_ = Json();
                    l->stage_ = AsyncLoad::Stage::Ready;
                    l->progress_ = 0.9f;
                    break;
                }
                case AsyncLoad::Stage::Ready:
                    if (!l->allowSceneActivation) break;
                    // The stage moves on first because scene_ is empty after the hand-over and
                    // must not be activated twice. done_ follows activation, so callbacks run by
                    // it still see the load as unfinished.
                    l->stage_ = AsyncLoad::Stage::Finished;
                    activate(std::move(l->scene_));
                    l->progress_ = 1.0f;
                    l->done_ = true;
                    break;
                case AsyncLoad::Stage::Finished:
                    break;
            }
        } catch (const LoadError& e) {
            // The try sits inside the loop, so one broken file ends its own load and the others
            // still get their stage this frame.
            engine_->log(e.what());
            l->stage_ = AsyncLoad::Stage::Finished;
            l->failed_ = true;
            l->done_ = true;
            l->doc_ = Json();
        }
    }
    std::erase_if(
        loads_, [](const std::shared_ptr<AsyncLoad>& l) { return l->stage_ == AsyncLoad::Stage::Finished; });
}

}  // namespace gs
