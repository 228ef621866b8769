#include "game/level/game_level_hooks.h"

#include "game/level/game_play.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/core/engine.h"
#include "platform/store/settings_store.h"

namespace gs {

void GameLevelHooks::playerDied(bool mineBlast) {
    if (GamePlay* gp = GamePlay::instance.get()) gp->LevelFailed(!mineBlast, false, mineBlast);
}

// The player runs its own victory step right after reporting the trigger.
void GameLevelHooks::winTriggerEntered() {
    if (GamePlay* gp = GamePlay::instance.get()) gp->gameComplete = true;
}

void GameLevelHooks::bombPicked() {
    if (GamePlay* gp = GamePlay::instance.get()) gp->bombPickedScene();
}

void GameLevelHooks::stopCountdown() {
    if (GamePlay* gp = GamePlay::instance.get()) gp->timecheck = false;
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
