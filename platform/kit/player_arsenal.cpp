/*
 * Keeps one weapon slot current and moves between slots. Buttons, the wheel, number keys, the
 * level start and a revive all go through selectWeapon, which hides the other objects, shows and
 * sets up the new weapon and starts a timed switch. finishSwitch runs first in update and ends the
 * switch once its time is up. Gun numbers exchanged with the level hooks are slots shifted by
 * kFirstGunSlot.
 */
#include "platform/kit/player_arsenal.h"

#include <string>

#include "platform/kit/interface_ref.h"
#include "platform/kit/kit_hooks.h"

namespace gs {

void PlayerArsenal::reflect(Reflect<PlayerArsenal>& r) {
    r.field("weapons", &PlayerArsenal::weapons);
    r.field("currentWeapon", &PlayerArsenal::currentWeapon);
    r.field("grenadeWeapon", &PlayerArsenal::grenadeWeapon);
    r.field("inputComponent", &PlayerArsenal::inputComponent);
    r.field("sunLightObj", &PlayerArsenal::sunLightObj);
    r.field("shadeColor", &PlayerArsenal::shadeColor);
    r.field("underwaterFlashColor", &PlayerArsenal::underwaterFlashColor);
    r.operation("selectSlot", &PlayerArsenal::selectSlot);
    r.operation("selectNext", &PlayerArsenal::selectNext);
    r.operation("selectPrevious", &PlayerArsenal::selectPrevious);
    r.operation("reviveWeapons", &PlayerArsenal::reviveWeapons);
}

void PlayerArsenal::awake() {
    if (!inputComponent) {
        inputComponent = findInterfaceInParents<PlayerCommands>(gameObject());
        if (!inputComponent) inputComponent = findInterfaceInChildren<PlayerCommands>(*gameObject().root());
    }
}

PlayerCommands* PlayerArsenal::commands() const {
    return asInterface<PlayerCommands>(inputComponent);
}

ArsenalWeapon* PlayerArsenal::weaponAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weapons.size())) return nullptr;
    GameObject* o = weapons[slot].get();
    return o ? o->get<ArsenalWeapon>() : nullptr;
}

bool PlayerArsenal::selectable(int slot) const {
    ArsenalWeapon* w = weaponAt(slot);
    return w && w->haveWeapon && w->cycleSelect;
}

void PlayerArsenal::start() {
    auto* hooks = engine().service<LevelHooks>();
    int slot = (hooks ? hooks->chosenGun() : 0) + kFirstGunSlot;
    // The gun chosen for the level is carried whether or not the level has marked it owned yet.
    if (!selectWeapon(slot, true))
        log("PlayerArsenal: no weapon in slot " + std::to_string(slot) + " for the chosen gun");
}

// Returns false with nothing changed when the slot is out of range, holds no weapon, or holds one
// not owned and not forced. Choosing the current slot again is allowed and restarts its switch.
bool PlayerArsenal::selectWeapon(int slot, bool force) {
    ArsenalWeapon* w = weaponAt(slot);
    if (!w || (!force && !w->haveWeapon)) return false;
    for (int i = 0; i < static_cast<int>(weapons.size()); ++i)
        if (i != slot)
            if (GameObject* o = weapons[i].get()) o->setActive(false);
    // Has to come before currentWeapon changes, since current() looks the old weapon up by that
    // index.
    if (ArsenalWeapon* old = current(); old && old != w) old->CancelWeaponPull(false);
    currentWeapon = slot;
    switching = true;
    switchTime = static_cast<float>(time().time);
    weapons[slot]->setActive(true);
    w->InitializeWeapon();
    // Slots outside the gun range are not reported, so taking the grenade slot leaves the level's
    // chosen gun as it was. Slot 5 is reported as gun 3.
    if (slot >= kFirstGunSlot && slot <= kLastGunSlot)
        if (auto* hooks = engine().service<LevelHooks>()) hooks->setChosenGun(slot - kFirstGunSlot);
    switchEnd_ = time().time + w->switchReadyTime();
    return true;
}

void PlayerArsenal::finishSwitch() {
    // The small tolerance lets a frame that lands on the end time, give or take rounding, finish
    // the switch.
    if (!switching || time().time + 1e-6 < switchEnd_) return;
    switching = false;
    // The on-screen buttons hidden for the switch come back.
    if (PlayerCommands* in = commands()) in->ButtonOn();
}

bool PlayerArsenal::cycle(int step) {
    int n = static_cast<int>(weapons.size());
    for (int k = 1; k < n; ++k) {
        // Adding n before the second remainder keeps a backward step in range: with 11 slots, slot
        // 0 and step -1 give -1, then 10. k stops short of n, so the current slot is not tried
        // again.
        int slot = ((currentWeapon + step * k) % n + n) % n;
        if (selectable(slot)) return selectWeapon(slot);
    }
    return false;
}

bool PlayerArsenal::selectNext() {
    return cycle(1);
}
bool PlayerArsenal::selectPrevious() {
    return cycle(-1);
}

void PlayerArsenal::reviveWeapons() {
    auto* hooks = engine().service<LevelHooks>();
    int slot = (hooks ? hooks->chosenGun() : currentWeapon - kFirstGunSlot) + kFirstGunSlot;
    // Ownership is restored first, because the unforced selectWeapon below would refuse an unowned
    // gun.
    if (ArsenalWeapon* w = weaponAt(slot)) w->haveWeapon = true;
    selectWeapon(slot);
}

void PlayerArsenal::update() {
    finishSwitch();
    PlayerCommands* in = commands();
    if (!in) return;
    if (in->selectNextPress || in->mouseWheel > 0) {
        selectNext();
        return;
    }
    if (in->selectPrevPress || in->mouseWheel < 0) {
        selectPrevious();
        return;
    }
    if (in->selectGrenPress) {
        if (grenadeWeapon != currentWeapon) selectWeapon(grenadeWeapon);
        return;
    }
    const bool numbered[10] = {in->selectWeap0Press, in->selectWeap1Press, in->selectWeap2Press,
                               in->selectWeap3Press, in->selectWeap4Press, in->selectWeap5Press,
                               in->selectWeap6Press, in->selectWeap7Press, in->selectWeap8Press,
                               in->selectWeap9Press};
    // The lowest pressed number other than the current slot is taken, and the search ends there
    // even if that slot is refused.
    for (int i = 0; i < 10; ++i)
        if (numbered[i] && i != currentWeapon) {
            selectWeapon(i);
            return;
        }
}

}  // namespace gs
