#pragma once
// The whole game on a headless engine: every engine module, every game class, a fresh memory
// store and the shipped assets. Scenario tests on the shipped scenes start from here.
#include "game/register_game.h"
#include "game/state/game_manager.h"
#include "platform/core/reflect.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/store/store.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {

inline void installWholeGame(Engine& e) {
    GameManager::resetForTests();
    registerPlatformClasses();
    registerGameClasses(Registry::global());
    installPlatform(e);
    installStore(e, openMemoryStore());
    installScene(e, GS_ASSETS_DIR, true);
}

}  // namespace gs::test
