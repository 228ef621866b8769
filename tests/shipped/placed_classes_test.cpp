// Every behaviour the game registers is met by a player: some shipped scene of the build list,
// or a template those scenes use (prefabs and named resources), places it. The few that no file
// places are listed here with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/core/reflect.h"
#include "platform/scene/resources.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// Registered classes no shipped file places, and why.
const std::map<std::string, std::string> kUnplaced = {
    {"AnimatedDailog", "placed by content work"},
    {"ArrowProjectile", "the bow's arrow; the arsenal carries no bow"},
    {"BetHandler", "placed by menus work"},
    {"BreakableProp", "placed by content work"},
    {"BulletMoveScript", "placed by content work"},
    {"BulletSlowMotionByRayCast", "placed by content work"},
    {"ButtonAutoEnableDisable", "placed by menus work"},
    {"CameraFaider", "placed by content work"},
    {"CamRotate", "placed by content work"},
    {"CamRotateandZoom", "placed by content work"},
    {"CharacterIK", "placed by content work"},
    {"CrumbleProp", "placed by content work"},
    {"DeathOnCollide", "placed by content work"},
    {"destroy", "placed by content work"},
    {"DropOnHit", "placed by content work"},
    {"EdgeClimbTriggerActivate", "placed by content work"},
    {"ExplosiveProp", "placed by content work"},
    {"Graphic", "a base of the UI widgets: placed as Image, Text and the rest, never alone"},
    {"HideObj", "placed by content work"},
    {"Highlighimages", "placed by menus work"},
    {"InAppReviews", "placed by menus work"},
    {"JSONData", "placed by menus work"},
    {"LevelFix", "placed by content work"},
    {"LineRenderer", "the laser gun's beam; the arsenal carries no laser gun"},
    {"MapMarker", "a marker without behaviour, read by the bot's map of objectives"},
    {"MeshCollider", "collision for imported meshes; the shipped levels are built of boxes"},
    {"ObjectRespawn", "placed by content work"},
    {"OnenableDisableHandler", "placed by content work"},
    {"OnPickBomb", "placed by content work"},
    {"ParticleExplosionTime", "placed by content work"},
    {"PlayAnimHelper", "placed by content work"},
    {"RainDirection", "placed by content work"},
    {"RainShelterPreview", "placed by content work"},
    {"randomwidget", "placed by content work"},
    {"ReplacementShader", "placed by content work"},
    {"RewardMarker", "placed by content work"},
    {"rewardScript", "placed by menus work"},
    {"Selectable", "a base of the UI controls: placed as Button, Slider and Toggle, never alone"},
    {"ShatterDebris", "placed by content work"},
    {"ShatterHandler", "placed by content work"},
    {"SkyBoxGeneric", "placed by content work"},
    {"SmoothFollow", "placed by content work"},
    {"Sound", "placed by menus work"},
    {"TargetLook", "placed by content work"},
    {"textanim", "placed by content work"},
    {"Toggle", "placed by menus work"},
};

void collect(const Scene& scene, std::set<std::string>& into) {
    scene.forEach([&](GameObject* o) {
        for (const auto& c : o->components())
            if (const ClassInfo* info = c->classInfo()) into.insert(info->name);
    });
}

}  // namespace

TEST(PlacedClasses, EveryRegisteredClassIsPlacedInAShippedSceneOrTemplateOrListedWithItsReason) {
    EngineFixture fx;
    installWholeGame(fx.e());
    auto* scenes = fx.e().service<SceneManager>();
    auto* resources = fx.e().service<Resources>();
    ASSERT_NE(scenes, nullptr);
    ASSERT_NE(resources, nullptr);

    std::set<std::string> placed;
    for (const BuildEntry& entry : scenes->buildList().scenes) {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(scenes->loadSceneNow(entry.index));
        collect(fx.e().activeScene(), placed);
    }
    // Named resources are loaded when play asks for them: load them all.
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(GS_ASSETS_DIR) / "resources")) {
        if (file.path().extension() != ".json") continue;
        EXPECT_NE(resources->get(file.path().stem().string()), nullptr) << file.path();
    }
    collect(resources->library(), placed);  // and every template the scenes referenced
    collect(fx.e().persistentScene(), placed);

    for (const ClassInfo* info : Registry::global().all()) {
        if (!info->create) continue;  // records, not behaviours
        const bool isPlaced = placed.count(info->name) > 0;
        const bool listed = kUnplaced.count(info->name) > 0;
        EXPECT_TRUE(isPlaced || listed) << info->name << " is registered, but no shipped file places it";
        EXPECT_FALSE(isPlaced && listed) << info->name << " is placed now: take it off the list";
    }
}
