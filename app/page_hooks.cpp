#include "app/page_hooks.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace {
gs::Engine* pageEngine = nullptr;
std::string reply;  // what the last call returned, kept until the next
}  // namespace

extern "C" {
// {"found", "shown", "text", "rect": [x0, y0, x1, y1] in drawable pixels from the bottom left,
// "position": [x, y, z], "children": [names], "components": {class: fields}} of the object at
// `path`.
EMSCRIPTEN_KEEPALIVE const char* gs_inspect(const char* path) {
    nlohmann::json out = {{"found", false}};
    if (gs::GameObject* o = pageEngine ? pageEngine->find(path) : nullptr) {
        out["found"] = true;
        out["shown"] = o->activeInHierarchy();
        if (auto* t = o->get<gs::Text>()) out["text"] = t->text();
        if (auto* r = o->get<gs::UiRect>()) {
            gs::ScreenRect s = r->screenRect();
            out["rect"] = {s.min.x, s.min.y, s.max.x, s.max.y};
        }
        gs::Vec3 p = o->transform().position();
        out["position"] = {p.x, p.y, p.z};
        out["children"] = nlohmann::json::array();
        for (gs::GameObject* c : o->children()) out["children"].push_back(c->name());
        // Each component's authored and running fields, as a scene file would hold them.
        out["components"] = nlohmann::json::object();
        for (auto& c : o->components())
            if (const gs::ClassInfo* info = c->classInfo()) out["components"][info->name] = gs::writeFields(*info, c.get());
    }
    reply = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return reply.c_str();
}

// The settings store as `grimshot --dump-store` prints it.
EMSCRIPTEN_KEEPALIVE const char* gs_store_dump() {
    auto* store = pageEngine ? pageEngine->service<gs::SettingsStore>() : nullptr;
    reply = store ? gs::formatStoreDump(*store) : std::string();
    return reply.c_str();
}
}

namespace gs {
void exposeToPage(Engine& engine) {
    pageEngine = &engine;
}
}  // namespace gs
