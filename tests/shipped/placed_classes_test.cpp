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
    {"ArrowProjectile", "the bow's arrow; the arsenal carries no bow"},
    {"BetHandler",
     "its operations do nothing and its fields are read by nothing; the promotion panels it would hold are "
     "Level_Selection's AdNo1 and AdNo2"},
    {"BulletSlowMotionByRayCast",
     "a second, physics-pushed kill bullet: the input layer's bullet template carries BulletSlowMotion, and "
     "two kill bullets would hand one hit back twice"},
    {"CharacterIK",
     "holds a posed character's hands in the animator's IK pass; the shipped people (zombies, the hostage) "
     "are posed by their own bodies"},
    {"DeathOnCollide", "a marker without behaviour that nothing reads; the levels kill with land mines"},
    {"Graphic", "a base of the UI widgets: placed as Image, Text and the rest, never alone"},
    {"Joint", "added to a zombie's body parts by its ragdoll when it dies, never authored"},
    {"LevelFix", "a marker without behaviour (it holds its character controller) that nothing reads"},
    {"LineRenderer", "the laser gun's beam; the arsenal carries no laser gun"},
    {"MapMarker", "a marker without behaviour, read by the bot's map of objectives"},
    {"MeshCollider", "collision for imported meshes; the shipped levels are built of boxes"},
    {"OnPickBomb",
     "the bomb's \"bombpick\" tag already picks it up through the player (caption, "
     "planting briefing); a second pick-up event would do that job twice"},
    {"PlayAnimHelper",
     "poses a character on the Character animator by name; no shipped figure runs that animator (zombies and "
     "the hostage have their own)"},
    {"RainShelterPreview",
     "a developer's aid that shows the rain depth map on a material; no player screen carries it"},
    {"ReplacementShader",
     "a whole-camera look (night vision, thermal) needs a shader of its own; the rain camera's depth target "
     "draws depth only already"},
    {"rewardScript",
     "does nothing when enabled; the completion dialog's reward video (DoubleCoinFun) already offers the "
     "bigger reward"},
    {"Selectable", "a base of the UI controls: placed as Button, Slider and Toggle, never alone"},
    {"ShatterDebris", "added to each piece by the shatter service when a thing shatters, never authored"},
    {"SmoothFollow",
     "its step runs only when a scene event calls it; the bullet camera's damped mode follows by the same "
     "step"},
    {"Sound",
     "every load of its scene keeps one more copy for good: menu music held by it would double on each "
     "return to the menu and play on into the levels, so the main menu plays its own"},
};

// Adds the class name of each component in the scene to `into`. It only adds, so one set can
// gather many scenes and a class placed many times appears once. Components without class info are
// passed over.
void collect(const Scene& scene, std::set<std::string>& into) {
    scene.forEach([&](GameObject* o) {
        for (const auto& c : o->components())
            if (const ClassInfo* info = c->classInfo()) into.insert(info->name);
    });
}

}  // namespace

// Builds one set of placed class names from three sources, namely the build list's scenes, the
// resource library and the persistent scene, then holds the registry against it. A registered
// class that can be created must be either in that set or in kUnplaced, and not in both.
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
        // An assert, because after a failed load the active scene would not be the one named in
        // the trace, and its classes would be credited to the wrong entry.
        ASSERT_TRUE(scenes->loadSceneNow(entry.index));
        // Collected inside the loop, since activeScene() gives only the scene loaded last.
        collect(fx.e().activeScene(), placed);
    }
    // Named resources are loaded when play asks for them: load them all.
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(GS_ASSETS_DIR) / "resources")) {
        if (file.path().extension() != ".json") continue;
        // A resource is asked for by its file name without the extension, so "crate.json" would be
        // requested as "crate". This only expects, so one broken file does not hide the others.
        EXPECT_NE(resources->get(file.path().stem().string()), nullptr) << file.path();
    }
    // Has to come after both loops: scene loads and the get() calls are what bring templates into
    // the library. Collected earlier, it would miss them and report their classes as unplaced.
    collect(resources->library(), placed);  // and every template the scenes referenced
    // Objects kept across scene loads are held here and not in the active scene, so the loop over
    // the build list would not see them.
    collect(fx.e().persistentScene(), placed);

    for (const ClassInfo* info : Registry::global().all()) {
        if (!info->create) continue;  // records, not behaviours
        const bool isPlaced = placed.count(info->name) > 0;
        const bool listed = kUnplaced.count(info->name) > 0;
        // Covers a class newly registered but placed nowhere: it needs either a place in a shipped
        // file or an entry in kUnplaced with its reason.
        EXPECT_TRUE(isPlaced || listed) << info->name << " is registered, but no shipped file places it";
        // Keeps the list from going stale. If a scene begins to use MapMarker, for example, it is
        // both placed and listed, and this fails until its entry is removed.
        EXPECT_FALSE(isPlaced && listed) << info->name << " is placed now: take it off the list";
    }
}
