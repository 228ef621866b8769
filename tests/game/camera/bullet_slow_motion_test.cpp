/*
 * Flies kill bullets without a real weapon and checks how they slow time, end, and hand the flight
 * back. The fixture's fire() makes an inactive template, applies a test's settings, then
 * instantiates, activates and wires a copy; the bullet changes the engine's clock and audio pause,
 * which the tests read back. Contacts are delivered by calling onTriggerEnter. Reports reach
 * BulletTestWeapon through its registered operations, and rewards show up in the settings store.
 * Frames last 1/60 s of real time, so frame counts turn directly into seconds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/camera/bullet_slow_motion.h"
#include "game/camera/cameras.h"
#include "game/objectives/zombie_died.h"
#include "game/state/stored_keys.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/box_collider.h"
#include "platform/platform.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/store.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {
namespace {

// Stands in for the firing weapon: counts how the bullet hands its flight back.
class BulletTestWeapon : public Behaviour {
public:
    int hits = 0, misses = 0;
    GameObject* lastTarget = nullptr;
    // The bullet holds its weapon as a plain component and calls these by name, so the two strings
    // have to stay as they are or the counters would stay at 0.
    static void reflect(Reflect<BulletTestWeapon>& r) {
        r.operation("BulletHit", &BulletTestWeapon::BulletHit);
        r.operation("NoBulletHit", &BulletTestWeapon::NoBulletHit);
    }
    void BulletHit(GameObject* target) {
        ++hits;
        lastTarget = target;
    }
    void NoBulletHit() { ++misses; }
};

struct KillShot : EngineFixture {
    BulletTestWeapon* weapon = nullptr;
    ZombieDied* reward = nullptr;
    AudioSystem* audio = nullptr;

    KillShot() {
        registerPlatformClasses();
        registerCameraClasses();
        Registry::global().add<BulletTestWeapon>("BulletTestWeapon");
        Registry::global().add<ZombieDied>("ZombieDied");
        installStore(e(), true);
        installAudio(e(), true);
        audio = e().service<AudioSystem>();
        weapon = &spawn("Weapon").add<BulletTestWeapon>();
        reward = &spawn("Player").add<ZombieDied>();
    }

    // A bullet as the weapon leaves it: fields set on the template, spawned active, then wired.
    BulletSlowMotion& fire(const std::function<void(BulletSlowMotion&)>& configure = {}) {
        // The template stays inactive, so configure runs before any of the bullet's activation
        // code; allowSolmotion is set first and can therefore be overridden. Weapon and reward are
        // wired after activation, so nothing the bullet does on activation may depend on them.
        GameObject& templ = spawn("KillBulletTemplate");
        templ.setActive(false);
        auto& t = templ.add<BulletSlowMotion>();
        t.allowSolmotion = true;
        if (configure) configure(t);
        GameObject& copy = e().instantiate(templ);
        copy.setActive(true);
        auto* b = copy.get<BulletSlowMotion>();
        b->WB = weapon;
        b->zombie = reward;
        return *b;
    }

    GameObject& other(const char* name, int layer, const char* tag = "Untagged", bool trigger = false) {
        GameObject& o = spawn(name);
        o.setLayer(layer);
        o.setTag(tag);
        o.add<BoxCollider>().isTrigger = trigger;
        return o;
    }
    int headShots() { return e().service<SettingsStore>()->getInt(keys::HeadShots); }
    float scale() { return e().clock().timeScale; }
    float fixedStep() { return e().clock().fixedDeltaTime; }
};

TEST(BulletSlowMotion, EasesTimeBackLinearlyOverOnePointNineRealSeconds) {
    KillShot k;
    auto& b = k.fire([](BulletSlowMotion& t) {
        t.useBulletScaling = true;
        t.bulletStartScale = {0.5f, 0.5f, 0.5f};
        t.bulletMoveScale = {1, 1, 1};
    });
    EXPECT_FLOAT_EQ(k.scale(), 0.05f);
    // The physics step shrinks with the scale, 0.02 x 0.05 = 0.001, so physics keeps its number of
    // steps per real second.
    EXPECT_NEAR(k.fixedStep(), 0.001f, 1e-7f);

    // The scale climbs 0.95 in 1.9 s, or 0.5 a second, so after 0.95 s it is 0.05 + 0.475 = 0.525.
    k.stepFrames(57);  // 0.95 real seconds: halfway
    EXPECT_NEAR(k.scale(), 0.05f + 0.95f / 2, 1e-3f);
    // At 112 frames the scale is about 0.983: close to 1, yet the done flag and the bullet's own
    // scaling must still wait.
    k.stepFrames(55);  // 1.8666 s
    EXPECT_LT(k.scale(), 1.0f);
    EXPECT_FALSE(b.isSlomoDone);
    EXPECT_FALSE(b.startbulletScaling);
    k.stepFrames(3);  // past 1.9 s
    EXPECT_EQ(k.scale(), 1.0f);
    EXPECT_TRUE(b.isSlomoDone);
    EXPECT_TRUE(b.startbulletScaling);
    k.stepSeconds(1);
    EXPECT_EQ(k.scale(), 1.0f);
}

TEST(BulletSlowMotion, FixedModeHoldsTwoRealSecondsThenJumps) {
    KillShot k;
    auto& b = k.fire([](BulletSlowMotion& t) { t.allowFixedSlomotoin = true; });
    // The easing would have reached 1 by now; the fixed mode still holds 0.05 and jumps once 2 s
    // have passed, which 121 frames (2.017 s) do.
    k.stepFrames(118);  // 1.9666 s
    EXPECT_FLOAT_EQ(k.scale(), 0.05f);
    EXPECT_FALSE(b.isSlomoDone);
    k.stepFrames(3);
    EXPECT_EQ(k.scale(), 1.0f);
    EXPECT_TRUE(b.isSlomoDone);
}

// Every way a flight ends without a hit hands back once and leaves normal speed behind.
TEST(BulletSlowMotion, EveryEndWithoutAHitHandsBackAndRestoresSpeed) {
    // An empty end leaves the bullet to its own timer or distance check, a null logPrefix means no
    // log line is checked, and misses of 0 skips the weapon and audio checks.
    struct Case {
        const char* name;
        std::function<void(BulletSlowMotion&)> configure;
        std::function<void(KillShot&, BulletSlowMotion&)> end;
        int misses;
        const char* logPrefix;
        float scaleAfter;
    };
    auto shortLife = [](BulletSlowMotion& t) {
        t.timeBasedDestory = true;
        // Counted in slowed time: the three frames stepped before the end are 0.05 s real but
        // about 0.003 s at this scale, so the bullet is still alive then.
        t.TimeForDestroy = 0.01f;
    };
    const Case cases[] = {
        {"miss on a wall",
         {},
         [](KillShot& k, BulletSlowMotion& b) { b.onTriggerEnter(*k.other("Wall", 0).get<BoxCollider>()); },
         1,
         nullptr,
         1},
        {"life timer", shortLife, {}, 1, "time destroyed", 1},
        {"overshoot",
         [](BulletSlowMotion& t) {
             t.distanceBasedDestory = true;
             t.bulletTransformSpeed = 100;
             t.bulletEnemyDistance = 0;
             t.distanceBasedDestoryDelay = 0.5f;
         },
         {},
         1,
         "Distance destroyed",
         1},
        {"scene unload",
         {},
         [](KillShot& k, BulletSlowMotion&) {
             // The bullet goes down with its scene instead of finishing its flight, yet the clock
             // belongs to the engine and must come back to normal.
             k.e().replaceActiveScene(std::make_unique<Scene>(k.e(), "Menu"));
         },
         0,
         nullptr,
         1},
        // The fixed hold leaves the scale alone, so the level's pause is still up when the life ends.
        {"life timer during the pause",
         [&](BulletSlowMotion& t) {
             shortLife(t);
             t.allowFixedSlomotoin = true;
         },
         [](KillShot& k, BulletSlowMotion&) { k.e().clock().timeScale = BulletSlowMotion::kPauseTimeScale; },
         1, "time destroyed", BulletSlowMotion::kPauseTimeScale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KillShot k;
        auto& b = k.fire(c.configure);
        k.stepFrames(3);
        // Without these checks the restored values below could pass on a bullet that never slowed
        // anything.
        ASSERT_EQ(BulletSlowMotion::liveCount(k.e()), 1);
        ASSERT_LT(k.scale(), 1.0f);
        ASSERT_TRUE(k.audio->listenerPaused());
        if (c.end) c.end(k, b);
        // With the three frames above this makes 1.05 s, less than the 1.9 s easing or the 2 s
        // hold, so a scale of 1 has to come from the bullet's end.
        k.stepFrames(60);
        EXPECT_EQ(BulletSlowMotion::liveCount(k.e()), 0);
        EXPECT_FLOAT_EQ(k.scale(), c.scaleAfter);
        EXPECT_FLOAT_EQ(k.fixedStep(), BulletSlowMotion::kDefaultFixedStep);
        // The unloaded scene took the weapon with it, so k.weapon must not be read in that case.
        if (c.misses) {
            EXPECT_EQ(k.weapon->misses, c.misses);
            EXPECT_EQ(k.weapon->hits, 0);
            EXPECT_FALSE(k.audio->listenerPaused());
        }
        if (c.logPrefix) {
            int lines = 0;
            for (auto& l : k.log()) lines += l.rfind(c.logPrefix, 0) == 0;
            EXPECT_EQ(lines, 1);
        }
    }
}

TEST(BulletSlowMotion, OvershootEndsOnTheFirstFrameThatBeginsPastTheAllowance) {
    KillShot k;
    k.fire([](BulletSlowMotion& t) {
        t.allowSolmotion = false;
        t.distanceBasedDestory = true;
        t.bulletTransformSpeed = 45;  // 0.75 units a frame
        t.bulletEnemyDistance = 20;
    });
    k.stepFrames(31);  // the 31st frame began with 22.5 travelled
    EXPECT_EQ(k.weapon->misses, 0);
    k.stepFrames(1);  // the 32nd began with 23.25
    EXPECT_EQ(k.weapon->misses, 1);
    // The distance is the one at the start of the frame, and the 20 runs straight into the digit
    // after it, as printed.
    EXPECT_TRUE(k.logged("Distance destroyed23.25 / 203"));
    EXPECT_EQ(BulletSlowMotion::liveCount(k.e()), 0);
}

TEST(BulletSlowMotion, HitBoxPaysOnceHandsOverAndKeepsEasingUntilItGoes) {
    KillShot k;
    auto& b = k.fire([](BulletSlowMotion& t) {
        t.rewardAmount = 100;
        t.TimeForDestroy = 0.5f;
    });
    GameObject& bulletObj = b.gameObject();
    GameObject& model = k.spawn("Model", &bulletObj);
    GameObject& trail = k.spawn("Trail", &bulletObj);
    auto& box = bulletObj.add<BoxCollider>();
    b.Bullet = &model;
    k.stepFrames(2);
    const float before = k.scale();
    EXPECT_LT(k.audio->duckGain(), 0.5f) << "the world is ducked under the flight";
    GameObject& zombie = k.other("Head", 13, "HitBox");

    b.onTriggerEnter(*zombie.get<BoxCollider>());
    // A second contact has to be ignored: the total stays 100, not 200, and the weapon hears of
    // one hit.
    b.onTriggerEnter(*zombie.get<BoxCollider>());
    EXPECT_EQ(k.headShots(), 100);
    EXPECT_EQ(k.weapon->hits, 1);
    EXPECT_EQ(k.weapon->lastTarget, &zombie);
    EXPECT_TRUE(b.gothit);
    EXPECT_TRUE(b.isLastStep);
    // Model, trail and collider go at once while the object itself lives on, because its script
    // still has to ease the clock back to 1.
    EXPECT_FALSE(model.activeSelf());
    EXPECT_FALSE(trail.activeSelf());
    EXPECT_FALSE(box.enabled());
    EXPECT_FALSE(k.audio->listenerPaused());
    const float duckedAtHit = k.audio->duckGain();
    EXPECT_LT(duckedAtHit, 0.5f) << "and comes back under the hit, not at once";

    k.stepFrames(20);
    EXPECT_GT(k.scale(), before);  // still easing while the bullet lingers
    EXPECT_GT(k.audio->duckGain(), duckedAtHit);
    EXPECT_EQ(BulletSlowMotion::liveCount(k.e()), 1);
    k.stepSeconds(2);
    EXPECT_EQ(BulletSlowMotion::liveCount(k.e()), 0);
    // Destroying a bullet that has already hit must not be reported as a miss.
    EXPECT_EQ(k.weapon->misses, 0);
    EXPECT_FLOAT_EQ(k.fixedStep(), BulletSlowMotion::kDefaultFixedStep);
}

// The player's layer and the level's trigger volumes (pickups, beacons, water) are no wall.
TEST(BulletSlowMotion, LayerElevenAndTriggerVolumesOnlyLiftTheAudioPause) {
    KillShot k;
    auto& b = k.fire();
    k.stepFrames(1);
    const Vec3 pos = b.transform().position();
    b.onTriggerEnter(*k.other("Player", 11).get<BoxCollider>());
    b.onTriggerEnter(*k.other("Pickup", 2, "Untagged", true).get<BoxCollider>());
    EXPECT_FALSE(k.audio->listenerPaused());
    k.stepFrames(2);
    EXPECT_EQ(k.weapon->hits + k.weapon->misses, 0);
    EXPECT_FALSE(b.gothit);
    EXPECT_EQ(BulletSlowMotion::liveCount(k.e()), 1);
    EXPECT_EQ(b.transform().position(), pos);  // no speed: it only homes
}

TEST(BulletSlowMotion, PrefabFliesHomesAndHitsTheHead) {
    KillShot k;
    SceneLoader loader(k.e(), GS_ASSETS_DIR);
    GameObject& templ = loader.loadPrefab("prefabs/kill_bullet.json", k.scene(), nullptr);
    auto* t = templ.get<BulletSlowMotion>();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(templ.get<BoxCollider>()->isTrigger);
    EXPECT_EQ(t->Bullet.get(), templ.child(0));
    EXPECT_GE(templ.childCount(), 2u);

    GameObject& head = k.other("Head", 13, "HitBox");
    head.transform().setPosition({3, 0, 10});
    GameObject& copy = k.e().instantiate(templ, vec3::zero, identityQuat());
    auto* b = copy.get<BulletSlowMotion>();
    b->lookingPoint = &head;
    b->bulletEnemyDistance = length(Vec3(3, 0, 10));
    b->WB = k.weapon;
    b->zombie = k.reward;
    for (int i = 0; i < 2000 && !b->isLastStep; ++i) k.stepFrames(1);
    ASSERT_TRUE(b->isLastStep);
    EXPECT_LE(distance(copy.transform().position(), head.transform().position()),
              t->minDistforCamLastStep + 0.01f);
    // The contact is delivered by hand; should physics already have reported it, the repeat is
    // ignored and the count is still 1.
    b->onTriggerEnter(*head.get<BoxCollider>());
    EXPECT_EQ(k.weapon->hits, 1);
    // Read from the template, so a changed reward in the prefab does not break the test.
    EXPECT_EQ(k.headShots(), t->rewardAmount);
}

}  // namespace
}  // namespace gs::test
