/*
 * Reaches fields of a component through its class's registered field list instead of its header.
 * Each accessor finds the field by name, checks its codec, and only then touches the memory behind
 * it, so a wrong name or type gives null or false. References to classes unknown here go through
 * the codec's own JSON form.
 */
#include "game/weapons/reflected_fields.h"

#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace gs {

namespace {

// Resolves every path of a reference to the one object handed in.
class SingleTargetContext : public ReadContext {
public:
    SingleTargetContext(GameObject& target) : ReadContext("(weapon link)"), target_(&target) {}
    GameObject* resolveObject(const std::string&) override { return target_; }

private:
    GameObject* target_;
};

// Takes the component's own class info, or else looks up its runtime type in the registry.
const FieldInfo* fieldOf(Component& c, std::string_view name) {
    const ClassInfo* info = c.classInfo();
    if (!info) info = Registry::global().find(std::type_index(typeid(c)));
    return info ? info->findField(name) : nullptr;
}

}  // namespace

float* floatField(Component& c, std::string_view name) {
    const FieldInfo* f = fieldOf(c, name);
    // The codec's address identifies the type, so the cast below happens only for a real float.
    if (!f || f->codec != &codecOf<float>()) return nullptr;
    return static_cast<float*>(f->address(&c));
}

GameObject* objectField(Component& c, std::string_view name) {
    const FieldInfo* f = fieldOf(c, name);
    if (!f || f->codec->typeName() != "reference") return nullptr;
    void* at = f->address(&c);
    if (f->codec == &codecOf<Ref<GameObject>>()) return static_cast<Ref<GameObject>*>(at)->get();
    if (f->codec == &codecOf<Ref<Component>>()) {
        Component* target = static_cast<Ref<Component>*>(at)->get();
        return target ? &target->gameObject() : nullptr;
    }
    // A reference to some other class: found again by the path it writes.
    Json w = f->codec->write(at);
    // The path comes either as a bare string or under "object".
    if (w.is_object() && w.contains("object")) w = w["object"];
    return w.is_string() ? c.engine().find(w.get<std::string>()) : nullptr;
}

bool setReferenceField(Component& c, std::string_view name, Object* target) {
    const FieldInfo* f = fieldOf(c, name);
    if (!f || f->codec->typeName() != "reference") return false;
    GameObject* object = dynamic_cast<GameObject*>(target);
    // The "#" is only a placeholder: SingleTargetContext answers any path with the target's
    // object.
    Json ref = "#";
    if (auto* comp = dynamic_cast<Component*>(target)) {
        object = &comp->gameObject();
        ref = Json::object();
        ref["object"] = "#";
        if (comp->classInfo()) ref["component"] = comp->classInfo()->name;
    }
    if (!object) return false;
    SingleTargetContext ctx(*object);
    try {
        f->codec->read(f->address(&c), ref, ctx);
        ctx.runDeferred();
    } catch (const LoadError&) {
        return false;
    }
    return true;
}

Component* findInParentsByClass(const GameObject& object, std::string_view className) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (Component* c = o->getByClassName(className)) return c;
    return nullptr;
}

}  // namespace gs
