#pragma once
// How zombies, blasts and mines hurt the player without knowing the player's class: the player
// controller derives from DamageReceiver. A component without it may still take damage through
// a registered "ApplyDamage" operation with a float argument.
namespace gs {

class GameObject;

struct DamageReceiver {
    virtual ~DamageReceiver() = default;
    // `fromMine` tells the level flow that a land mine dealt the blow (a mine death).
    virtual void takeDamage(float amount, bool fromMine) = 0;
};

// Hurts the receiver on `target` or its nearest parent that has one; false when there is none.
bool damagePlayer(GameObject& target, float amount, bool fromMine);
// The object, or its nearest parent, carrying a DamageReceiver (or tagged "Player"); null if none.
GameObject* playerRootOf(GameObject& object);

}  // namespace gs
