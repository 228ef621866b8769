/*
 * Enters the behaviours of level objectives and actors in the global registry, each under a string
 * name. One function does it all, so a new behaviour of this group needs its header included above
 * and its own line in the list.
 */
#include "game/objectives/objectives.h"

#include "game/level/cut_scene.h"
#include "game/objectives/add_health.h"
#include "game/objectives/air_drop.h"
#include "game/objectives/air_drop_controller.h"
#include "game/objectives/auto_disable.h"
#include "game/objectives/auto_enable.h"
#include "game/objectives/bomb_handler.h"
#include "game/objectives/bomb_planting.h"
#include "game/objectives/button_auto_enable_disable.h"
#include "game/objectives/check_points.h"
#include "game/objectives/check_pt_events.h"
#include "game/objectives/death_on_collide.h"
#include "game/objectives/edge_climb_trigger_activate.h"
#include "game/objectives/ground_detection.h"
#include "game/objectives/hostages.h"
#include "game/objectives/level_check_points.h"
#include "game/objectives/level_fix.h"
#include "game/objectives/on_pick_bomb.h"
#include "game/objectives/pumpkins.h"
#include "game/objectives/time_added.h"
#include "game/objectives/trains_controller.h"
#include "game/objectives/zombie_died.h"
#include "platform/core/reflect.h"

namespace gs {

// Has to run before anything looks up one of these classes in the registry by name.
void registerObjectiveClasses() {
    // Held by reference, so the entries land in the shared registry and not in a copy.
    auto& r = Registry::global();
    r.add<ZombieDied>("ZombieDied");
    r.add<Hostages>("Hostages");
    // This one comes from the level folder, and its name starts with a small letter. The strings
    // are written out by hand, so renaming a class does not change the name it is registered
    // under.
    r.add<cutScene>("cutScene");
    r.add<BombHandler>("BombHandler");
    r.add<BombPlanting>("BombPlanting");
    r.add<OnPickBomb>("OnPickBomb");
    r.add<AirDropController>("AirDropController");
    r.add<AirDrop>("AirDrop");
    r.add<TimeAdded>("TimeAdded");
    r.add<AddHealth>("AddHealth");
    r.add<CheckPoints>("CheckPoints");
    r.add<CheckPtEvents>("CheckPtEvents");
    r.add<LevelCheckPoints>("LevelCheckPoints");
    r.add<EdgeClimbTriggerActivate>("EdgeClimbTriggerActivate");
    r.add<LevelFix>("LevelFix");
    // Registered although it has no fields or logic, so that its name still resolves to a
    // component.
    r.add<DeathOnCollide>("DeathOnCollide");
    r.add<Pumpkins>("Pumpkins");
    r.add<GroundDetection>("GroundDetection");
    r.add<TrainsController>("TrainsController");
    r.add<AutoEnable>("AutoEnable");
    r.add<AutoDisable>("AutoDisable");
    r.add<ButtonAutoEnableDisable>("ButtonAutoEnableDisable");
}

}  // namespace gs
