#include "game/state/game_manager.h"

namespace gs {

GameManager* GameManager::instance = nullptr;

GameManager& GameManager::Instance() {
    if (!instance) instance = new GameManager();  // lives for the whole process
    return *instance;
}

void GameManager::resetForTests() { Instance() = GameManager(); }

}  // namespace gs
