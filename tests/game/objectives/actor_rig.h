#pragma once
// A fresh headless engine for the level actors: memory store, audio, the game's classes, and on
// request the physics world, the shipped resources and a bare day controller.
#include <string>

#include "game/level/game_play.h"
#include "game/objectives/objectives.h"
#include "game/register_game.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/audio/audio.h"
#include "platform/kit/kit.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/services/tween_service.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {

struct ActorRig {
    EngineFixture fx{0.02f};
    SettingsStore* store = nullptr;

    ActorRig() {
        GameManager::resetForTests();
        registerKitClasses();
        registerUiClasses();
        registerAudioClasses();
        registerGameClasses(Registry::global());
        registerObjectiveClasses();
        installStore(fx.e(), openMemoryStore());
        installAudio(fx.e(), true);
        store = fx.e().service<SettingsStore>();
    }

    Engine& e() { return fx.e(); }
    GameObject& spawn(std::string name, GameObject* parent = nullptr) {
        return fx.spawn(std::move(name), parent);
    }
    void seconds(double s) { fx.stepSeconds(s); }

    PhysicsWorld& physics() {
        if (!e().service<PhysicsWorld>()) installPhysics(e());
        return *e().service<PhysicsWorld>();
    }
    void resources() { installScene(e(), GS_ASSETS_DIR, true); }
    TweenService& tweens() { return e().install(std::make_unique<TweenService>(e())); }

    // A day controller on level 0 with a HUD and a countdown text; it needs 3 kills to win.
    GamePlay& day() {
        GameObject& root = spawn("Controller");
        root.setActive(false);
        GamePlay& gp = root.add<GamePlay>();
        root.add<AudioSource>().playOnAwake = false;
        gp.GamePlayUiMain = &spawn("HUD");
        gp.timer = &spawn("Timer", gp.GamePlayUiMain.get()).add<Text>();
        root.setActive(true);
        return gp;
    }

    int count(const std::string& name) const {
        int n = 0;
        fx.engine->activeScene().forEach([&](GameObject* o) { n += o->name() == name && o->alive(); });
        return n;
    }
};

// A solid box, or a trigger volume, at a point.
inline BoxCollider& boxAt(GameObject& o, Vec3 position, Vec3 size, bool trigger = false) {
    o.transform().setPosition(position);
    auto& box = o.add<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

}  // namespace gs::test
