/*
 * Supplies the day campaign's rules to the shared level flow and overrides the steps where the day
 * differs. The base controller reads the rules during set-up, play and completion. Completion
 * enters through LevelCompleteWait, which finishes at once or, on the last level, shows the plant
 * scene and reaches EndChapter three seconds later.
 */
#include "game/level/game_play.h"

#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/core/engine.h"
#include "platform/store/settings_store.h"

namespace gs {

Ref<GamePlay> GamePlay::instance;

namespace {

constexpr int kLastDayLevel = 9;
constexpr int kGrenadeButton = 5;
constexpr int kGrenadeSlot = 10;
// Indexed by the zero-based level number, so level 4 needs 8 kills; entry 9 belongs to the last
// level.
constexpr int kDayStory[] = {3, 4, 6, 7, 8, 9, 10, 10, 10, 12};

const CampaignRules kDayRules = [] {
    CampaignRules r;
    r.storyEnemies = kDayStory;
    r.timeLimit = 520;
    r.selectedKey = keys::SelectedLevel;
    r.unlockedKey = keys::UnlockedLevel;
    r.lastLevel = kLastDayLevel;
    r.hideBanner = true;
    r.storyRefreshesHealth = true;
    r.showsMissionCompletedText = true;
    r.completionInterstitial = true;
    r.startLog = "Current Level Is _____ : ";
    r.completionLogLast = "Is Level Completing ___________ !";
    return r;
}();

}  // namespace

void GamePlay::reflect(Reflect<GamePlay>& r) {
    r.inherit<LevelController>();
    r.field("level72CutScene", &GamePlay::level72CutScene);
    r.field("WeaponBtn", &GamePlay::WeaponBtn);
    r.field("endLevelSceneCalled", &GamePlay::endLevelSceneCalled);
    r.field("RewardButton", &GamePlay::RewardButton);
    r.operation("EndChapter", &GamePlay::EndChapter);
}

const CampaignRules& GamePlay::rules() const {
    return kDayRules;
}

int GamePlay::storyEnemies(int level) {
    return storyEnemiesOf(kDayRules, level);
}

// Init calls this after the per-gun locks; without the stored unlock text, buttons and slot stay
// as they were.
void GamePlay::unlockExtraWeapons() {
    SettingsStore* s = store();
    if (!s || s->getString(keys::Grenade) != keys::unlockedText) return;
    // The grenade's buttons: the touch button by the trigger, then its weapon slot.
    for (std::size_t i = kGrenadeButton; i < WeaponBtn.size(); ++i) show(WeaponBtn[i], true);
    if (kGrenadeSlot < static_cast<int>(weapon.size()))
        if (WeaponBehavior* w = weapon[kGrenadeSlot].get()) w->haveWeapon = true;
}

void GamePlay::beforeStartGame() {
    show(level72CutScene, false);
    engine().clock().timeScale = 1;
}

void GamePlay::LevelCompleteWait(int blastScene) {
    // The frame update calls this for as long as the win condition holds, so the flag is set on
    // both paths before completion starts; otherwise medals would be paid repeatedly.
    if (LevelCompleteCounter) return;
    if (storedInt(keys::SelectedLevel) != kLastDayLevel) {
        LevelCompleteCounter = true;
        LevelCompleted(blastScene);
        setStoredInt(keys::Medals, keys::add(storedInt(keys::Medals), 1));
        return;
    }
    log(" You Have Done Now Playing Cut Scene");
    LevelCompleteCounter = true;
    if (LevelsDetaile* l = levelRecord(GameManager::Instance().CurrentLevelNumber)) {
        show(l->pickBombScene, false);
        show(l->bombPlantScene, true);
    }
    // The medal waits for EndChapter too, so it is not counted twice on this path.
    invoke("EndChapter", 3);
}

void GamePlay::EndChapter() {
    LevelCompleteCounter = true;
    LevelCompleted(0);
    setStoredInt(keys::Medals, keys::add(storedInt(keys::Medals), 1));
}

}  // namespace gs
