#pragma once
// The HUD's answer to the player's hits and bites: hands the HUD's hit marker and red flash to
// the player controller, which shows the marker after every hit of the player's shots and fades
// the flash after every bite. Lives on the HUD, so the player prefab needs no path into it.
#include "platform/core/behaviour.h"

namespace gs {

class FirstPersonPlayer;

class HudFeedback : public Behaviour {
public:
    Ref<FirstPersonPlayer> player;           // authored: the scene's player controller
    Ref<GameObject> hitMarker, damageFlash;  // authored: the HUD's marker and overlay

    static void reflect(Reflect<HudFeedback>& r);
    void awake() override;
};

}  // namespace gs
