/*
 * Builds the small worlds the zombie tests play in. The constructor sets up physics, optional
 * navigation and the level hooks, and the helpers then spawn floor, walls, zombies and a player on
 * demand. Results flow back through shared records: the hooks count kills and write them to the
 * fixture's journal, where a test can add its own entries to check order, and the player keeps a
 * list of the hits it took.
 */
#pragma once
// Zombies, a stand-in player and recording level hooks built in code on a headless engine with
// physics (and navigation where a test asks for it).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/anim.h"
#include "platform/kit/damage_receiver.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/hit_zone.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/kit_world.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {

// Answers the kit's questions from plain fields a test can change at any time, and counts what it
// is told.
struct WorldHooks : LevelHooks {
    bool silenced = false;
    int kills = 0;
    // Borrowed, not owned; while it is null, kills are counted but not journalled.
    std::vector<std::string>* journal = nullptr;
    void enemyKilled() override {
        ++kills;
        if (journal) journal->push_back("killed");
    }
    bool chosenGunSilenced() const override { return silenced; }
};

// Takes the player's damage the way the real player controller does.
struct StandInPlayer : Behaviour, DamageReceiver {
    float hitPoints = 100;
    std::vector<std::pair<float, bool>> hits;  // amount, fromMine
    // Runs after the hit is stored and subtracted, so a callback sees the hit points left after
    // it. It may stay empty. Hit points are not held at 0 and can go negative.
    std::function<void()> onHit;
    void takeDamage(float amount, bool fromMine) override {
        hits.emplace_back(amount, fromMine);
        hitPoints -= amount;
        if (onHit) onHit();
    }
};

class ZombieFixture : public EngineFixture {
public:
    static constexpr int kZombieLayer = 13;

    // Classes are registered and physics installed before anything is spawned. Navigation is left
    // out unless asked for, and a zombie made with nav set needs it.
    explicit ZombieFixture(bool withNav = false) : EngineFixture(0.02f) {
        registerPhysicsClasses();
        registerNavClasses();
        registerKitWorldClasses();
        installPhysics(e());
        world = e().service<PhysicsWorld>();
        if (withNav) installNav(e());
        auto owned = std::make_unique<WorldHooks>();
        // The raw pointer is taken before ownership moves to the engine. It stays usable for as
        // long as the engine keeps the hooks, and the fixture must not delete it.
        hooks = owned.get();
        hooks->journal = &journal;
        e().install<LevelHooks>(std::move(owned));
    }

    // The box is 1 thick and centred at -0.5, so its top lies at y = 0, where zombies put their
    // feet. The argument is half the side: 20 makes a floor of 40 by 40.
    GameObject& floor(float half = 30) {
        GameObject& f = spawn("Floor");
        f.transform().setPosition({0, -0.5f, 0});
        f.add<BoxCollider>().size = {half * 2, 1, half * 2};
        return f;
    }
    // Takes the centre and the full size, so a height of 2 centred at 1 stands on the ground.
    GameObject& wall(Vec3 center, Vec3 size) {
        GameObject& w = spawn("Wall");
        w.transform().setPosition(center);
        w.add<BoxCollider>().size = size;
        return w;
    }

    // A zombie facing +z: a body capsule and a head hit zone (factor 4), both on layer 13.
    EnemyAgent& zombie(const std::string& name, Vec3 position, GameObject* parent = nullptr,
                       bool nav = false) {
        // The position is at the feet: the capsule reaches from 0 to 1.5 and the head sphere from
        // 1.45 to 1.85. The head is a child, so it moves with the body and its messages can climb
        // to the brain.
        GameObject& z = spawn(name, parent);
        z.setLayer(kZombieLayer);
        z.setTag("Flesh");
        z.transform().setPosition(position);
        if (nav) z.add<NavMeshAgent>().stoppingDistance = 0.5f;
        auto& agent = z.add<EnemyAgent>();
        z.add<EnemyDamage>();
        auto& body = z.add<CapsuleCollider>();
        body.radius = 0.35f;
        body.height = 1.5f;
        body.center = {0, 0.75f, 0};
        GameObject& head = spawn("Head", &z);
        head.setLayer(kZombieLayer);
        head.transform().setLocalPosition({0, 1.65f, 0});
        head.add<SphereCollider>().radius = 0.2f;
        auto& zone = head.add<HitZone>();
        zone.factor = 4;
        zone.isHead = true;
        return agent;
    }
    // Dereferences without a check, so it is only for zombies that carry an EnemyDamage, as those
    // from zombie() do.
    static EnemyDamage& damageOf(EnemyAgent& a) { return *a.gameObject().get<EnemyDamage>(); }

    // A trigger body keeps the player out of the nav mesh's obstacles.
    StandInPlayer& player(Vec3 position, bool trigger = false) {
        // The position is the middle of a body 1.8 tall, so y = 0.9 stands it on the floor. The
        // tag marks it as the player.
        GameObject& p = spawn("Player");
        p.setTag("Player");
        p.transform().setPosition(position);
        auto& box = p.add<BoxCollider>();
        box.size = {0.6f, 1.8f, 0.6f};
        box.isTrigger = trigger;
        return p.add<StandInPlayer>();
    }

    PhysicsWorld* world = nullptr;
    WorldHooks* hooks = nullptr;
    std::vector<std::string> journal;
};

}  // namespace gs::test
