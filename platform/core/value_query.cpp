/*
 * Answers a query such as "Player:InputControl.moveInput" with JSON text read from a live object.
 * parseInspectQuery only splits the text; inspectValue then goes from object to component to
 * registered field, has the field's codec write the whole value as JSON, and lets walk follow the
 * remaining steps inside that JSON. A stage that fails fills error and yields an empty result, so
 * error has meaning only then.
 */
#include "platform/core/value_query.h"

#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/scene.h"

namespace gs {

std::optional<InspectQuery> parseInspectQuery(const std::string& text, std::string& error) {
    // The last colon splits, so an object path may contain colons itself. A colon at index 0 would
    // leave the path empty and is refused.
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        error = "\"" + text + "\" needs the form PATH:Component.field";
        return std::nullopt;
    }
    InspectQuery s;
    s.text = text;
    s.path = text.substr(0, colon);
    std::string rest = text.substr(colon + 1);
    auto dot = rest.find('.');
    // Both sides of the dot must have text: for "B." the dot is at 1 and the size is 2, so 1 + 1
    // >= 2 refuses it.
    if (dot == std::string::npos || dot == 0 || dot + 1 >= rest.size()) {
        error = "\"" + text + "\" needs a component and a field after the ':' (Component.field)";
        return std::nullopt;
    }
    s.component = rest.substr(0, dot);
    s.field = rest.substr(dot + 1);
    return s;
}

namespace {

// The leading name of a field path ("GPLevels" of "GPLevels[2].enemy") and the steps after it.
std::string leadingName(const std::string& field, std::string& steps) {
    auto end = field.find_first_of(".[");
    steps = end == std::string::npos ? "" : field.substr(end);
    // With no separator, end is npos and substr returns the whole field.
    return field.substr(0, end);
}

// Returns a pointer into value, which must outlive it; empty steps give value itself. For
// "[2].enemy", the index step moves i from 0 to 3, then the name step takes "enemy" and sets i to
// 9, the end.
const Json* walk(const Json& value, const std::string& steps, std::string& error) {
    const Json* at = &value;
    std::size_t i = 0;
    while (i < steps.size()) {
        if (steps[i] == '.') {
            auto end = steps.find_first_of(".[", i + 1);
            std::string name =
                steps.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            if (!at->is_object() || !at->contains(name)) {
                error = "no member \"" + name + "\"";
                return nullptr;
            }
            at = &(*at)[name];
            i = end == std::string::npos ? steps.size() : end;
        } else if (steps[i] == '[') {
            auto close = steps.find(']', i);
            std::string digits = close == std::string::npos ? "" : steps.substr(i + 1, close - i - 1);
            // Eight digits at most keep std::stoul within range, so it cannot throw here.
            bool number = !digits.empty() && digits.size() < 9;
            for (char c : digits) number = number && std::isdigit(static_cast<unsigned char>(c));
            if (!number) {
                error = "bad index \"" + steps.substr(i) + "\"";
                return nullptr;
            }
            std::size_t index = std::stoul(digits);
            if (!at->is_array() || index >= at->size()) {
                error = "no entry [" + digits + "]" +
                        (at->is_array() ? " (the list holds " + std::to_string(at->size()) + ")" : "");
                return nullptr;
            }
            at = &(*at)[index];
            i = close + 1;
        } else {
            // Reached when text follows a ']' directly, as in "[2]enemy".
            error = "bad field path \"" + steps + "\"";
            return nullptr;
        }
    }
    return at;
}

}  // namespace

std::optional<std::string> inspectValue(Engine& engine, const InspectQuery& query, std::string& error) {
    GameObject* object = engine.activeScene().find(query.path);
    if (!object) object = engine.persistentScene().find(query.path);
    if (!object) {
        error = "no object \"" + query.path + "\"";
        return std::nullopt;
    }
    Component* component = nullptr;
    // The first match in component order wins. Components without class info are skipped, which is
    // why classInfo() can be dereferenced further down.
    for (auto& c : object->components()) {
        const ClassInfo* info = c->classInfo();
        if (info && (info->name == query.component || info->isA(query.component))) {
            component = c.get();
            break;
        }
    }
    if (!component) {
        error = "no " + query.component + " on \"" + query.path + "\"";
        return std::nullopt;
    }
    std::string steps;
    std::string name = leadingName(query.field, steps);
    const FieldInfo* field = component->classInfo()->findField(name);
    if (!field) {
        error = "no field \"" + name + "\" of " + component->classInfo()->name;
        return std::nullopt;
    }
    // The JSON is a local value and at points into it, so the text is dumped before returning.
    Json value = field->codec->write(field->address(component));
    const Json* at = walk(value, steps, error);
    if (!at) return std::nullopt;
    return at->dump();
}

}  // namespace gs
