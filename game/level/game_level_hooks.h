#pragma once
// The level flow as the character kit sees it: forwards the player's and the zombies' reports to
// the level controller of the loaded scene and answers from the game state.
#include "platform/kit/kit_hooks.h"

namespace gs {

class Engine;

class GameLevelHooks : public LevelHooks {
public:
    explicit GameLevelHooks(Engine& engine) : engine_(&engine) {}

    void playerDied(bool mineBlast) override;
    void winTriggerEntered() override;
    void bombPicked() override;
    void stopCountdown() override;
    void enemyKilled() override;
    int chosenGun() const override;
    void setChosenGun(int gun) override;
    bool chosenGunSilenced() const override;
    int enemiesLeft() const override;

private:
    Engine* engine_;
};

}  // namespace gs
