#pragma once
// Places up to five pumpkins on a shrinking schedule, optionally opening with a 20-second cut
// scene during which the zombies and the HUD are off and the player cannot be hurt.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/kit/first_person_player.h"

namespace gs {

class Pumpkins : public Behaviour {
public:
    std::vector<Ref<GameObject>> pumpkins;   // templates, placed in order
    std::vector<Ref<GameObject>> Positions;  // where pumpkin i goes
    int i = 0;                               // the next pumpkin
    float time = 60;                         // game seconds before the next step
    Ref<GameObject> CutScene;
    bool Done = false;  // the cut scene is still to be shown
    Ref<FirstPersonPlayer> playerController;
    Ref<GameObject> UIPanel;
    Ref<GameObject> Enemies;

    static constexpr int kLastPumpkin = 4;
    static constexpr float kCutSceneLength = 20;

    static void reflect(Reflect<Pumpkins>& r);

    void start() override;
    Routine SpawnPumpkins();
    Routine OffCutScene();
};

}  // namespace gs
