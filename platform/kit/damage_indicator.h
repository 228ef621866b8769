#pragma once
// Where a bite or a blast came from: a red arc round the middle of the screen on its side (ahead
// at the top, behind at the bottom), turning with the view while it fades, so a player bitten
// from behind knows which way to spin. Each arc serves one blow; a new one takes the oldest arc.
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

class FirstPersonPlayer;
class Image;

class DamageIndicator : public Behaviour {
public:
    Ref<FirstPersonPlayer> player;  // authored
    std::vector<Ref<Image>> arcs;   // authored: full-turn radial "arc" images, hidden at rest
    float fadeTime = 1.2f;          // seconds an arc takes to fade
    float arcShare = 0.16f;         // of a turn
    float arcAlpha = 0.85f;         // opacity of a fresh arc

    static void reflect(Reflect<DamageIndicator>& r);
    void update() override;

    // Turns clockwise from straight ahead (0.25 right, 0.5 behind) at which a point lies from
    // the player's view.
    float turnTo(Vec3 point) const;

private:
    struct Shown {
        Vec3 from{0, 0, 0};
        double time = -100;
    };
    std::vector<Shown> shown_;
    int seen_ = 0;  // bites of the player already given an arc
    std::size_t next_ = 0;
};

}  // namespace gs
