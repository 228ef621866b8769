#pragma once
// A barrel from the destructible-prop package: a bullet only stamps `hitTime`; a stamped barrel
// burns for `burnTime` seconds and then explodes like any explosive prop.
#include "platform/kit/explosive_prop.h"

namespace gs {

class ExplodingBarrel : public ExplosiveProp {
public:
    // Written by the weapon's hit resolution (game seconds); below 0: never hit.
    float hitTime = -1;
    float burnTime = 1.5f;  // authored

    static void reflect(Reflect<ExplodingBarrel>& r);

    // Stamps the hit time with the current game time (the first hit lights the fuse).
    void stampHit();
    void update() override;
};

}  // namespace gs
