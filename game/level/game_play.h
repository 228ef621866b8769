#pragma once
// The day campaign's level controller: the shared level flow with the day's story table, the
// grenade unlock, medals and the last level's end scene.
#include <string>
#include <vector>

#include "game/level/level_controller.h"

namespace gs {

class GamePlay : public LevelController {
public:
    // The controller of the loaded scene; reads as null once its scene is gone.
    static Ref<GamePlay> instance;

    Ref<GameObject> level72CutScene;
    std::vector<Ref<GameObject>> WeaponBtn;
    // Declared for the scene, read by nothing yet.
    bool endLevelSceneCalled = false;
    Ref<GameObject> RewardButton;

    static void reflect(Reflect<GamePlay>& r);

    void LevelCompleteWait(int blastScene) override;
    void EndChapter();

    // The kill target of a day level; -1 for a level the story table does not list.
    static int storyEnemies(int level);

protected:
    const CampaignRules& rules() const override;
    void becomeInstance() override { instance = this; }
    void unlockExtraWeapons() override;
    void beforeStartGame() override;
};

}  // namespace gs
