/*
 * Installs the scene services on an engine and test-loads a whole asset folder. checkAssets uses a
 * Resources and a SceneLoader of its own, not the installed ones, and goes through the build
 * list's scenes, the prefabs and then the resources. It catches LoadError separately for each
 * file, so one broken file does not hide problems in the next.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/scene/asset_path.h"
#include "platform/scene/demo_spinner.h"
#include "platform/scene/scene_loader.h"

namespace gs {

void registerSceneClasses() {
    Registry::global().add<DemoSpinner>("DemoSpinner");
}

void installScene(Engine& engine, const std::filesystem::path& assets, bool headless) {
    (void)headless;
    // Classes are registered first, because the loader looks up every component's class in the
    // registry.
    registerSceneClasses();
    // The two services are looked up separately, so an engine that has just one of them still gets
    // the other.
    if (auto* r = engine.service<Resources>())
        r->setAssetsFolder(assets);
    else
        engine.install(std::make_unique<Resources>(engine, assets));
    if (auto* m = engine.service<SceneManager>())
        m->setAssetsFolder(assets);
    else
        engine.install(std::make_unique<SceneManager>(engine, assets));
}

void installScene(Engine& engine, bool headless) {
    installScene(engine, defaultAssetsFolder(), headless);
}

namespace {
// The .json files under <assets>/<sub>, as names relative to the asset folder, sorted.
std::vector<std::string> jsonFiles(const std::filesystem::path& assets, const std::string& sub) {
    std::vector<std::string> out;
    std::error_code ec;
    // A missing folder gives an empty list and is not reported as a problem.
    if (!std::filesystem::is_directory(assets / sub, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(assets / sub, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json")
            out.push_back(std::filesystem::relative(it->path(), assets).generic_string());
    }
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

namespace {

// What the loaded objects name outside their files (meshes, models), one line per problem.
void checkNamedAssets(const Scene& scene, const std::string& file, std::vector<std::string>& problems) {
    scene.forEach([&](GameObject* o) {
        for (auto& c : o->components())
            if (std::string p = c->assetProblem(); !p.empty())
                problems.push_back(file + ": " + o->path() + ": " + p);
    });
}

}  // namespace

std::vector<std::string> checkAssets(Engine& engine, const std::filesystem::path& assets) {
    std::vector<std::string> problems;
    Resources library(engine, assets);
    SceneLoader loader(engine, assets);
    // The template source refers to `library`, which is declared before the loader and so is
    // destroyed after it.
    loader.setTemplateSource(library.templateSource());

    BuildList list;
    try {
        list = readBuildList(assets);
    } catch (const LoadError& e) {
        // A broken build list leaves `list` empty: the scene loop does nothing, and prefabs and
        // resources are still checked.
        problems.push_back(e.what());
    }
    for (auto& entry : list.scenes) {
        try {
            auto scene = loader.loadScene(entry.file, entry.name, entry.index);
            checkNamedAssets(*scene, entry.file, problems);
        } catch (const LoadError& e) {
            problems.push_back(e.what());
        }
    }
    for (auto& file : jsonFiles(assets, "prefabs")) {
        try {
            // A new scene for each file keeps one prefab's objects out of the next one's asset
            // check.
            Scene scratch(engine, "PrefabCheck", -3);
            loader.loadPrefab(file, scratch, nullptr);
            checkNamedAssets(scratch, file, problems);
        } catch (const LoadError& e) {
            problems.push_back(e.what());
        }
    }
    for (auto& file : jsonFiles(assets, "resources")) {
        // Cuts "resources/ui/coin.json" down to "ui/coin", since resource() adds the folder and
        // the suffix itself.
        std::string name = file.substr(std::string("resources/").size());
        name.resize(name.size() - std::string(".json").size());
        try {
            library.resource(name);
        } catch (const LoadError& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

}  // namespace gs
