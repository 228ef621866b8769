/*
 * Adds the level classes to the given registry directly and leaves the other groups to their own
 * functions. Those take no argument, and the objective group fills the global registry, so the
 * classes end up together only when the caller passes that same global one.
 */
#include "game/register_game.h"

#include "game/ads/ads.h"
#include "game/camera/cameras.h"
#include "game/environment/environment.h"
#include "game/input/input_layer.h"
#include "game/level/animated_dailog.h"
#include "game/level/game_play.h"
#include "game/level/game_play_night_mode.h"
#include "game/level/type_writer_effects.h"
#include "game/menus/asyn_loading_screen.h"
#include "game/menus/menus.h"
#include "game/misc/misc.h"
#include "game/objectives/objectives.h"
#include "game/weapons/weapons.h"
#include "platform/core/reflect.h"

namespace gs {

void registerGameClasses(Registry& registry) {
    registry.add<GamePlay>("GamePlay");
    registry.add<GamePlayNightMode>("GamePlayNightMode");
    registry.add<TypeWriterEffects>("TypeWriterEffects");
    registry.add<AnimatedDailog>("AnimatedDailog");
    registry.add<AsynLoadingScreen>("AsynLoadingScreen");
    registerAdsClasses();
    registerWeaponClasses();
    registerInputLayerClasses();
    registerCameraClasses();
    registerObjectiveClasses();
    registerMenuClasses();
    registerEnvironmentClasses();
    registerMiscClasses();
}

}  // namespace gs
