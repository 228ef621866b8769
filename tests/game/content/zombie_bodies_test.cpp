// The zombies of the shipped day scene, as the prefab builds them: their limbs move as they come,
// they wear different looks, and a dead one falls as a ragdoll, settles and lies still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/kit/blood_fx.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/hit_zone.h"
#include "platform/kit/ragdoll.h"
#include "platform/kit/zombie_body.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;

namespace {

// Path of the parent object in the loaded scene. The fixture looks up one zombie beneath it, and
// the crowd test walks all of its children.
constexpr const char* kZombies = "Levels/Level0/Zombies";

// Loads the shipped level and looks up its parts. A failed lookup leaves a null pointer rather
// than stopping, so each test asserts on the members before using them. The engine fixture is
// declared first because the constructor body already needs it.
struct ShippedZombie {
    ShippedZombie() {
        test::installWholeGame(fx.e());
        started = test::startGameplay(fx, "GamePlay") != nullptr;
        zombie = fx.e().find(std::string(kZombies) + "/Zombie (1)");
        player = fx.e().findWithTag("Player");
        body = zombie ? zombie->get<ZombieBody>() : nullptr;
    }
    test::EngineFixture fx;
    bool started = false;
    GameObject* zombie = nullptr;
    GameObject* player = nullptr;
    ZombieBody* body = nullptr;
};

// Turns the bone's downward axis by its local rotation and measures the angle in the y-z plane, in
// degrees. An unrotated bone gives atan2(0, 1) = 0, one pointing along -z gives 90 and one along
// +z gives -90. Sideways lean does not count.
float pitchOf(GameObject* bone) {
    Vec3 down = bone->transform().localRotation() * Vec3(0, -1, 0);
    return glm::degrees(std::atan2(-down.z, -down.y));
}

}  // namespace

TEST(ZombieBodies, AHuntingZombieStridesWithBothLegsInTurnAndTheCrowdWearsSeveralLooks) {
    ShippedZombie z;
    ASSERT_TRUE(z.started && z.zombie && z.body);
    std::set<int> looks;
    for (auto* b : z.fx.e().find(kZombies)->getAllInChildren<ZombieBody>()) looks.insert(b->lookIndex());
    EXPECT_GE(looks.size(), 3u) << "a level's zombies do not all look alike";

    z.zombie->get<EnemyAgent>()->ActiveEnemy();
    z.fx.stepSeconds(1.0f);  // up to speed
    GameObject* left = z.body->bone(ZombieBody::ThighL);
    GameObject* right = z.body->bone(ZombieBody::ThighR);
    // The extremes start out of range so that the first sample replaces both. The products add up
    // to a sign test: pitches of 20 and -20 add -400, while 20 and 20 add +400, so a negative sum
    // means the legs were mostly opposed.
    float loL = 1e9f, hiL = -1e9f, together = 0;
    Vec3 start = z.zombie->transform().position();
    for (int i = 0; i < 120; ++i) {
        z.fx.stepFrames(1);
        float l = pitchOf(left), r = pitchOf(right);
        loL = std::min(loL, l);
        hiL = std::max(hiL, l);
        together += l * r;
    }
    float covered = distance(start, z.zombie->transform().position());
    ASSERT_GT(covered, 1.0f) << "it came for the player";
    EXPECT_GT(hiL - loL, 30) << "the left leg swings through a stride";
    EXPECT_LT(together, 0) << "one leg goes forward while the other goes back";
    // The ground covered, counted in strides. With 1.2 covered, a stride length of 2 gives 0.6 and
    // passes, while 3 gives 0.4 and fails.
    float cycles = covered / z.body->strideLength();
    EXPECT_GT(cycles, 0.5f) << "strides as long as the ground it covers allows";
}

TEST(ZombieBodies, ADeadZombieFallsAsARagdollSettlesAndLiesStill) {
    struct Case {
        const char* name;
        bool headShot;
    } cases[] = {{"body shot", false}, {"head shot", true}};
    // Each case loads its own level, since the zombie of the previous one is dead.
    for (const Case& c : cases) {
        ShippedZombie z;
        ASSERT_TRUE(z.started && z.zombie && z.body && z.player) << c.name;
        Vec3 from = z.player->transform().position();
        Vec3 chest = z.zombie->transform().position() + Vec3(0, 1.2f, 0);
        // The head shot goes through the hit zone on the head and the body shot straight to the
        // damage component. Both must end in the same dead state.
        if (c.headShot)
            z.zombie->find("Head")->get<HitZone>()->applyDamage(1000, from, from);
        else
            z.zombie->get<EnemyDamage>()->applyDamage(1000, -chest, from);
        ASSERT_TRUE(z.zombie->get<EnemyDamage>()->dead()) << c.name;
        z.fx.stepFrames(2);
        auto* ragdoll = z.zombie->get<Ragdoll>();
        ASSERT_TRUE(ragdoll && ragdoll->limp()) << c.name;
        // Eleven parts joined as a tree need ten links. A joint counts only once it is connected,
        // and a part whose bone is gone adds none.
        int bodies = 0, joints = 0;
        for (std::size_t i = 0; i < ragdoll->parts().size(); ++i) {
            bodies += ragdoll->body(i) != nullptr;
            if (auto* bone = ragdoll->parts()[i].bone.get(); bone && bone->get<Joint>())
                joints += bone->get<Joint>()->isConnected();
        }
        EXPECT_EQ(bodies, 11) << c.name;
        EXPECT_EQ(joints, 10) << c.name << ": every part but the pelvis hangs from another";

        GameObject* chestBone = z.body->bone(ZombieBody::Chest);
        float lowest = 1e9f;
        // Stops at the first settled frame or gives up after 480. The lowest chest height is kept
        // on the way, so a dip through the ground fails even if the body comes back up.
        for (int i = 0; i < 60 * 8 && !ragdoll->settled(); ++i) {
            z.fx.stepFrames(1);
            lowest = std::min(lowest, chestBone->transform().position().y);
        }
        ASSERT_TRUE(ragdoll->settled()) << c.name << ": it comes to rest";
        z.fx.stepFrames(2);
        for (auto& p : ragdoll->parts())
            EXPECT_EQ(p.bone->get<Rigidbody>(), nullptr)
                << c.name << ": a body at rest costs the world nothing";
        float restY = chestBone->transform().position().y;
        EXPECT_LT(restY, 0.6f) << c.name << ": it lies on the ground";
        EXPECT_GT(lowest, -0.1f) << c.name << ": and not through it";
        Vec3 lying = chestBone->transform().position();
        z.fx.stepSeconds(1.0f);
        EXPECT_LT(distance(lying, chestBone->transform().position()), 1e-4f)
            << c.name << ": frozen where it fell";

        // One enabled renderer anywhere under the skull counts as a visible head, so a head shot
        // has to switch off every one of them.
        bool headShown = false;
        for (auto* r : z.body->bone(ZombieBody::Skull)->getAllInChildren<MeshRenderer>())
            headShown |= r->enabled();
        EXPECT_EQ(headShown, !c.headShot) << c.name << ": only a head shot bursts the head";
        EXPECT_GE(blood::splatCount(z.fx.e()), 1) << c.name << ": blood stays on the ground";
    }
}
