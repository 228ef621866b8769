#include "game/level/game_level_hooks.h"

#include "game/level/game_play.h"
#include "game/level/game_play_night_mode.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/core/engine.h"
#include "platform/store/settings_store.h"

namespace gs {

namespace {

// The controller of the loaded scene: the day one when it is there, else the night one.
LevelController* loadedController() {
    if (GamePlay* day = GamePlay::instance.get()) return day;
    return GamePlayNightMode::instance.get();
}

}  // namespace

void GameLevelHooks::playerDied(bool mineBlast) {
    if (LevelController* gp = loadedController()) gp->LevelFailed(!mineBlast, false, mineBlast);
}

// The player runs its own victory step right after reporting the trigger.
void GameLevelHooks::winTriggerEntered() {
    if (LevelController* gp = loadedController()) gp->winTriggerEntered();
}

// Picking the bomb up briefs the planting; the pick-up briefing was shown after the last kill.
void GameLevelHooks::bombPicked() {
    if (LevelController* gp = loadedController()) {
        if (Text* caption = gp->bombPickedText.get()) caption->gameObject().setActive(true);
        gp->bombPlantScene();
    }
}

void GameLevelHooks::stopCountdown() {
    if (LevelController* gp = loadedController()) gp->timecheck = false;
}

void GameLevelHooks::enemyKilled() {
    GameManager::Instance().enemiesDied += 1;
}

int GameLevelHooks::chosenGun() const {
    return GameManager::Instance().GunNum;
}

void GameLevelHooks::setChosenGun(int gun) {
    GameManager::Instance().GunNum = gun;
}

bool GameLevelHooks::chosenGunSilenced() const {
    SettingsStore* store = engine_->service<SettingsStore>();
    return store && store->getInt(keys::gun(GameManager::Instance().GunNum, keys::SilenceActDeAct)) == 1;
}

int GameLevelHooks::enemiesLeft() const {
    const GameManager& gm = GameManager::Instance();
    return gm.totalEnemies - gm.enemiesDied;
}

}  // namespace gs
