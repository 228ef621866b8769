/*
 * Supplies the night campaign's rules to the shared level flow, starts the rain before the first
 * frame and serves the level actors through the night interface. Actors can add time, hide the HUD
 * or start completion, and these act on the same countdown and completion flag that the base
 * controller's update uses.
 */
#include "game/level/game_play_night_mode.h"

#include "game/state/stored_keys.h"

namespace gs {

Ref<GamePlayNightMode> GamePlayNightMode::instance;

namespace {

// Night level 9 is listed but the unlock stops at 8: completing 8 finishes the campaign.
constexpr int kLastNightLevel = 8;
// Indexed by the zero-based level number: level 8, the last to be unlocked, needs 16 kills.
constexpr int kNightStory[] = {6, 7, 8, 10, 10, 12, 13, 14, 16, 12};

const CampaignRules kNightRules = [] {
    CampaignRules r;
    r.storyEnemies = kNightStory;
    r.timeLimit = 480;
    r.selectedKey = keys::SelectedLevelNM;
    r.unlockedKey = keys::UnlockedLevelNM;
    r.lastLevel = kLastNightLevel;
    r.storeTestLevel = true;
    r.cutSceneAtOnce = true;
    r.pauseStoryFromBriefingText = true;
    r.envSoundsOffWithDialog = true;
    r.pauseInterstitial = true;
    r.blastHidesPlantScene = true;
    r.nextLevelInterstitial = true;
    r.nextLevelSetsCurrent = true;
    r.pauseStoryFromTypedMessage = true;
    r.reviveLog = "Revived";
    r.pauseLog = "Game Paused";
    r.completionLogFirst = "Level Completed";
    return r;
}();

}  // namespace

void GamePlayNightMode::reflect(Reflect<GamePlayNightMode>& r) {
    r.inherit<LevelController>();
    r.field("rainSound", &GamePlayNightMode::rainSound);
    r.field("nightJungleSound", &GamePlayNightMode::nightJungleSound);
    r.field("rainEffects", &GamePlayNightMode::rainEffects);
    r.operation("RainEffects", &GamePlayNightMode::RainEffects);
    r.operation("AuxAdsShowRestartFail", &GamePlayNightMode::AuxAdsShowRestartFail);
}

const CampaignRules& GamePlayNightMode::rules() const {
    return kNightRules;
}

int GamePlayNightMode::storyEnemies(int level) {
    return storyEnemiesOf(kNightRules, level);
}

void GamePlayNightMode::RainEffects() {
    show(rainEffects, true);
    GameObject* sounds = SoundsOfEnvironment.get();
    // The rain plays through the audio source on the first child of the environment sounds; if
    // either is absent, the visual effect is still shown.
    GameObject* holder = sounds ? sounds->child(0) : nullptr;
    if (AudioSource* rain = holder ? holder->get<AudioSource>() : nullptr) {
        rain->clip = rainSound;
        rain->play();
    }
}

void GamePlayNightMode::AuxAdsShowRestartFail() {
    interstitial();
}

// At night the trigger's caption is the bomb-picked text, so the win step keeps the
// mission-completed caption hidden.
void GamePlayNightMode::winTriggerEntered() {
    show(bombPickedText, true);
    // This flag lets update finish a level that has a bomb scene, once the kill target is met and
    // no bullet is in flight.
    gameComplete = true;
}

void GamePlayNightMode::addCountdownTime(float seconds) {
    totaltime += seconds;
    // Redraws at once, so the added time shows even while the countdown is stopped.
    UpdateTimer(totaltime);
}

void GamePlayNightMode::LevelCompleteWait(int blastScene) {
    // Update repeats this call every frame after a win; the flag lets only the first one start the
    // completion routine.
    if (LevelCompleteCounter) return;
    LevelCompleteCounter = true;
    LevelCompleted(blastScene);
}

}  // namespace gs
