#pragma once
// Supply drops around the player: a wave of crates 5 seconds after the level starts and every
// minute after, and the pickups they leave (health or extra time) collected on touch.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"

namespace gs {

class GamePlay;

class AirDropController : public Behaviour {
public:
    std::vector<Ref<GameObject>> pickUpItems;  // crate templates of one wave, dropped in order
    Vec3 position{0, 0, 0};                    // where the last crate was placed
    Ref<AudioSource> audioSource;              // the drop announcement, replayed every wave
    Ref<Component> nightMode;                  // the night controller, in the night campaign
    Ref<GamePlay> gamePlay;                    // the day controller, in the day campaign
    Ref<GameObject> pickedText;                // pickup message (a UI text on it or below it)

    static constexpr float kFirstWave = 5;
    static constexpr float kWaveEvery = 60;
    static constexpr float kSpread = 30;
    static constexpr float kDropHeight = 100;

    static void reflect(Reflect<AirDropController>& r);

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(Collider& other) override;

    void Spawn();
    Routine SpawnObject();

private:
    void showPicked(const char* message);
};

}  // namespace gs
