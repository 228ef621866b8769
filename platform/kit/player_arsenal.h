#pragma once
// The player's weapon manager: the weapon objects by slot, the current one, and switching
// between them (next, previous, by number, the grenade slot). Selecting shows only the new
// weapon, readies it, and reports `switching` for its ready time.
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

struct ArsenalWeapon;
struct PlayerCommands;

class PlayerArsenal : public Behaviour {
public:
    std::vector<Ref<GameObject>> weapons;  // authored: one object per slot, each with a weapon
    int currentWeapon = 0;
    int grenadeWeapon = 10;         // the grenade slot
    Ref<Component> inputComponent;  // the game's PlayerCommands; found on the player by default

    // State shared with the weapons.
    bool switching = false;
    float switchTime = 0;  // game time of the last switch
    bool offhandThrow = false, displayingGrenade = false, pullGrenade = false, grenadeThrown = false;
    float sprintSwitchTime = 0;
    // Shading the weapons copy at set-up.
    Ref<GameObject> sunLightObj;
    Color shadeColor{0.7f, 0.7f, 0.7f, 1};
    Color underwaterFlashColor{0.5f, 0.6f, 0.7f, 1};

    static void reflect(Reflect<PlayerArsenal>& r);

    void awake() override;
    void start() override;
    void update() override;

    // The weapon in a slot (null when the slot is empty or its object has no weapon).
    ArsenalWeapon* weaponAt(int slot) const;
    ArsenalWeapon* current() const { return weaponAt(currentWeapon); }
    // Makes `slot` current when it holds an owned weapon (or always, with `force`).
    bool selectWeapon(int slot, bool force = false);
    void selectSlot(int slot) { selectWeapon(slot); }  // for buttons and scene events
    // The next or previous owned weapon that takes part in cycling; false when there is none.
    bool selectNext();
    bool selectPrevious();
    // After a revive: the chosen gun is owned again and selected anew.
    void reviveWeapons();
    PlayerCommands* commands() const;

    // Chosen-gun number N of the gun-selection list lives in slot N + 2.
    static constexpr int kFirstGunSlot = 2;
    static constexpr int kLastGunSlot = 9;

private:
    bool selectable(int slot) const;
    bool cycle(int step);
    void finishSwitch();

    double switchEnd_ = 0;  // game time the current switch is done
};

}  // namespace gs
