/*
 * Finds an object by its path and hands the click or drag to the UI service, reporting whether a
 * component took it. A missing service or object gives false.
 */
#include "platform/ui/ui_script.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_service.h"

namespace gs {

bool click(Engine& engine, std::string_view path) {
    auto* ui = engine.service<UiService>();
    GameObject* target = engine.find(path);
    if (!ui || !target) return false;
    return ui->clickObject(*target) != nullptr;
}

bool drag(Engine& engine, std::string_view path, Vec2 from, Vec2 to, int steps, float frameTime) {
    auto* ui = engine.service<UiService>();
    GameObject* target = engine.find(path);
    if (!ui || !target) return false;
    return ui->dragObject(*target, from, to, steps, frameTime) != nullptr;
}

}  // namespace gs
