#include "platform/kit/damage_receiver.h"

#include "platform/core/event_list.h"
#include "platform/core/game_object.h"
#include "platform/kit/first_person_player.h"

namespace gs {

namespace {
DamageReceiver* receiverOn(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* r = dynamic_cast<DamageReceiver*>(c.get()); r && c->enabled()) return r;
    return nullptr;
}
}  // namespace

GameObject* playerRootOf(GameObject& object) {
    for (GameObject* o = &object; o; o = o->parent())
        if (receiverOn(*o) || o->get<FirstPersonPlayer>() || o->compareTag("Player")) return o;
    return nullptr;
}

bool damagePlayer(GameObject& target, float amount, bool fromMine, const Vec3* from) {
    for (GameObject* o = &target; o; o = o->parent()) {
        DamageReceiver* r = receiverOn(*o);
        if (!r) r = o->get<FirstPersonPlayer>();
        if (r) {
            if (from)
                r->takeDamageFrom(amount, fromMine, *from);
            else
                r->takeDamage(amount, fromMine);
            return true;
        }
        // A player class of the game's own, reached through its registered operation.
        for (auto& c : o->components())
            if (callOperation(*c, "applyDamage", amount) || callOperation(*c, "ApplyDamage", amount))
                return true;
    }
    return false;
}

}  // namespace gs
