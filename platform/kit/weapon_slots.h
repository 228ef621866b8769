#pragma once
// The HUD's weapon slots: a row of plates, one per weapon, each with the weapon's picture
// ("Icon") and, while the weapon is not owned, a padlock ("Lock"). The slot of the weapon in hand
// stands out: a brighter plate with an accent edge and its picture at full strength; the others
// stay see-through, locked ones dimmer still.
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

class PlayerArsenal;

class WeaponSlots : public Behaviour {
public:
    std::vector<Ref<GameObject>> slots;  // authored: the slot buttons
    std::vector<int> weaponSlots;        // authored: the arsenal slot each button stands for
    Ref<PlayerArsenal> arsenal;          // authored: the player's weapons
    Color plateColor{0.03f, 0.03f, 0.05f, 0.45f};
    Color selectedPlateColor{0.95f, 0.62f, 0.15f, 0.55f};
    Color iconColor{1, 1, 1, 0.6f};
    Color selectedIconColor{1, 1, 1, 1};
    Color lockedIconColor{1, 1, 1, 0.22f};
    // The padlock; the gun in hand is carried whether or not it is owned yet, so its slot shows none.
    Color lockColor{1, 0.85f, 0.55f, 0.85f};

    static void reflect(Reflect<WeaponSlots>& r);
    void update() override;

    // The button of the weapon in hand, or -1 when no slot stands for it.
    int selected() const;
};

}  // namespace gs
