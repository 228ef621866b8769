#pragma once
// The night campaign's level controller: the shared level flow with the night's story table and
// stored keys, rain, no medals and no grenade, and its own placement of interstitial adverts.
#include "game/level/level_controller.h"
#include "game/objectives/level_controllers.h"

namespace gs {

class GamePlayNightMode : public LevelController, public NightLevelController {
public:
    // The night controller of the loaded scene; reads as null once its scene is gone.
    static Ref<GamePlayNightMode> instance;

    ClipRef rainSound;         // the rain loop
    ClipRef nightJungleSound;  // declared for the scene, not played
    Ref<GameObject> rainEffects;

    static void reflect(Reflect<GamePlayNightMode>& r);

    void RainEffects();
    void AuxAdsShowRestartFail();
    void winTriggerEntered() override;

    // What the level actors ask of the night controller.
    bool completionStarted() const override { return LevelCompleteCounter; }
    void addCountdownTime(float seconds) override;
    void hideHud() override { show(GamePlayUiMain, false); }
    void LevelCompleteWait(int blastScene) override;

    // The kill target of a night level; -1 for a level the story table does not list.
    static int storyEnemies(int level);

protected:
    const CampaignRules& rules() const override;
    void becomeInstance() override { instance = this; }
    void beforeFirstFrame() override { RainEffects(); }
};

}  // namespace gs
