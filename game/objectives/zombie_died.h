#pragma once
// Pays the kill rewards: each zombie's death event calls one fixed-amount reward, and the kill
// bullet pays head-shot bonuses. Every payment floats a marker, refreshes the cash display and
// plays the reward sound.
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"
#include "platform/ui/text.h"

namespace gs {

class ZombieDied : public Behaviour {
public:
    Ref<Text> Cash;  // the HUD's cash display
    Ref<AudioSource> audios;
    ClipRef Clip;

    // How far up the screen a marker authored without its own floating text drifts.
    static constexpr float kMarkerDrift = 110;

    static void reflect(Reflect<ZombieDied>& r);

    void start() override;

    void Reward_50() { pay(50, "50"); }
    void Reward_100() { pay(100, "100"); }
    void Reward_150() { pay(150, "150"); }
    void Reward_200() { pay(200, "200"); }
    void Reward_250() { pay(250, "250"); }
    void Reward_300() { pay(300, "300"); }
    // A head shot: the bonus goes to "HeadShots" and reaches the cash only when the level is won.
    void Reward(const std::string& path, int rewardAmount);

private:
    void pay(int amount, const char* marker);
    void spawnMarker(const std::string& name);
    void showCash();
    void playClip();
};

}  // namespace gs
