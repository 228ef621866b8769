// Named resources: names that would leave the folder, references to templates from scene files.
// (The shipped reward markers are game objects: the game's suite loads them.)
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "tests/scene/temp_assets.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;
using gs::test::TempAssets;

namespace {

// Its one reference field takes a string from the scene file, so the tests can see what the loader
// resolved that string to.
class Spawner : public Behaviour {
public:
    Ref<GameObject> marker;
    static void reflect(Reflect<Spawner>& r) { r.field("marker", &Spawner::marker); }
};

TEST(Resources, NamesLeavingTheFolderAreRefused) {
    TempAssets dir;
    dir.write("resources/ok.json", R"({"object": {"name": "Ok"}})");
    // This file really exists one level above resources/, so a refusal of "../secret" comes from
    // the check on the name and not from a file that happens to be absent.
    dir.write("secret.json", R"({"object": {"name": "Secret"}})");
    EngineFixture f;
    installScene(f.e(), dir.root(), true);
    // The names are std::string because one holds a NUL byte. The explicit length 16 counts it:
    // "ok" is 2, the NUL 1, "/../../secret" 13. That name also contains "..", so its expected
    // reason fixes that the NUL is reported first.
    const struct {
        std::string name, line;
    } cases[] = {
        {"../secret", "Resources: refused name \"../secret\" (\"..\" in path)"},
        {"sub/../../secret", "Resources: refused name \"sub/../../secret\" (\"..\" in path)"},
        {(dir.root() / "secret").string(),
         "Resources: refused name \"" + (dir.root() / "secret").string() + "\" (absolute path)"},
        {"..\\secret", "Resources: refused name \"..\\secret\" (backslash in name)"},
        {std::string("ok\0/../../secret", 16),
         "Resources: refused name \"" + std::string("ok\0/../../secret", 16) + "\" (NUL in name)"},
        {"", "Resources: refused name \"\" (empty name)"},
        {"missing", "Resources: no resource \"missing\""},
    };
    // Comparing the whole log, cleared before each case, proves that a refusal prints exactly one
    // line.
    for (auto& c : cases) {
        f.e().logger().clear();
        EXPECT_EQ(Resources::load(f.e(), c.name), nullptr);
        EXPECT_EQ(f.log(), std::vector<std::string>{c.line});
    }
    // The control case: a plain name in the same folder loads, so the nulls above are not caused
    // by a bad setup.
    EXPECT_NE(Resources::load(f.e(), "ok"), nullptr);
}

TEST(Resources, SceneFieldsReferToTemplatesByResourceOrPrefab) {
    Registry::global().add<Spawner>("Spawner");
    TempAssets dir;
    dir.write("resources/50.json", R"({"object": {"name": "Fifty"}})");
    dir.write("prefabs/bullet.json", R"({"object": {"name": "Bullet", "children": [{"name": "Trail"}]}})");
    // A and B are sound and C is not, so the error must name C, and one bad reference fails the
    // whole load.
    dir.write("scenes/s.json", R"({"objects": [
        {"name": "A", "components": [{"class": "Spawner", "fields": {"marker": "resource:50"}}]},
        {"name": "B", "components": [{"class": "Spawner", "fields": {"marker": "prefab:prefabs/bullet.json"}}]},
        {"name": "C", "components": [{"class": "Spawner", "fields": {"marker": "resource:nope"}}]}]})");
    EngineFixture f;
    installScene(f.e(), dir.root(), true);
    auto& res = *f.e().service<Resources>();
    SceneLoader loader(f.e(), dir.root());
    // The loader gets its templates from the Resources service, which is why the references below
    // can be compared with what that service returns.
    loader.setTemplateSource(res.templateSource());
    try {
        loader.loadScene("scenes/s.json", "S", 0);
        FAIL() << "a missing resource must not load";
    } catch (const LoadError& e) {
        EXPECT_STREQ(e.what(), "scenes/s.json: C: Spawner.marker: dangling reference to \"resource:nope\"");
    }
    dir.write("scenes/s.json", R"({"objects": [
        {"name": "A", "components": [{"class": "Spawner", "fields": {"marker": "resource:50"}}]},
        {"name": "B", "components": [{"class": "Spawner", "fields": {"marker": "prefab:prefabs/bullet.json"}}]}]})");
    // The same loader reads the rewritten file, so the earlier failure must leave nothing behind
    // in it.
    auto scene = loader.loadScene("scenes/s.json", "S", 0);
    // Pointer equality: the field refers to the shared template itself, not to a copy made for
    // this scene.
    EXPECT_EQ(scene->find("A")->get<Spawner>()->marker.get(), Resources::load(f.e(), "50"));
    GameObject* bullet = scene->find("B")->get<Spawner>()->marker.get();
    ASSERT_NE(bullet, nullptr);
    // A prefab named by a field is a template in the library scene. It does not become an object
    // of the loaded scene.
    EXPECT_EQ(&bullet->scene(), &res.library());
    EXPECT_NE(bullet->find("Trail"), nullptr);
}

}  // namespace
