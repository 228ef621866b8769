#pragma once
// How zombies, blasts and mines hurt the player without knowing the player's class: the player
// controller derives from DamageReceiver. A component without it may still take damage through
// a registered "ApplyDamage" operation with a float argument.
#include "platform/core/math.h"

namespace gs {

class GameObject;

struct DamageReceiver {
    virtual ~DamageReceiver() = default;
    // `fromMine` tells the level flow that a land mine dealt the blow (a mine death).
    virtual void takeDamage(float amount, bool fromMine) = 0;
    // A blow from something at `from` (world space), for a receiver that shows where blows come from.
    virtual void takeDamageFrom(float amount, bool fromMine, Vec3 from) { takeDamage(amount, fromMine); }
};

// Hurts the receiver on `target` or its nearest parent that has one; false when there is none.
// `from`: where the blow came from (the biter, the blast's centre), when it is known.
bool damagePlayer(GameObject& target, float amount, bool fromMine, const Vec3* from = nullptr);
// The object, or its nearest parent, carrying a DamageReceiver (or tagged "Player"); null if none.
GameObject* playerRootOf(GameObject& object);

}  // namespace gs
