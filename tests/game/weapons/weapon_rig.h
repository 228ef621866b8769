/*
 * Sets up the engine services and the scene in its constructor and leaves the player inactive. A
 * test then changes the weapon, the store or the GameManager, adds targets and calls build, which
 * wakes the player so that the set-up reads those values. After that, hold and press work the
 * virtual controls, stepping frames moves the game on, and the pools, the ammo counter and the
 * kill hook show the outcome. The raw pointers are shortcuts into what the engine holds and own
 * nothing.
 */
#pragma once
// A player built in code around one real weapon: capsule on a floor, camera with look and rig,
// the weapon holder with three audio sources and the arsenal, the game's input layer and aim
// class, an effects pool whose sizes count the effects shown, and level hooks counting kills.
#include <functional>
#include <memory>
#include <string>

#include "game/input/input_control.h"
#include "game/input/input_layer.h"
#include "game/state/game_manager.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapons.h"
#include "platform/input/input.h"
#include "platform/kit/ammo_counter.h"
#include "platform/kit/camera_rig.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/hit_zone.h"
#include "platform/kit/impact_fx.h"
#include "platform/kit/kit.h"
#include "platform/kit/look_controller.h"
#include "platform/kit/player_arsenal.h"
#include "platform/kit/player_motor.h"
#include "platform/kit/pooled_spawner.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {

struct KillCounter : LevelHooks {
    int kills = 0;
    void enemyKilled() override { ++kills; }
};

// Pools of the effects service: what each counts.
enum EffectPool { kDust = 0, kBlood = 1, kSplash = 2, kMark = 3, kTracer = 4 };

inline constexpr int kPlayerLayer = 8;
// Every bit but number 8. A shot starts at the player's own capsule and must not hit it.
inline constexpr unsigned kShotMask = ~(1u << kPlayerLayer);

class WeaponRig : public EngineFixture {
public:
    WeaponRig() {
        // Classes are registered and services installed before the first object is made, so that
        // components can rely on both.
        registerPhysicsClasses();
        registerKitClasses();
        registerWeaponClasses();
        registerInputLayerClasses();
        installPhysics(e());
        controls = &installInput(e(), true);
        auto s = openMemoryStore();
        // Taken before the move below, which hands the store over to the engine. The hooks pointer
        // is kept in the same way.
        store = s.get();
        installStore(e(), std::move(s));
        auto h = std::make_unique<KillCounter>();
        hooks = h.get();
        e().install<LevelHooks>(std::move(h));
        // This and the flag below are static state, which would otherwise carry over from the test
        // before.
        GameManager::resetForTests();
        FirstPersonPlayer::levelCompleteReload = false;

        auto& floor = spawn("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.add<BoxCollider>().size = {100, 1, 100};

        auto& pools = spawn("Pools");
        spawner = &pools.add<PooledSpawner>();
        // A template's place in this list is its pool number, so the order must match EffectPool.
        for (const char* name : {"Dust", "Blood", "Splash", "Mark", "Tracer"}) {
            auto& t = spawn(name, &pools);
            t.setActive(false);
            spawner->templates.emplace_back(&t);
        }
        fx = &pools.add<ImpactFx>();
        fx->spawner = spawner;
        fx->dustIndex = kDust;
        // Sparks share the dust pool, so effects(kDust) counts both kinds.
        fx->sparksIndex = kDust;
        fx->bloodIndex = kBlood;
        fx->splashIndex = kSplash;
        fx->markIndex = kMark;
        fx->tracerIndex = kTracer;

        player = &spawn("Player");
        player->setTag("Player");
        player->setLayer(kPlayerLayer);
        player->setActive(false);  // wakes once the weapon is configured
        // Half of the capsule's height of 2 is 1, so its bottom starts 0.05 above the floor, whose
        // top is at 0.
        player->transform().setPosition({0, 1.05f, 0});
        auto& cc = player->add<CharacterController>();
        cc.radius = 0.4f;
        cc.height = 2;
        input = &player->add<InputControl>();
        motor = &player->add<PlayerMotor>();
        aim = &player->add<Ironsights>();

        camera = &spawn("Camera", player);
        // Puts the eye at 1.05 + 0.7 = 1.75. Walls, zombies and hit boxes are placed to cross a
        // level line at that height.
        camera->transform().setLocalPosition({0, 0.7f, 0});
        camera->add<Camera>();
        look = &camera->add<LookController>();
        rig = &camera->add<CameraRig>();

        holder = &spawn("Weapons", camera);
        for (int i = 0; i < 3; ++i) holder->add<AudioSource>().playOnAwake = false;
        arsenal = &holder->add<PlayerArsenal>();
        for (int i = 0; i < 3; ++i) {
            auto& slot = spawn("Slot" + std::to_string(i), holder);
            // The other slots stay bare objects that let the gun sit at its proper index. That
            // index has to be below 3, or weapon would stay null.
            if (i == PlayerArsenal::kFirstGunSlot) {
                weapon = &slot.add<WeaponBehavior>();
                weapon->haveWeapon = true;
                weapon->bulletMask = kShotMask;
                weapon->weaponNumber = i;
            }
            arsenal->weapons.emplace_back(&slot);
        }
        auto& ammoUi = spawn("AmmoUi", player);
        ammoUi.add<Text>();
        counter = &ammoUi.add<AmmoCounter>();
        crosshair = &spawn("Crosshair", player);

        fpp = &player->add<FirstPersonPlayer>();
        // These references are filled in while the player is inactive, so they are set by the time
        // its components wake.
        fpp->ammoUiObj = &ammoUi;
        fpp->crosshair = crosshair;
        fpp->impactFx = fx;
    }

    // Brings the player to life and lets the level settle: readying and reloads wait for a
    // level older than 2 s, firing for the sprint recovery.
    void build(double settle = 2.2) {
        player->setActive(true);
        stepSeconds(settle);
    }

    void hold(const char* button, bool down) { controls->setButton(button, down); }
    void press(const char* button) {
        hold(button, true);
        stepFrames(1);
        // No frame is stepped after the release, so the game sees it only with the caller's next
        // step.
        hold(button, false);
    }
    std::size_t effects(EffectPool p) const { return spawner->poolSize(p); }

    // A zombie on layer 13, tagged "Flesh", `distance` ahead of the eyes.
    EnemyAgent& zombie(float distance, float hitPoints = 100, float x = 0) {
        // The running number gives several zombies in one test different names, beginning with
        // Zombie1.
        auto& z = spawn("Zombie" + std::to_string(++zombies));
        z.setLayer(EnemyDamage::kZombieLayer);
        z.setTag("Flesh");
        // distance is measured to the middle of the body, so its front is 0.35 nearer: 5.65 for a
        // zombie at 6. The capsule reaches from 0 to 2.2 and so covers eye height.
        z.transform().setPosition({x, 0, distance});
        auto& agent = z.add<EnemyAgent>();
        agent.sightRange = 0;  // it stands still for the test
        agent.hearingRange = 0;
        agent.walkSpeed = agent.runSpeed = 0;
        z.add<EnemyDamage>().hitPoints = hitPoints;
        auto& body = z.add<CapsuleCollider>();
        body.radius = 0.35f;
        body.height = 2.2f;
        body.center = {0, 1.1f, 0};
        return agent;
    }
    GameObject& wall(float distance, const char* name = "Wall") {
        auto& w = spawn(name);
        // The wall is 0.5 thick, so its face is 0.25 nearer than distance.
        w.transform().setPosition({0, 1.5f, distance});
        w.add<BoxCollider>().size = {20, 6, 0.5f};
        return w;
    }

    VirtualControls* controls = nullptr;
    SettingsStore* store = nullptr;
    KillCounter* hooks = nullptr;
    PooledSpawner* spawner = nullptr;
    ImpactFx* fx = nullptr;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    GameObject* holder = nullptr;
    GameObject* crosshair = nullptr;
    InputControl* input = nullptr;
    PlayerMotor* motor = nullptr;
    Ironsights* aim = nullptr;
    LookController* look = nullptr;
    CameraRig* rig = nullptr;
    PlayerArsenal* arsenal = nullptr;
    WeaponBehavior* weapon = nullptr;
    AmmoCounter* counter = nullptr;
    FirstPersonPlayer* fpp = nullptr;
    int zombies = 0;
};

// Counts the shots a weapon fires: each one takes a round.
inline int shotsFired(const WeaponBehavior& w, int before) {
    // Holds only when no reload falls between the two readings: 10 before, three shots and a
    // refill to 30 would give -20.
    return before - w.bulletsLeft;
}

}  // namespace gs::test
