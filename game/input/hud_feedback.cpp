#include "game/input/hud_feedback.h"

#include "platform/kit/first_person_player.h"

namespace gs {

void HudFeedback::reflect(Reflect<HudFeedback>& r) {
    r.field("player", &HudFeedback::player);
    r.field("hitMarker", &HudFeedback::hitMarker);
    r.field("damageFlash", &HudFeedback::damageFlash);
}

// A marker or flash the player prefab names itself stays its own.
void HudFeedback::awake() {
    FirstPersonPlayer* p = player.get();
    if (!p) return;
    if (!p->hitMarker) p->hitMarker = hitMarker;
    if (!p->damageFlash) p->damageFlash = damageFlash;
}

}  // namespace gs
