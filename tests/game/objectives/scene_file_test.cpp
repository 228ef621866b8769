// Level files author the level actors by their registered names; enum fields take names.
#include <gtest/gtest.h>

#include "game/camera/camera_animation.h"
#include "game/camera/cameras.h"
#include "game/objectives/auto_enable.h"
#include "game/objectives/bomb_handler.h"
#include "game/objectives/hostages.h"
#include "game/objectives/pumpkins.h"
#include "game/objectives/zombie_died.h"
#include "platform/kit/enemy_damage.h"
#include "platform/scene/scene_loader.h"
#include "tests/game/objectives/actor_rig.h"

namespace gs::test {
namespace {

// One document names the level actors and camera classes side by side, and a class or field the
// loader did not know would end the test with an exception. Keys must match the registered
// spelling exactly: enablObject is accepted, while enableTyp, one letter short of enableType, is
// among the refused documents at the end.
TEST(ObjectivesScene, LevelActorsLoadByTheirAuthoredNames) {
    ActorRig rig;
    // The IntroCamera object is built from the camera classes, so their names have to be
    // registered before buildScene looks them up.
    registerCameraClasses();
    // Each document is handed over already parsed, so the loader's root directory need not exist.
    SceneLoader loader(rig.e(), "/nonexistent");
    // Names are linked across the whole document and not just backwards: the Bomb object targets
    // Prop, which is declared after it. A loader that resolved each reference as soon as it read
    // it would fail here.
    const Json doc = Json::parse(R"({"objects": [
      {"name": "HUD", "components": [{"class": "ZombieDied"}]},
      {"name": "Zombie", "components": [{"class": "EnemyDamage", "fields": {"hitPoints": 10,
        "onDie": [{"target": "HUD", "op": "Reward_150"}]}}]},
      {"name": "Hostage", "components": [{"class": "Hostages", "fields": {"state": "INJURED",
        "getDamage": 20, "RescueRange": 3, "EnemyHealthBar": "HUD"}}]},
      {"name": "Bomb", "active": false, "components": [{"class": "BombHandler", "fields": {"bombPlantingTime": 4,
        "bombDiffuseTime": 6, "bombPanel": "HUD", "onPlantComplete": [{"target": "Prop", "op": "ButtonClick", "arg": "Prop"}]}}]},
      {"name": "Prop", "components": [{"class": "Button"}, {"class": "AutoEnable", "fields": {"enableType": "WhenDisabled",
        "useLevelwise": true, "enableAfterward": true, "LevelNumber": 2, "enableDelay": 1.5, "enablObject": "HUD"}},
        {"class": "ButtonAutoEnableDisable", "fields": {"autoConfigure": false, "delayTiem": 1}},
        {"class": "AutoDisable", "fields": {"disableDelay": 100}}]},
      {"name": "Actors", "components": [{"class": "Pumpkins", "fields": {"pumpkins": ["Prop"], "Positions": ["HUD"],
        "time": 30, "Done": true, "CutScene": "Prop"}},
        {"class": "TrainsController", "fields": {"wait1": 8, "wait2": 4, "objects": ["Prop"]}},
        {"class": "GroundDetection", "fields": {"TagtoDetuct": "Floor", "minGroundDistance": 0.5, "parachuteTransformSpeed": 3}},
        {"class": "CheckPoints", "fields": {"WayPoints": ["Prop"], "Arrow": "HUD"}},
        {"class": "LevelCheckPoints"}, {"class": "CheckPtEvents", "fields": {"checkPtEvent": [{"target": "HUD", "op": "Reward_50"}]}},
        {"class": "AirDropController", "fields": {"pickUpItems": ["Prop"], "pickedText": "HUD"}},
        {"class": "AirDrop", "fields": {"isTimer": true, "Para": "Prop"}}, {"class": "TimeAdded"}, {"class": "AddHealth"},
        {"class": "BombPlanting", "fields": {"_plantingScene": "Prop"}}, {"class": "OnPickBomb"},
        {"class": "EdgeClimbTriggerActivate"}, {"class": "LevelFix"}, {"class": "DeathOnCollide"},
        {"class": "cutScene", "fields": {"cutscene": "Prop", "CamUi": "HUD"}}]},
      {"name": "IntroCamera", "components": [{"class": "CameraAnimation", "fields": {"isMoveable": false,
        "followObjects": [{"followObject": "HUD", "waitAtPoint": 2, "isEndPoint": true}],
        "onEndSccen": [{"target": "HUD", "op": "Reward_100"}]}},
        {"class": "CamRotate", "fields": {"MaxDistance": 7, "RotateAroundObject": "HUD"}},
        {"class": "CamRotateandZoom", "fields": {"cameraRotateSpeed": 4}},
        {"class": "CameraFollowRotate", "fields": {"player": "HUD", "offset": [0, 1, -3]}},
        {"class": "SmoothFollow", "fields": {"target": "HUD", "distance": 6}},
        {"class": "CameraFaider", "fields": {"FaiderImg": "Prop", "DisactiveTime": 0.5}},
        {"class": "TargetLook"}, {"class": "CharacterIK", "fields": {"lefthandPos": "HUD", "leftFootPositionWeight": 0.5}}]}]})");
    auto scene = loader.buildScene(doc, "level.json", "Level", 2);
    // A fatal check, because the lines below dereference the scene without testing it again.
    ASSERT_TRUE(scene);

    auto* hostage = scene->find("Hostage")->get<Hostages>();
    // The file says "INJURED" as text; the loader has to turn it into the enum value.
    EXPECT_EQ(hostage->state, Hostages::State::INJURED);
    EXPECT_EQ(hostage->getDamage, 20);
    auto* prop = scene->find("Prop")->get<AutoEnable>();
    EXPECT_EQ(prop->enableType, EnableType::WhenDisabled);
    EXPECT_TRUE(prop->enableAfterward);
    // Bomb is authored with active false, so this also needs find to return objects that are
    // switched off. The whole number 6 in the file must arrive in a float field.
    EXPECT_FLOAT_EQ(scene->find("Bomb")->get<BombHandler>()->bombDiffuseTime, 6);
    auto* intro = scene->find("IntroCamera")->get<CameraAnimation>();
    // Fatal, because element 0 is read straight afterwards and an empty list would make that read
    // invalid.
    ASSERT_EQ(intro->followObjects.size(), 1u);
    EXPECT_TRUE(intro->followObjects[0].isEndPoint);
    EXPECT_FLOAT_EQ(intro->followObjects[0].minDistance, 1);  // the record's defaults hold
    // The authored name "HUD" must end up as a reference to the very object in this scene, so
    // pointers are compared and not names.
    EXPECT_EQ(intro->followObjects[0].followObject.get(), scene->find("HUD"));

    // Unknown names are refused, never ignored.
    for (
        const char* bad :
        {R"({"objects": [{"name": "P", "components": [{"class": "Hostages", "fields": {"state": "PANIC"}}]}]})",
         R"({"objects": [{"name": "P", "components": [{"class": "AutoEnable", "fields": {"enableTyp": 1}}]}]})",
         R"({"objects": [{"name": "P", "components": [{"class": "ZombieDied"}, {"class": "EnemyDamage",
                                "fields": {"onDie": [{"target": "P", "op": "Reward_75"}]}}]}]})"}) {
        // Prints the offending document when a case fails, since the three share one assertion.
        SCOPED_TRACE(bad);
        // The cases are an unknown enum name (PANIC), an unknown field (enableTyp) and an unknown
        // operation (Reward_75). In the last one P carries ZombieDied, whose Reward_150 was
        // accepted above, so the target exists and only the operation's name can be the cause.
        EXPECT_THROW(loader.buildScene(Json::parse(bad), "bad.json", "Bad", 4), LoadError);
    }
}

}  // namespace
}  // namespace gs::test
