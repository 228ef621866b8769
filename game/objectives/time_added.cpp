/*
 * Looks up the day controller on waking and adds 60 to its time once, for a collider tagged
 * Player.
 */
#include "game/objectives/time_added.h"

#include "game/level/game_play.h"
#include "game/objectives/level_controllers.h"
#include "platform/physics/collider.h"

namespace gs {

void TimeAdded::reflect(Reflect<TimeAdded>& r) {
    r.field("GP", &TimeAdded::GP);
    r.field("vari", &TimeAdded::vari);
}

void TimeAdded::awake() {
    GP = dayController(engine());
}

void TimeAdded::onTriggerEnter(Collider& other) {
    if (vari || !other.gameObject().compareTag("Player")) return;
    if (GamePlay* day = GP.get()) day->totaltime += 60;
    // Set even without a controller, so a second entry pays nothing.
    vari = true;
    destroy(gameObject());
}

}  // namespace gs
