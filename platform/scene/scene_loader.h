#pragma once
// The reader of scene and prefab files. Everything is built dormant into a scene the caller owns;
// the first problem throws a LoadError "file: object/path: field: problem" and the caller drops
// the half-built scene, so nothing of a failed load is ever seen.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace gs {

class SceneLoader {
public:
    SceneLoader(Engine& engine, std::filesystem::path assets);
    ~SceneLoader();

    // Reads a scene file (relative to the asset folder) into a new dormant scene.
    std::unique_ptr<Scene> loadScene(const std::string& file, const std::string& name, int buildIndex);
    // The same from an already parsed document (background loads parse on an earlier frame).
    std::unique_ptr<Scene> buildScene(const Json& doc, const std::string& file, const std::string& name,
                                      int buildIndex);
    // Builds the object of a prefab file dormant under `parent` (null: a root of `scene`), with
    // every reference inside it resolved.
    GameObject& loadPrefab(const std::string& file, Scene& scene, GameObject* parent);

    const std::filesystem::path& assets() const { return assets_; }

    // Where references to templates go: "prefab:prefabs/bullet.json" or "resource:50" name a
    // dormant template kept outside the scene (see Resources). Without a source they dangle.
    using TemplateSource = std::function<GameObject*(const std::string& reference, ReadContext& ctx)>;
    void setTemplateSource(TemplateSource source) { templates_ = std::move(source); }

private:
    class Context;
    void readObjectList(const Json& list, Scene& scene, GameObject* parent, Context& ctx,
                        const std::string& key);
    GameObject& readObject(const Json& o, Scene& scene, GameObject* parent, Context& ctx);
    GameObject& instantiatePrefab(const std::string& file, Scene& scene, GameObject* parent, Context& from);
    void readComponents(const Json& list, GameObject& obj, Context& ctx);
    void applyOverride(const Json& o, GameObject& obj, Context& ctx);
    void includeFile(const std::string& file, Scene& scene, GameObject* parent, Context& from);
    Json open(const std::string& file, Context& from);

    Engine* engine_;
    std::filesystem::path assets_;
    std::vector<std::string> stack_;                 // files being read, for include cycles
    std::vector<std::unique_ptr<Context>> pending_;  // included files, resolved with their scene
    TemplateSource templates_;
};

}  // namespace gs
