#pragma once
// The whole game on an engine, headless unless told otherwise: every engine module, every game
// class, a fresh memory store and the shipped assets. Scenario tests on the shipped scenes start
// from here.
#include <string>

#include "game/level/level_controller.h"
#include "game/register_game.h"
#include "game/state/game_manager.h"
#include "platform/core/reflect.h"
#include "platform/platform.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {

inline void installWholeGame(Engine& e, const PlatformOptions& platform = {}) {
    GameManager::resetForTests();
    registerPlatformClasses();
    registerGameClasses(Registry::global());
    installPlatform(e, platform);
    installStore(e, openMemoryStore());
    installScene(e, GS_ASSETS_DIR, true);
}

// Loads a shipped gameplay scene and plays (at most 30 game seconds) until its briefing hands
// over to play. The level controller once play has begun; null when the scene did not load or
// play never began.
inline LevelController* startGameplay(EngineFixture& fx, const std::string& scene) {
    Engine& e = fx.e();
    if (!e.service<SceneManager>()->loadSceneNow(scene)) return nullptr;
    LevelController* controller = e.findObjectOfType<LevelController>();
    for (int i = 0; i < 60 * 30 && controller && !controller->gamestarted; ++i) fx.stepFrames(1);
    return controller && controller->gamestarted ? controller : nullptr;
}

// The player prefab both gameplay scenes instance, built into the test's own scene and woken
// standing at `at`. Its template references (the kill bullet) resolve as in the shipped scenes.
inline GameObject& spawnShippedPlayer(EngineFixture& fx, Vec3 at = {0, 1.05f, 0}) {
    SceneLoader loader(fx.e(), GS_ASSETS_DIR);
    if (auto* r = fx.e().service<Resources>()) loader.setTemplateSource(r->templateSource());
    GameObject& player = loader.loadPrefab("prefabs/player.json", fx.scene(), nullptr);
    player.transform().setPosition(at);
    fx.e().activateCreated(player);
    return player;
}

}  // namespace gs::test
