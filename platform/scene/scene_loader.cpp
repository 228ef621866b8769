/*
 * Builds trees of dormant objects from scene and prefab JSON, following includes and nested
 * prefabs. buildScene and loadPrefab reset the shared stack_ and pending_, then the read methods
 * call one another down the document: a list yields includes and objects, and an object yields
 * overrides, components and children. Each file gets its own Context, which resolves that file's
 * paths and carries the position shown in error messages. References are deferred in the context,
 * so that runDeferred can resolve them once the objects they name exist. Because of the shared
 * state, one loader handles one load at a time.
 */
#include "platform/scene/scene_loader.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/scene/asset_path.h"

namespace gs {

// Resolves the paths of one file: scene files from a scene root, prefab files from the prefab's
// own root ("." is the root itself). "prefab:FILE" and "resource:NAME" name templates.
class SceneLoader::Context : public ReadContext {
public:
    Context(SceneLoader& loader, std::string file, Scene& scene, bool prefab)
        : ReadContext(*loader.engine_, std::move(file)), loader_(&loader), scene_(&scene), prefab_(prefab) {}
    GameObject* root = nullptr;

    GameObject* resolveObject(const std::string& path) override {
        // Template references are tested first, so they work alike in scene and prefab files.
        // Without a template source they resolve to null.
        if (path.rfind("prefab:", 0) == 0 || path.rfind("resource:", 0) == 0) {
            if (!loader_->templates_) return nullptr;
            return loader_->templates_(path, *this);
        }
        // Included files use a scene context too, so their paths start at the scene root even when
        // the include sits under a parent object.
        if (!prefab_) return scene_->find(path);
        if (!root || path.empty()) return nullptr;
        return path == "." ? root : root->find(path);
    }

private:
    SceneLoader* loader_;
    Scene* scene_;
    bool prefab_;
};

namespace {

std::string indexed(const std::string& key, std::size_t i) {
    return key + "[" + std::to_string(i) + "]";
}

// `o` must already be known to be a JSON object, since only then do its entries have keys.
void requireKeys(const Json& o, std::initializer_list<const char*> allowed, ReadContext& ctx) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known =
            std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
        if (!known) {
            ctx.fieldPath = it.key();
            ctx.fail("unknown key \"" + it.key() + "\"");
        }
    }
}

// Name, tag, layer, active flag and local transform; false when `key` is none of them.
bool applyObjectKey(const std::string& key, const Json& v, GameObject& obj, ReadContext& ctx) {
    // This is set even when the function returns false, so a caller must set fieldPath again
    // before reporting an error of its own.
    ctx.fieldPath = key;
    if (key == "name") {
        std::string s;
        codecOf<std::string>().read(&s, v, ctx);
        if (s.empty()) ctx.fail("an object name cannot be empty");
        obj.setName(std::move(s));
    } else if (key == "tag") {
        std::string s;
        codecOf<std::string>().read(&s, v, ctx);
        obj.setTag(std::move(s));
    } else if (key == "layer") {
        // Compared as the widest integer, so 4294967296 is not taken for layer 0.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 31 ||
            (v.is_number_unsigned() && v.get<unsigned long long>() > 31))
            ctx.fail("a layer is an int from 0 to 31");
        obj.setLayer(static_cast<int>(v.get<long long>()));
    } else if (key == "active") {
        bool b = true;
        codecOf<bool>().read(&b, v, ctx);
        obj.setActive(b);
    } else if (key == "position") {
        Vec3 p;
        codecOf<Vec3>().read(&p, v, ctx);
        obj.transform().setLocalPosition(p);
    } else if (key == "rotation") {
        Quat q;
        codecOf<Quat>().read(&q, v, ctx);
        obj.transform().setLocalRotation(q);
    } else if (key == "scale") {
        Vec3 s;
        codecOf<Vec3>().read(&s, v, ctx);
        obj.transform().setLocalScale(s);
    } else {
        return false;
    }
    return true;
}

}  // namespace

SceneLoader::SceneLoader(Engine& engine, std::filesystem::path assets)
    : engine_(&engine), assets_(std::move(assets)) {}

SceneLoader::~SceneLoader() = default;

std::unique_ptr<Scene> SceneLoader::loadScene(const std::string& file, const std::string& name,
                                              int buildIndex) {
    return buildScene(readAssetJson(assets_, file), file, name, buildIndex);
}

std::unique_ptr<Scene> SceneLoader::buildScene(const Json& doc, const std::string& file,
                                               const std::string& name, int buildIndex) {
    // The scene file itself goes on the stack, so an include that leads back to it is caught as a
    // cycle.
    stack_ = {file};
    pending_.clear();
    auto scene = std::make_unique<Scene>(*engine_, name, buildIndex);
    Context ctx(*this, file, *scene, false);
    if (!doc.is_object() || !doc.contains("objects")) ctx.fail("a scene file is {\"objects\": [...]}");
    requireKeys(doc, {"objects"}, ctx);
    readObjectList(doc["objects"], *scene, nullptr, ctx, "objects");
    // The scene's references wait until every object is built, so one may name an object that
    // comes later or in an included file. Contexts of included files follow, with nested includes
    // ahead of the file that includes them.
    ctx.runDeferred();
    for (auto& p : pending_) p->runDeferred();
    pending_.clear();
    return scene;
}

GameObject& SceneLoader::loadPrefab(const std::string& file, Scene& scene, GameObject* parent) {
    // The stack starts empty here because instantiatePrefab pushes the file itself; pushing it now
    // would make open report a cycle at once.
    stack_.clear();
    pending_.clear();
    // This context only gives a place to errors raised while the file is opened. The contents are
    // read with the prefab's own context.
    Context outer(*this, file, scene, false);
    outer.fieldPath = "prefab";
    return instantiatePrefab(file, scene, parent, outer);
}

Json SceneLoader::open(const std::string& file, Context& from) {
    std::string why;
    if (!isContainedAssetName(file, why)) from.fail("refused file name \"" + file + "\" (" + why + ")");
    // The stack holds only files still being read, so two entries side by side may name the same
    // file. If a.json includes b.json and that includes a.json, the message shows a.json -> b.json
    // -> a.json.
    if (std::find(stack_.begin(), stack_.end(), file) != stack_.end()) {
        std::string chain;
        for (auto& f : stack_) chain += f + " -> ";
        from.fail("include cycle: " + chain + file);
    }
    // Files within files nest no deeper than this: the shipped scenes go three deep.
    constexpr std::size_t kMaxChain = 16;
    // The test comes before the new file is pushed, so with 16 files open a seventeenth is
    // refused. The top scene file counts as one of them.
    if (stack_.size() >= kMaxChain)
        from.fail("includes and prefabs nest more than " + std::to_string(kMaxChain) + " files deep");
    std::error_code ec;
    // Tested here so that a missing file is reported at the entry that names it.
    if (!std::filesystem::exists(assets_ / file, ec)) from.fail("no file \"" + file + "\"");
    return readAssetJson(assets_, file);
}

void SceneLoader::readObjectList(const Json& list, Scene& scene, GameObject* parent, Context& ctx,
                                 const std::string& key) {
    ctx.objectPath = parent ? parent->path() : std::string();
    ctx.fieldPath = key;
    if (!list.is_array()) detail::typeMismatch(ctx, "an array of objects", list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        // Reading the previous entry moved both paths to its own objects, so they are set again
        // for each entry.
        ctx.objectPath = parent ? parent->path() : std::string();
        ctx.fieldPath = indexed(key, i);
        if (e.is_object() && e.contains("include")) {
            // An include may bring in several objects or none, so a name or position beside it
            // would have no single object to apply to.
            if (e.size() != 1) ctx.fail("an include entry holds only \"include\"");
            if (!e["include"].is_string()) detail::typeMismatch(ctx, "a file name", e["include"]);
            // The included objects go under the same parent as this list and are read in the place
            // of the include entry.
            includeFile(e["include"].get<std::string>(), scene, parent, ctx);
        } else {
            readObject(e, scene, parent, ctx);
        }
    }
}

GameObject& SceneLoader::readObject(const Json& o, Scene& scene, GameObject* parent, Context& ctx) {
    if (!o.is_object()) detail::typeMismatch(ctx, "an object {\"name\": ...}", o);
    // Name the object in messages about its own keys, before it exists.
    if (o.contains("name") && o["name"].is_string())
        ctx.objectPath = (parent ? parent->path() + "/" : std::string()) + o["name"].get<std::string>();
    const bool isInstance = o.contains("prefab");
    // "overrides" is accepted only beside "prefab"; on a plain object it fails as an unknown key.
    if (isInstance)
        requireKeys(o,
                    {"prefab", "overrides", "name", "tag", "layer", "active", "position", "rotation", "scale",
                     "components", "children"},
                    ctx);
    else
        requireKeys(
            o, {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"},
            ctx);

    GameObject* obj = nullptr;
    if (isInstance) {
        ctx.fieldPath = "prefab";
        if (!o["prefab"].is_string()) detail::typeMismatch(ctx, "a prefab file name", o["prefab"]);
        obj = &instantiatePrefab(o["prefab"].get<std::string>(), scene, parent, ctx);
    } else {
        ctx.fieldPath = "name";
        if (!o.contains("name")) ctx.fail("an object needs a \"name\"");
        if (!o["name"].is_string() || o["name"].get<std::string>().empty())
            ctx.fail("an object name is a non-empty string");
        obj = &scene.createDormant(o["name"].get<std::string>(), parent);
    }
    // The name is applied ahead of the other keys so that path() below gives the instance's own
    // name, not the one from the prefab file. The loop then sets the same name once more.
    if (o.contains("name")) applyObjectKey("name", o["name"], *obj, ctx);
    ctx.objectPath = obj->path();
    // The result can be ignored: requireKeys has refused stray keys, and the keys that return
    // false, such as "components", are handled elsewhere in this method.
    for (auto it = o.begin(); it != o.end(); ++it) applyObjectKey(it.key(), it.value(), *obj, ctx);

    // Overrides run before this entry's own components and children are added, so they reach only
    // what the prefab brought with it. Moving them down would let them match the additions too.
    if (isInstance && o.contains("overrides")) {
        const Json& ov = o["overrides"];
        ctx.objectPath = obj->path();
        ctx.fieldPath = "overrides";
        if (!ov.is_object()) detail::typeMismatch(ctx, "overrides {\"path\": {...}}", ov);
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            GameObject* target = it.key() == "." ? obj : obj->find(it.key());
            ctx.objectPath = obj->path();
            ctx.fieldPath = "overrides." + it.key();
            // The prefab's root is written "."; an empty key is refused whatever find returned for
            // it.
            if (!target || it.key().empty()) ctx.fail("the prefab has no object \"" + it.key() + "\"");
            applyOverride(it.value(), *target, ctx);
        }
    }
    if (o.contains("components")) readComponents(o["components"], *obj, ctx);
    if (o.contains("children")) readObjectList(o["children"], scene, obj, ctx, "children");
    return *obj;
}

void SceneLoader::readComponents(const Json& list, GameObject& obj, Context& ctx) {
    ctx.objectPath = obj.path();
    ctx.fieldPath = "components";
    if (!list.is_array()) detail::typeMismatch(ctx, "an array of components", list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        ctx.objectPath = obj.path();
        ctx.fieldPath = indexed("components", i);
        if (!c.is_object() || !c.contains("class") || !c["class"].is_string())
            ctx.fail("a component is {\"class\": name, \"enabled\"?, \"fields\"?}");
        std::string cls = c["class"].get<std::string>();
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "class" && it.key() != "enabled" && it.key() != "fields")
                ctx.fail("unknown key \"" + it.key() + "\" in a component");
        const ClassInfo* info = Registry::global().find(cls);
        if (!info) ctx.fail("unknown class \"" + cls + "\"");
        if (!info->create) ctx.fail("class \"" + cls + "\" cannot be created");
        // Values are read into the component after it is attached. When "enabled" or a field is
        // absent, the component keeps what it was created with.
        Component& comp = obj.attach(info->create());
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) detail::typeMismatch(ctx, "a bool for \"enabled\"", c["enabled"]);
            comp.setEnabled(c["enabled"].get<bool>());
        }
        if (c.contains("fields")) {
            ctx.fieldPath = cls;
            // readFields gets an untyped pointer, so `info` must describe exactly this component;
            // here the same `info` created it.
            readFields(*info, static_cast<void*>(&comp), c["fields"], ctx);
        }
    }
}

void SceneLoader::applyOverride(const Json& o, GameObject& obj, Context& ctx) {
    // Remembered because the keys below overwrite fieldPath; it is put back at the end for the
    // caller.
    std::string base = ctx.fieldPath;
    if (!o.is_object()) detail::typeMismatch(ctx, "an override {\"active\"?, \"components\"?, ...}", o);
    ctx.objectPath = obj.path();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == "name") {
            ctx.fieldPath = "name";
            ctx.fail("a prefab's inner objects keep their names (references depend on them)");
        }
        // Only keys present in the override are applied; everything else keeps the value from the
        // prefab.
        if (applyObjectKey(it.key(), it.value(), obj, ctx)) continue;
        ctx.fieldPath = it.key();
        if (it.key() != "components") ctx.fail("unknown key \"" + it.key() + "\" in an override");
        const Json& comps = it.value();
        // Unlike the array in an object entry, "components" is keyed by class name here, because
        // an override changes existing components and cannot add one.
        if (!comps.is_object()) detail::typeMismatch(ctx, "{\"Class\": {fields}}", comps);
        for (auto c = comps.begin(); c != comps.end(); ++c) {
            ctx.fieldPath = c.key();
            Component* target = obj.getByClassName(c.key());
            if (!target) ctx.fail("no component " + c.key() + " to override");
            // The class info comes from the component found, so fields and object belong together.
            readFields(*target->classInfo(), static_cast<void*>(target), c.value(), ctx);
        }
    }
    ctx.fieldPath = base;
}

GameObject& SceneLoader::instantiatePrefab(const std::string& file, Scene& scene, GameObject* parent,
                                           Context& from) {
    // Opened before the push, because open searches the stack for this very name.
    Json doc = open(file, from);
    stack_.push_back(file);
    Context ctx(*this, file, scene, true);
    if (!doc.is_object() || !doc.contains("object")) ctx.fail("a prefab file is {\"object\": {...}}");
    requireKeys(doc, {"object"}, ctx);
    ctx.objectPath.clear();
    ctx.fieldPath = "object";
    GameObject& root = readObject(doc["object"], scene, parent, ctx);
    // Must be set before runDeferred: without a root, resolveObject returns null for every path
    // inside the prefab.
    ctx.root = &root;
    // References inside a prefab point inside it: resolve them now, before the instance's
    // overrides (resolved later with the including file) replace some of them.
    ctx.runDeferred();
    // An error thrown above skips this pop. The next buildScene or loadPrefab resets the stack, so
    // leftover names do not count against it.
    stack_.pop_back();
    return root;
}

void SceneLoader::includeFile(const std::string& file, Scene& scene, GameObject* parent, Context& from) {
    Json doc = open(file, from);
    stack_.push_back(file);
    // Held on the heap because it must outlive this call: buildScene runs its references after the
    // whole scene has been read.
    auto ctx = std::make_unique<Context>(*this, file, scene, false);
    if (!doc.is_object() || !doc.contains("objects")) ctx->fail("an included file is {\"objects\": [...]}");
    requireKeys(doc, {"objects"}, *ctx);
    readObjectList(doc["objects"], scene, parent, *ctx, "objects");
    pending_.push_back(std::move(ctx));
    stack_.pop_back();
}

}  // namespace gs
