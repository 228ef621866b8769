/*
 * Loads prefab-format files on first request and keeps a dormant copy of each in a library scene,
 * cached by file. get logs a failure and returns null, while resource and prefab throw; both
 * routes end in loadTemplate. The loader used there resolves references through templateSource, so
 * a template that names another re-enters loadTemplate, and loading_ records the files in progress
 * to stop circles and overlong chains.
 */
#include "platform/scene/resources.h"

#include "platform/scene/asset_path.h"

namespace gs {

namespace {
const char* const kResourcePrefix = "resource:";
const char* const kPrefabPrefix = "prefab:";
}  // namespace

Resources::Resources(Engine& engine, std::filesystem::path assets)
    : engine_(&engine),
      assets_(std::move(assets)),
      library_(std::make_unique<Scene>(engine, "ResourceLibrary", -3)) {}

Resources::~Resources() = default;

void Resources::setAssetsFolder(std::filesystem::path assets) {
    assets_ = std::move(assets);
    // The cached templates were built in the old library scene, so both go together. Template
    // pointers obtained earlier must not be kept across this call.
    cache_.clear();
    library_ = std::make_unique<Scene>(*engine_, "ResourceLibrary", -3);
}

GameObject* Resources::load(Engine& engine, const std::string& name) {
    auto* r = engine.service<Resources>();
    if (!r) {
        engine.log("Resources: no resource library installed (asked for \"" + name + "\")");
        return nullptr;
    }
    return r->get(name);
}

GameObject* Resources::get(const std::string& name) {
    std::string why;
    if (!isContainedAssetName(name, why)) {
        engine_->log("Resources: refused name \"" + name + "\" (" + why + ")");
        return nullptr;
    }
    std::error_code ec;
    // With the error_code form, a filesystem error counts as "no such file" instead of throwing.
    if (!std::filesystem::is_regular_file(assets_ / "resources" / (name + ".json"), ec)) {
        engine_->log("Resources: no resource \"" + name + "\"");
        return nullptr;
    }
    try {
        return &resource(name);
    } catch (const LoadError& e) {
        engine_->log(e.what());
        return nullptr;
    }
}

GameObject& Resources::resource(const std::string& name) {
    std::string why;
    if (!isContainedAssetName(name, why))
        throw LoadError("resources/" + name + ": (file): refused name (" + why + ")");
    return loadTemplate("resources/" + name + ".json");
}

GameObject& Resources::prefab(const std::string& file) {
    return loadTemplate(file);
}

GameObject& Resources::loadTemplate(const std::string& file) {
    // An entry is a hit only while its Ref still tests true; otherwise the file is loaded again
    // and the entry overwritten.
    if (auto it = cache_.find(file); it != cache_.end() && it->second) return *it->second;
    // If A names B and B names A, the third call finds A here, still unfinished and with no object
    // to return. Finished templates are served by the cache above, so they can be named
    // repeatedly.
    if (loading_.count(file)) throw LoadError(file + ": (file): a template cannot refer to itself");
    // As with includes: a chain of templates naming the next is bounded, not followed to a stack overflow.
    if (loading_.size() >= 16)
        throw LoadError(file + ": (file): templates refer to one another more than 16 deep");
    loading_.insert(file);
    // Removes the file from loading_ on every way out, a LoadError included; otherwise a later
    // request would be taken for a self-reference.
    struct Done {
        std::unordered_set<std::string>& set;
        std::string key;
        ~Done() { set.erase(key); }
    } done{loading_, file};
    // Each template gets its own loader, because loadPrefab clears the loader's file stack and
    // pending list, which an outer load may still be using.
    SceneLoader loader(*engine_, assets_);
    loader.setTemplateSource(templateSource());
    // Built into a scratch scene first, so a broken file leaves nothing in the library.
    Scene scratch(*engine_, "ResourceScratch", -3);
    GameObject& built = loader.loadPrefab(file, scratch, nullptr);
    GameObject& kept = engine_->cloneDormant(built, *library_, nullptr);
    cache_[file] = &kept;
    return kept;
}

SceneLoader::TemplateSource Resources::templateSource() {
    // The lambda holds `this`, so a loader that keeps it must not use it after these Resources are
    // gone.
    return [this](const std::string& ref, ReadContext& ctx) -> GameObject* {
        std::string why;
        if (ref.rfind(kResourcePrefix, 0) == 0) {
            std::string name = ref.substr(std::string(kResourcePrefix).size());
            if (!isContainedAssetName(name, why))
                ctx.fail("refused resource name \"" + name + "\" (" + why + ")");
            std::error_code ec;
            if (!std::filesystem::is_regular_file(assets_ / "resources" / (name + ".json"), ec))
                return nullptr;
            return &resource(name);
        }
        std::string file = ref.substr(std::string(kPrefabPrefix).size());
        if (!isContainedAssetName(file, why)) ctx.fail("refused prefab file \"" + file + "\" (" + why + ")");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(assets_ / file, ec)) return nullptr;
        return &prefab(file);
    };
}

}  // namespace gs
