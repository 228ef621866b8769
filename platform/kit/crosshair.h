#pragma once
// The crosshair: four ticks round a dot, standing as far apart as the gun in hand may scatter its
// next pellet, so the cross opens as a burst climbs and closes when the player crouches or eases
// off the trigger. The player controller hides the whole cross while the gun is aimed down its
// sights or scoped; melee weapons and the grenade show the dot alone.
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

class PlayerArsenal;
class Camera;
class UiRect;

class Crosshair : public Behaviour {
public:
    std::vector<Ref<UiRect>> ticks;  // authored: up, right, down, left, each centred on the dot
    Ref<PlayerArsenal> arsenal;      // authored: the player's weapons
    Ref<Camera> camera;              // the player's camera (its field of view); the main one if unset
    float minGap = 7;                // canvas units from the centre to a tick's inner end at no spread
    float maxGap = 90;
    float openSpeed = 500;  // canvas units a second: the cross opens fast with each shot...
    float closeSpeed = 90;  // ...and settles slowly

    static void reflect(Reflect<Crosshair>& r);
    void onEnable() override;
    void update() override;

    // The gap the cross heads for now, and the one it shows.
    float targetGap() const;
    float gap() const { return gap_; }

private:
    void place();
    float gap_ = -1;
};

}  // namespace gs
