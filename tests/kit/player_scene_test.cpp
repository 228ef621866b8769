// A player authored in a scene file, as the gameplay scenes hold it: the parts find each other.
#include <gtest/gtest.h>

#include "platform/render/render.h"
#include "platform/scene/scene_loader.h"
#include "tests/kit/player_fixture.h"

namespace gs::test {
namespace {

// Overrides nothing, so the player runs on the interface's own defaults until the test sets a
// command.
struct SceneCommands : Behaviour, PlayerCommands {};

// Counts initializations so the test can see which weapon was brought up. Reflecting haveWeapon is
// what lets the scene text set it through "fields"; the counter is left out because only the test
// reads it.
struct SceneWeapon : Behaviour, ArsenalWeapon {
    int initializations = 0;
    void InitializeWeapon() override { ++initializations; }
    static void reflect(Reflect<SceneWeapon>& r) { r.field<bool>("haveWeapon", &SceneWeapon::haveWeapon); }
};

// Object references are written as paths from the root, such as "Player/InnerCamera", and must
// follow any rename in the tree. The order of the "weapons" array gives the slots: Hands is 0,
// Knife 1 and Pistol 2. Knife leaves haveWeapon unset, while walkSpeed 3 and maximumHitPoints 150
// differ from the values seen in the fixture's player, so the test can tell that authored fields
// arrive.
const char* kPlayerScene = R"j({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0],
   "components": [{"class": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
  {"name": "Player", "tag": "Player", "position": [0, 1.05, 0],
   "components": [
     {"class": "CharacterController", "fields": {"radius": 0.4, "height": 2}},
     {"class": "SceneCommands"},
     {"class": "PlayerMotor", "fields": {"walkSpeed": 3}},
     {"class": "FirstPersonPlayer", "fields": {"maximumHitPoints": 150, "innerCamera": "Player/InnerCamera"}}],
   "children": [
     {"name": "Camera", "position": [0, 0.7, 0],
      "components": [{"class": "Camera"}, {"class": "LookController"}, {"class": "CameraRig"}],
      "children": [
        {"name": "Weapons",
         "components": [{"class": "PlayerArsenal", "fields": {"weapons": [
           "Player/Camera/Weapons/Hands", "Player/Camera/Weapons/Knife", "Player/Camera/Weapons/Pistol"]}}],
         "children": [
           {"name": "Hands", "components": [{"class": "SceneWeapon", "fields": {"haveWeapon": true}}]},
           {"name": "Knife", "components": [{"class": "SceneWeapon"}]},
           {"name": "Pistol", "components": [{"class": "SceneWeapon", "fields": {"haveWeapon": true}}]}]}]},
     {"name": "InnerCamera", "active": false}]}
]})j";

TEST(PlayerScene, AuthoredPlayerWiresItselfWalksAndDies) {
    EngineFixture f;
    registerPhysicsClasses();
    registerRenderClasses();
    registerKitClasses();
    // The two test classes must be registered before the scene is built, because the scene text
    // names its components by class.
    Registry::global().add<SceneCommands>("SceneCommands");
    Registry::global().add<SceneWeapon>("SceneWeapon");
    installPhysics(f.e());
    auto owned = std::make_unique<RecordingHooks>();
    // The reference stays valid after the move below, as only ownership of the heap object changes
    // hands.
    RecordingHooks& hooks = *owned;
    // The scene has three slots, 0 to 2. Gun 0 selects slot 2, the Pistol, whereas the default gun
    // 1 selects slot 3 in the fixture's larger set.
    hooks.gun = 0;
    f.e().install<LevelHooks>(std::move(owned));

    SceneLoader loader(f.e(), GS_ASSETS_DIR);
    f.e().replaceActiveScene(loader.buildScene(Json::parse(kPlayerScene), "player.json", "Player", 0));
    GameObject* player = f.e().find("Player");
    ASSERT_NE(player, nullptr);
    auto* fpp = player->get<FirstPersonPlayer>();
    auto* input = player->get<SceneCommands>();
    auto* arsenal = f.e().findObjectOfType<PlayerArsenal>();
    ASSERT_TRUE(fpp && input && arsenal);

    f.stepSeconds(0.5);
    EXPECT_EQ(arsenal->currentWeapon, 2);
    // Exactly 1 shows that the chosen weapon is brought up once; Hands is owned too but must stay
    // hidden.
    EXPECT_EQ(f.e().find("Player/Camera/Weapons/Pistol")->get<SceneWeapon>()->initializations, 1);
    EXPECT_FALSE(f.e().find("Player/Camera/Weapons/Hands")->activeSelf());

    Vec3 from = player->transform().position();
    input->moveY = 1;
    f.stepSeconds(1.0);
    // One second at the authored walkSpeed of 3 gives 3 units, not the 4 of the code-built player.
    EXPECT_NEAR(player->transform().position().z - from.z, 3, 0.3f);

    // A single blow of the full maximum, 150, must be enough to kill. No mine flag is passed, so
    // the recorded cause is false.
    fpp->applyDamage(fpp->maximumHitPoints);
    EXPECT_EQ(hooks.deaths, std::vector<bool>{false});
    EXPECT_TRUE(f.e().find("Player/InnerCamera")->activeSelf());
    EXPECT_TRUE(f.e().find("Player/Camera")->get<CameraRig>()->thirdPerson);
}

}  // namespace
}  // namespace gs::test
