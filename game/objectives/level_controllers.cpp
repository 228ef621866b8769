/*
 * Keeps the controller lookups in one place: two search through the engine, the third looks only
 * on the given object, and callers check for null.
 */
#include "game/objectives/level_controllers.h"

#include "game/level/game_play.h"
#include "platform/core/engine.h"

namespace gs {

GamePlay* dayController(const Engine& engine) {
    return engine.findObjectOfType<GamePlay>(true);
}

NightLevelController* nightController(const Engine& engine) {
    return engine.findObjectOfType<NightLevelController>(true);
}

NightLevelController* nightControllerOn(const GameObject& object) {
    return object.get<NightLevelController>();
}

}  // namespace gs
