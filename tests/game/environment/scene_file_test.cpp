// Scenes author every environment class by its registered names; enum fields take names.
#include <gtest/gtest.h>

#include "game/environment/environment.h"
#include "game/environment/play_anim_helper.h"
#include "game/environment/rain_shelter.h"
#include "game/environment/rain_shelter_renderer.h"
#include "game/environment/sky_box_generic.h"
#include "platform/render/render.h"
#include "platform/scene/scene_loader.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

// Both registration calls come before the loader runs, because the document names its classes and
// enum values as plain text. One large document is built once, then the test reads back the fields
// whose stored form differs from their text: layer lists, object names and enum names.
TEST(EnvironmentScene, EveryClassLoadsByItsAuthoredNames) {
    registerRenderClasses();
    registerEnvironmentClasses();
    EngineFixture f;
    // The document is handed over as parsed JSON below, so the root directory does not have to
    // exist.
    SceneLoader loader(f.e(), "/nonexistent");
    // Objects refer to one another by name, and here each reference points to an object listed
    // earlier: the shelter to "Player" and "Slant", the renderer to "RainCamera". Keep that in
    // mind when reordering entries.
    const Json doc = Json::parse(R"({"objects": [
      {"name": "Player", "components": [{"class": "Camera"}]},
      {"name": "Slant", "components": [{"class": "RainDirection", "fields": {"angle1": 80, "angle2": 40}}]},
      {"name": "RainCamera", "components": [{"class": "Camera"},
        {"class": "RainShelter", "fields": {"replacementShader": "DepthOnly", "maskTextureResolution": 128,
          "rainHeight": 12, "rainDistance": 40, "defaultRainDirectionVec": [0, -1, 0.1], "rainDirection": "Slant",
          "cameraTarget": "Player", "layerMask": [9, 10]}},
        {"class": "RainShelterPreview", "fields": {"previewMaterial": {"shader": "Unlit"}}}]},
      {"name": "Rain", "components": [{"class": "MeshRenderer"}, {"class": "RainShelterRenderer",
        "fields": {"rainShelter": "RainCamera"}}, {"class": "RainFollow", "fields": {"rainRoot": "Slant", "offset": [0, 5, 0]}}]},
      {"name": "Sky", "components": [{"class": "SkyBoxGeneric", "fields": {"allowContinousCheck": true,
        "minHourstoCheck": 19, "maxHourstoCheck": 23, "nightMat": {"shader": "Sky"}, "dayMat": {"shader": "Sky"},
        "useSkyRotation": true, "useSkyRestart": true, "rotaionValue": 10}}]},
      {"name": "Fx", "components": [{"class": "ParticleExplosionTime", "fields": {"Time": 1.5}},
        {"class": "ShatterHandler", "fields": {"objectsToExplode": ["Slant"]}},
        {"class": "randomwidget", "fields": {"games1": ["Slant", "Sky"], "games2": []}},
        {"class": "textanim", "fields": {"xValue": 1, "yValue": 2}}]},
      {"name": "Night", "components": [{"class": "Camera"}, {"class": "ReplacementShader", "fields": {"shader": "Unlit"}}]},
      {"name": "Hostage", "components": [{"class": "PlayAnimHelper",
        "fields": {"playAnimOn": "WhenDisabled", "animationType": "talkingBackHand"}}]}]})");
    auto scene = loader.buildScene(doc, "night.json", "Night", 3);
    ASSERT_TRUE(scene);

    auto* shelter = scene->find("RainCamera")->get<RainShelter>();
    // The list [9, 10] becomes one bit per layer: 512 + 1024 = 1536.
    EXPECT_EQ(shelter->layerMask, (1u << 9) | (1u << 10));
    // The type of the field decides what a name resolves to. "Player" gives that object's Camera
    // component here, while "Slant" gives the game object itself in the next check.
    EXPECT_EQ(shelter->cameraTarget.get(), scene->find("Player")->get<Camera>());
    EXPECT_EQ(shelter->rainDirection.get(), scene->find("Slant"));
    EXPECT_EQ(scene->find("Rain")->get<RainShelterRenderer>()->rainShelter.get(), shelter);
    auto* pose = scene->find("Hostage")->get<PlayAnimHelper>();
    EXPECT_EQ(pose->playAnimOn, AnimationPlayType::WhenDisabled);
    EXPECT_EQ(pose->animationType, AnimationType::talkingBackHand);
    EXPECT_TRUE(scene->find("Sky")->get<SkyBoxGeneric>()->useSkyRestart);

    // Unknown names are refused, never ignored.
    const Json bad = Json::parse(
        R"({"objects": [{"name": "Hostage", "components": [{"class": "PlayAnimHelper", "fields": {"animationType": "dance"}}]}]})");
    // The class and the field name were both accepted in the first document, which leaves the
    // value "dance" as the new element that must raise the error.
    EXPECT_THROW(loader.buildScene(bad, "bad.json", "Bad", 4), LoadError);
}
