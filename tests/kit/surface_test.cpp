// What a collider is made of: the authored field, then the tags and layers, then the material of
// the model part nearest the point; and what lies under a point (a painted road over the ground,
// water waded into).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kit/surface.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "tests/kit/enemy_fixture.h"

namespace gs::test {
namespace {

// The mesh name doubles as the object's name. With an empty material list the renderer gets no
// materials of its own, and the surface then has to come from the model's own parts, as with the
// bench and the crate below.
GameObject& thing(ZombieFixture& f, const char* mesh, std::vector<const char*> materials, Vec3 at = {0, 0, 0}) {
    GameObject& o = f.spawn(mesh);
    o.transform().setPosition(at);
    o.add<BoxCollider>();
    auto& r = o.add<MeshRenderer>();
    r.mesh = mesh;
    for (const char* m : materials) r.materials.push_back(MaterialLibrary::global().load(m));
    return o;
}

TEST(SurfaceKinds, TheAuthoredFieldThenTagsAndLayersThenTheLook) {
    struct Case {
        const char* what;
        Surface authored;
        const char* tag;
        int layer;
        const char* material;  // null: no renderer
        Surface expected;
    };
    // Rows carry conflicting clues where precedence matters. The first has a Metal tag and a
    // Concrete material, yet the authored Wood wins; the second is drawn in Metal, yet its Flesh
    // tag wins. Auto means that nothing was authored, and a thing without any clue counts as
    // Stone.
    const Case cases[] = {
        {"authored over everything", Surface::Wood, "Metal", 0, "Concrete", Surface::Wood},
        {"zombie flesh", Surface::Auto, "Flesh", 0, "Metal", Surface::Flesh},
        {"a head box", Surface::Auto, "HitBox", 0, nullptr, Surface::Flesh},
        {"a tagged water surface", Surface::Auto, "Water", 0, nullptr, Surface::Water},
        {"a metal tag", Surface::Auto, "Metal", 0, "Wood", Surface::Metal},
        {"the zombie layer", Surface::Auto, "Untagged", 13, "ZombieShirt", Surface::Flesh},
        {"the water layer", Surface::Auto, "Untagged", 18, nullptr, Surface::Water},
        {"wood", Surface::Auto, "Untagged", 0, "Wood", Surface::Wood},
        {"brick", Surface::Auto, "Untagged", 0, "Brick", Surface::Stone},
        {"a painted car", Surface::Auto, "Untagged", 0, "Paint", Surface::Metal},
        {"grass", Surface::Auto, "Untagged", 0, "Grass", Surface::Grass},
        {"a tent", Surface::Auto, "Untagged", 0, "Cloth", Surface::Soft},
        {"nothing to go by", Surface::Auto, "Untagged", 0, nullptr, Surface::Stone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZombieFixture f;
        GameObject& o = f.spawn("Thing");
        o.setTag(c.tag);
        o.setLayer(c.layer);
        auto& col = o.add<BoxCollider>();
        col.surface = c.authored;
        if (c.material) o.add<MeshRenderer>().materials = {MaterialLibrary::global().load(c.material)};
        // Asking by collider and asking by object must agree, even though the authored field sits
        // on the collider alone.
        EXPECT_EQ(surfaceOf(col), c.expected);
        EXPECT_EQ(surfaceOf(o), c.expected);
    }
}

TEST(SurfaceKinds, TheModelPartNearestThePointDecides) {
    ZombieFixture f;
    // The bench stands at x = 10 rather than at the origin, so the points below work only if they
    // are taken as world positions: the leg is 0.85 to the side of the bench's center.
    GameObject& bench = thing(f, "Bench", {}, {10, 0, 0});
    const Collider& c = *bench.get<Collider>();
    EXPECT_EQ(surfaceOf(c, Vec3{10, 0.5f, 0}), Surface::Wood) << "the seat";
    EXPECT_EQ(surfaceOf(c, Vec3{10.85f, 0.2f, -0.3f}), Surface::Metal) << "a leg";
    EXPECT_EQ(surfaceOf(c), Surface::Wood) << "without a point: the biggest part";
}

TEST(SurfaceKinds, UnderAPointARoadPaintedOnTheGroundAndWaterWadedInto) {
    ZombieFixture f;
    // One unit thick and centered at -0.5, the ground has its top at y = 0.
    GameObject& ground = thing(f, "Cube", {"Ground"}, {0, -0.5f, 0});
    ground.transform().setLocalScale({40, 1, 40});
    // The road has a renderer but no collider, so a physics query by itself would report the
    // ground beneath it. It has to be found by what is drawn.
    GameObject& road = f.spawn("Road");
    road.add<MeshRenderer>().mesh = "Road";
    road.transform().setLocalScale({30, 1, 6});
    thing(f, "Crate", {}, {8, 0, 8});
    GameObject& pond = f.spawn("Pond");
    pond.setTag("Water");
    pond.transform().setPosition({-8, 0, 8});
    pond.transform().setLocalScale({4, 1.2f, 4});
    // A trigger does not hold anything up, so feet can be inside the water. With a unit box the
    // scale of 1.2 puts its surface at y = 0.6: the query from 0.2 starts inside the pond, the one
    // from 1.5 above it.
    pond.add<BoxCollider>().isTrigger = true;
    f.stepFrames(1);
    EXPECT_EQ(surfaceBelow(f.e(), {0, 1, 0}), Surface::Stone) << "asphalt";
    EXPECT_EQ(surfaceBelow(f.e(), {0, 1, 10}), Surface::Dirt) << "off the road";
    EXPECT_EQ(surfaceBelow(f.e(), {8, 1.5f, 8}), Surface::Wood) << "on the crate";
    EXPECT_EQ(surfaceBelow(f.e(), {-8, 0.2f, 8}), Surface::Water) << "feet in the pond";
    EXPECT_EQ(surfaceBelow(f.e(), {-8, 1.5f, 8}), Surface::Water) << "above it";
    // With no collider below, the answer is Dirt, unlike the Stone given for a collider that
    // offers no clue.
    EXPECT_EQ(surfaceBelow(f.e(), {100, 1, 100}), Surface::Dirt) << "nothing below";
    EXPECT_EQ(surfaceName(Surface::Gravel), "Gravel");
}

// A level's new material that no surface knows would sound and splash as plain stone: every lit
// material a thing is drawn with (skies, particles and glows are not things) names its surface.
TEST(SurfaceKinds, EveryShippedMaterialOfAThingIsASurface) {
    // Counts the materials really tested. Without the check at the end, a folder with nothing
    // suitable in it would let the loop pass without proving anything.
    int checked = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(GS_ASSETS_DIR) + "/materials")) {
        // Materials are loaded by file name without folder or extension.
        std::string name = e.path().stem().string();
        MaterialRef m = MaterialLibrary::global().load(name);
        // The null test comes first, so a file that does not load is skipped before its shader is
        // read.
        if (!m || m->shader != "Standard" || name == "BloodSplat") continue;  // a splat marks what lies under it
        ++checked;
        // Auto is the answer for a name no surface claims, so a new lit material fails here until
        // it is given one.
        EXPECT_NE(surfaceOfMaterial(name), Surface::Auto) << name;
    }
    EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace gs::test
