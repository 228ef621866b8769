// Zombies authored in a scene file, as the gameplay scenes hold them: fields, the death event's
// wiring, the "Zombie" animator's states and the walk on the nav mesh.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_loader.h"
#include "tests/kit/enemy_fixture.h"

namespace gs::test {
namespace {

// Stands for whatever a scene pays out on a kill. Reflecting the operation under its name is what
// lets the onDie entry in the scene text call it.
struct Rewards : Behaviour {
    int paid = 0;
    void Reward_50() { paid += 50; }
    static void reflect(Reflect<Rewards>& r) { r.operation("Reward_50", &Rewards::Reward_50); }
};

// The walker faces +z with the player 12 units ahead, inside its sight range of 30. The sleeper at
// (5, 0, 8) is turned 180 degrees, so the player is behind it, and a wander radius of 0 keeps it
// from turning round. It is about 9.4 from the walker's start and nearer to the walker's path, so
// a kill there falls within the alert radius of 12.
const char* kZombieScene = R"j({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0],
   "components": [{"class": "BoxCollider", "fields": {"size": [60, 1, 60]}}]},
  {"name": "Rewards", "components": [{"class": "Rewards"}]},
  {"name": "Player", "tag": "Player", "position": [0, 0.9, 12],
   "components": [{"class": "BoxCollider", "fields": {"size": [0.6, 1.8, 0.6], "isTrigger": true}},
                  {"class": "StandInPlayer"}]},
  {"name": "Zombies", "children": [
    {"name": "Walker", "layer": 13, "tag": "Flesh", "position": [0, 0, 0],
     "components": [
       {"class": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
       {"class": "NavMeshAgent", "fields": {"stoppingDistance": 0.5}},
       {"class": "Animator", "fields": {"controller": "Zombie"}},
       {"class": "AudioSource", "fields": {"playOnAwake": false}},
       {"class": "EnemyAgent", "fields": {"runDistance": 20, "attackDamage": 10, "sightRange": 30}},
       {"class": "EnemyDamage", "fields": {"hitPoints": 80, "Radius": 12,
         "onDie": [{"target": "Rewards", "component": "Rewards", "op": "Reward_50"}]}},
       {"class": "CapsuleCollider", "fields": {"radius": 0.35, "height": 1.5, "center": [0, 0.75, 0]}}],
     "children": [
       {"name": "Head", "layer": 13, "position": [0, 1.65, 0],
        "components": [{"class": "SphereCollider", "fields": {"radius": 0.2}},
                       {"class": "HitZone", "fields": {"factor": 4, "isHead": true}}]}]},
    {"name": "Sleeper", "layer": 13, "position": [5, 0, 8], "rotation": [0, 180, 0],
     "components": [
       {"class": "EnemyAgent", "fields": {"wanderRadius": 0}},
       {"class": "EnemyDamage"},
       {"class": "CapsuleCollider", "fields": {"radius": 0.35, "height": 1.5, "center": [0, 0.75, 0]}}]}]}
]})j";

// Follows one zombie from the scene text to its death and checks the animator's state at each
// stage. The second zombie shows that only the kill wakes it.
TEST(EnemyScene, AuthoredZombieRunsBitesAndDiesWithItsRewardPaid) {
    ZombieFixture f(true);
    registerAnimClasses();
    registerAudioClasses();
    installAnim(f.e(), true);
    installAudio(f.e(), true);
    // The scene names these two test classes, so they have to be registered before the loader
    // builds it.
    Registry::global().add<Rewards>("Rewards");
    Registry::global().add<StandInPlayer>("StandInPlayer");
    SceneLoader loader(f.e(), GS_ASSETS_DIR);
    f.e().replaceActiveScene(loader.buildScene(Json::parse(kZombieScene), "zombies.json", "Zombies", 0));

    GameObject* walker = f.e().find("Zombies/Walker");
    GameObject* sleeper = f.e().find("Zombies/Sleeper");
    auto* player = f.e().find("Player")->get<StandInPlayer>();
    // The components are dereferenced right below, so a failed load stops here and does not crash.
    ASSERT_TRUE(walker && sleeper && player);
    auto& brain = *walker->get<EnemyAgent>();
    auto& anim = *walker->get<Animator>();
    f.stepSeconds(0.5);
    ASSERT_TRUE(brain.hunting()) << "the player stands in plain view";
    f.stepSeconds(0.5);
    EXPECT_EQ(anim.getCurrentStateInfo(0).name, "run");

    // Waits for the first bite, however long the run takes, but gives up after 600 frames.
    for (int i = 0; i < 600 && player->hits.empty(); ++i) f.stepFrames(1);
    ASSERT_FALSE(player->hits.empty()) << "it never got to bite";
    // Gives the animator a moment to move from the run to the attack state after the bite.
    f.stepFrames(2);
    EXPECT_EQ(anim.getCurrentStateInfo(0).name, "attack");
    EXPECT_FALSE(sleeper->get<EnemyAgent>()->hunting()) << "it faces away and nothing woke it";

    // The head factor of 4 turns 25 into 100, more than the 80 hit points the scene gives, so one
    // hit kills. The reward and the kill count are read before another frame, so both must happen
    // within this call.
    walker->find("Head")->get<HitZone>()->applyDamage(25, vec3::forward, {0, 1.6f, 12});
    EXPECT_TRUE(walker->get<EnemyDamage>()->dead());
    EXPECT_EQ(f.e().find("Rewards")->get<Rewards>()->paid, 50);
    EXPECT_EQ(f.hooks->kills, 1);
    f.stepFrames(2);
    EXPECT_EQ(anim.getCurrentStateInfo(0).name, "die");
    // The hooks report the gun as not silenced by default, so this kill raises the alert.
    EXPECT_TRUE(sleeper->get<EnemyAgent>()->hunting()) << "woken by the loud kill";
    EXPECT_GT(walker->get<AudioSource>()->oneShotCount(), 0u) << "growls, bites and a death cry";
}

}  // namespace
}  // namespace gs::test
