/*
 * Recolours every slot each frame from the arsenal's current weapon and the state of each slot's
 * padlock object, so no change has to be announced to it.
 */
#include "platform/kit/weapon_slots.h"

#include "platform/kit/player_arsenal.h"
#include "platform/ui/image.h"

namespace gs {

void WeaponSlots::reflect(Reflect<WeaponSlots>& r) {
    r.field("slots", &WeaponSlots::slots);
    r.field("weaponSlots", &WeaponSlots::weaponSlots);
    r.field("arsenal", &WeaponSlots::arsenal);
    r.field("plateColor", &WeaponSlots::plateColor);
    r.field("selectedPlateColor", &WeaponSlots::selectedPlateColor);
    r.field("iconColor", &WeaponSlots::iconColor);
    r.field("selectedIconColor", &WeaponSlots::selectedIconColor);
    r.field("lockedIconColor", &WeaponSlots::lockedIconColor);
    r.field("lockColor", &WeaponSlots::lockColor);
}

// Pairs the two lists by index and ignores the tail of the longer one. With weaponSlots of 0, 2, 5
// and weapon 2 in hand the answer is 1.
int WeaponSlots::selected() const {
    PlayerArsenal* ars = arsenal.get();
    if (!ars) return -1;
    for (std::size_t i = 0; i < slots.size() && i < weaponSlots.size(); ++i)
        if (weaponSlots[i] == ars->currentWeapon) return static_cast<int>(i);
    return -1;
}

void WeaponSlots::update() {
    // The -1 for no match equals no index, so every slot is then drawn unselected.
    const int current = selected();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        GameObject* slot = slots[i].get();
        if (!slot) continue;
        const bool on = static_cast<int>(i) == current;
        if (auto* plate = slot->get<Image>()) plate->color = on ? selectedPlateColor : plateColor;
        GameObject* lock = slot->find("Lock");
        const bool locked = lock && lock->activeSelf() && !on;
        // The padlock is hidden by a clear colour and not switched off, because its active state
        // is what marks the slot as locked.
        if (lock)
            if (auto* padlock = lock->get<Image>()) padlock->color = on ? Color{0, 0, 0, 0} : lockColor;
        if (GameObject* icon = slot->find("Icon"))
            if (auto* image = icon->get<Image>())
                image->color = on ? selectedIconColor : locked ? lockedIconColor : iconColor;
    }
}

}  // namespace gs
