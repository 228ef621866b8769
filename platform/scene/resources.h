#pragma once
// Named resources: templates under <assets>/resources/NAME.json (the prefab format), loaded once
// and kept dormant in a hidden library scene; callers copy them with engine.instantiate.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/scene/scene_loader.h"

namespace gs {

class Resources {
public:
    Resources(Engine& engine, std::filesystem::path assets);
    ~Resources();

    // The template named `name`, or null with one log line when the name would leave the
    // resources folder, there is no such resource, or its file is broken.
    GameObject* get(const std::string& name);
    // The same through the engine's installed service (null without one).
    static GameObject* load(Engine& engine, const std::string& name);

    // Throwing forms, for the scene checker and for references inside scene files.
    GameObject& resource(const std::string& name);  // resources/NAME.json
    GameObject& prefab(const std::string& file);    // any prefab file under the asset folder
    // Lets a loader resolve "resource:NAME" and "prefab:FILE" references to templates here.
    SceneLoader::TemplateSource templateSource();

    const std::filesystem::path& assets() const { return assets_; }
    void setAssetsFolder(std::filesystem::path assets);  // forgets every loaded template
    Scene& library() { return *library_; }

private:
    GameObject& loadTemplate(const std::string& file);

    Engine* engine_;
    std::filesystem::path assets_;
    std::unique_ptr<Scene> library_;
    std::unordered_map<std::string, Ref<GameObject>> cache_;  // by file
    std::unordered_set<std::string> loading_;
};

}  // namespace gs
