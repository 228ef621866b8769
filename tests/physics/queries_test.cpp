// Ray, line and sphere casts and overlap spheres: masks, trigger choice, order and hit objects.
#include <gtest/gtest.h>

#include "tests/physics/physics_fixture.h"

using namespace gs;
using gs::test::PhysicsFixture;

namespace {
// Places colliders at known distances, mostly along z, and checks what casts and overlap queries
// report about them. Expected distances follow from the shapes: a box of depth 1 centred at z = 5
// is met at 4.5. Apart from the moved crate and the mesh filled in later, nothing steps a frame
// before querying, so the tests also require that new, disabled or hidden colliders take effect at
// once. Masks and the trigger choice then decide which of the shapes on the line count.
constexpr int kZombieLayer = 13;
constexpr int kWaterLayer = 18;
}  // namespace

TEST(PhysicsQueries, MaskWithoutZombieLayerPassesThroughToTheWall) {
    PhysicsFixture f;
    auto& zombie = f.box("Zombie", {0, 1, 5}, {1, 2, 1}, kZombieLayer);
    zombie.setTag("HitBox");
    f.box("Wall", {0, 1, 10}, {4, 4, 1});

    auto all = f.world.raycast({0, 1, 0}, vec3::forward, 100, kAllLayers);
    ASSERT_TRUE(all);
    EXPECT_EQ(&all->object(), &zombie);
    EXPECT_NEAR(all->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(all->point.z, 4.5f, 1e-3f);
    // The normal points back against the ray, out of the face that was hit.
    EXPECT_NEAR(all->normal.z, -1.0f, 1e-3f);

    // Clearing a single bit removes just the zombie's layer, so the ray goes on to the wall's face
    // at 10 - 0.5 = 9.5.
    auto past = f.world.raycast({0, 1, 0}, vec3::forward, 100, kAllLayers & ~layerBit(kZombieLayer));
    ASSERT_TRUE(past);
    EXPECT_EQ(past->object().name(), "Wall");
    EXPECT_NEAR(past->distance, 9.5f, 1e-3f);

    // The zombie's near face is at 4.5, half a unit beyond this ray's end.
    EXPECT_FALSE(f.world.raycast({0, 1, 0}, vec3::forward, 4.0f)) << "the ray stops at its length";
    EXPECT_FALSE(f.world.raycast({0, 1, 0}, vec3::back)) << "nothing behind";
}

TEST(PhysicsQueries, RaycastAllIsNearestFirstAndLinecastStopsAtItsEnd) {
    PhysicsFixture f;
    // Built out of order on purpose.
    f.box("Far", {0, 0, 9}, {1, 1, 1});
    f.box("Near", {0, 0, 3}, {1, 1, 1});
    f.box("Middle", {0, 0, 6}, {1, 1, 1}, kWaterLayer).setTag("Water");

    // The direction has length 2 rather than 1; the checks below rely on the order of the
    // distances and not on their exact values.
    auto hits = f.world.raycastAll({0, 0, 0}, {0, 0, 2}, kUnlimited);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object().name(), "Near");
    EXPECT_EQ(hits[1].object().name(), "Middle");
    EXPECT_EQ(hits[2].object().name(), "Far");
    EXPECT_LT(hits[0].distance, hits[1].distance);

    // The second trace below a water surface leaves the water layer out.
    auto below = f.world.raycast(hits[1].point, vec3::forward, 100, kAllLayers & ~layerBit(kWaterLayer));
    ASSERT_TRUE(below);
    EXPECT_EQ(below->object().name(), "Far");

    EXPECT_EQ(f.world.linecast({0, 0, 0}, {0, 0, 5})->object().name(), "Near");
    // The segment from z = 4 to 5 fits in the gap between Near, which ends at 3.5, and Middle,
    // which begins at 5.5.
    EXPECT_FALSE(f.world.linecast({0, 0, 4}, {0, 0, 5})) << "between two boxes";
}

TEST(PhysicsQueries, TriggersAreSeenOnlyWhenAskedFor) {
    PhysicsFixture f;
    auto& zone = f.box("Zone", {0, 0, 3}, {2, 2, 2});
    zone.get<BoxCollider>()->isTrigger = true;
    f.box("Wall", {0, 0, 8}, {2, 2, 1});

    struct Case {
        QueryTriggers triggers;
        const char* ray;
        std::size_t overlap;
    };
    // With triggers in use the zone is the first thing hit; when they are ignored, both casts must
    // go through it to the wall.
    for (Case c : {Case{QueryTriggers::Use, "Zone", 2}, Case{QueryTriggers::Ignore, "Wall", 1}}) {
        auto hit = f.world.raycast({0, 0, 0}, vec3::forward, 100, kAllLayers, c.triggers);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object().name(), c.ray);
        auto sweep = f.world.sphereCast({0, 0, 0}, 0.5f, vec3::forward, 100, kAllLayers, c.triggers);
        ASSERT_TRUE(sweep);
        EXPECT_EQ(sweep->object().name(), c.ray);
        // The sphere spans z = 3.5 to 7.5. It reaches into the zone, which ends at 4, and only
        // touches the wall's face at 7.5, so touching has to count as overlap.
        EXPECT_EQ(f.world.overlapSphere({0, 0, 5.5f}, 2.0f, kAllLayers, c.triggers).size(), c.overlap);
    }
}

TEST(PhysicsQueries, SphereCastAndOverlapRespectMasks) {
    PhysicsFixture f;
    // The ball covers x = 0.3 to 1.3, so a ray at x = 0 misses it. A sphere of radius 0.5 hits it
    // because the centres pass 0.8 apart, less than the radii's sum of 1; contact comes at 5 - 0.6
    // = 4.4.
    f.ball("Zombie", {0.8f, 0, 5}, 0.5f, kZombieLayer);  // off the ray's line, inside the sphere's
    f.box("Crate", {0, 0, 9}, {1, 1, 1});

    EXPECT_EQ(f.world.raycast({0, 0, 0}, vec3::forward)->object().name(), "Crate");
    auto wide = f.world.sphereCast({0, 0, 0}, 0.5f, vec3::forward);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->object().name(), "Zombie");
    EXPECT_LT(wide->distance, 5.0f);
    auto masked = f.world.sphereCast({0, 0, 0}, 0.5f, vec3::forward, 100, ~layerBit(kZombieLayer));
    EXPECT_EQ(masked->object().name(), "Crate");

    auto near = f.world.overlapSphere({0, 0, 5}, 1.0f, layerBit(kZombieLayer));
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject().name(), "Zombie");
    // Only layer 0 is asked for here, and the crate on it begins at z = 8.5, beyond the sphere's
    // reach of 6.
    EXPECT_TRUE(f.world.overlapSphere({0, 0, 5}, 1.0f, layerBit(0)).empty());
    EXPECT_TRUE(f.world.overlapSphere({0, 0, 20}, 1.0f).empty());
}

TEST(PhysicsQueries, AChildColliderOfABodyReportsTheBodysObject) {
    PhysicsFixture f;
    auto& zombie = f.spawn("Zombie");
    zombie.setTag("Flesh");
    zombie.transform().setPosition({0, 0, 5});
    auto& rb = zombie.add<Rigidbody>();
    rb.isKinematic = true;
    auto& head = f.box("Head", {0, 0, 5}, {0.5f, 0.5f, 0.5f}, kZombieLayer, &zombie);
    head.setTag("HitBox");

    auto hit = f.world.raycast({0, 0, 0}, vec3::forward);
    ASSERT_TRUE(hit);
    // The hit keeps both levels: collider names the exact child shape, while object() goes to the
    // owner of the body. Code that looks at the tag therefore sees Flesh, and must go through
    // collider to find HitBox.
    EXPECT_EQ(&hit->collider->gameObject(), &head);
    EXPECT_EQ(hit->rigidbody, &rb);
    EXPECT_EQ(hit->object().tag(), "Flesh");
}

TEST(PhysicsQueries, DisabledAndHiddenCollidersLeaveQueriesAtOnce) {
    PhysicsFixture f;
    auto& a = f.box("A", {0, 0, 3}, {1, 1, 1});
    auto& b = f.box("B", {0, 0, 6}, {1, 1, 1});
    f.box("C", {0, 0, 9}, {1, 1, 1});
    ASSERT_EQ(f.world.raycast({0, 0, 0}, vec3::forward)->object().name(), "A");
    a.get<BoxCollider>()->setEnabled(false);
    // No frame is stepped between these changes and the queries, so each switch must reach the
    // physics world immediately. Disabling a component and deactivating its whole object are both
    // covered, as is turning them on again.
    EXPECT_EQ(f.world.raycast({0, 0, 0}, vec3::forward)->object().name(), "B");
    b.setActive(false);
    EXPECT_EQ(f.world.raycast({0, 0, 0}, vec3::forward)->object().name(), "C");
    a.get<BoxCollider>()->setEnabled(true);
    b.setActive(true);
    EXPECT_EQ(f.world.raycast({0, 0, 0}, vec3::forward)->object().name(), "A");
}

TEST(PhysicsQueries, MovedAndMeshCollidersAreFoundWhereTheyAre) {
    PhysicsFixture f;
    auto& crate = f.box("Crate", {0, 0, 3}, {1, 1, 1});
    crate.transform().setPosition({5, 0, 3});
    // The crate was moved after its collider was added; this frame lets the world take up the new
    // position before both places are checked.
    f.stepFrames(1);
    EXPECT_FALSE(f.world.raycast({0, 0, 0}, vec3::forward, 10));
    EXPECT_TRUE(f.world.raycast({5, 0, 0}, vec3::forward, 10));

    // A ground quad of two triangles, scaled by its object.
    auto& ground = f.spawn("Ground");
    // The scale stretches the quad from 5 to 10 units either side, so the ray at x = 8, z = 8 hits
    // only if scale is applied. It starts at y = 5 and meets the ground at -1, hence the distance
    // of 6.
    ground.transform().setLocalScale({2, 1, 2});
    ground.transform().setPosition({0, -1, 0});
    ground.add<MeshCollider>().setMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    auto down = f.world.raycast({8, 5, 8}, vec3::down);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->object().name(), "Ground");
    EXPECT_NEAR(down->distance, 6.0f, 1e-3f);
    EXPECT_NEAR(down->normal.y, 1.0f, 1e-3f);
}

TEST(PhysicsQueries, CastsDoNotSeeWhatTheyStartInside) {
    // The melee strike casts from the camera, inside the player's own capsule.
    PhysicsFixture f;
    f.box("Crate", {0, 0, 0}, {2, 2, 2});
    f.ball("Ball", {0, 0, -5}, 1);
    f.box("Wall", {0, 0, 5}, {2, 2, 1});
    for (Vec3 origin : {Vec3(0, 0, 0), Vec3(0, 0, -5)}) {
        SCOPED_TRACE(origin.z);
        auto ray = f.world.raycast(origin, vec3::forward);
        auto sphere = f.world.sphereCast(origin, 0.3f, vec3::forward);
        ASSERT_TRUE(ray && sphere);
        // From the crate's centre the next shape is the wall at distance 4.5; from the ball's
        // centre it is the crate's face at z = -1, 4 units away.
        const char* expected = origin.z == 0 ? "Wall" : "Crate";
        EXPECT_EQ(ray->object().name(), expected);
        EXPECT_EQ(sphere->object().name(), expected);
        // Against a flat face the sphere's front touches first, so its centre travels one radius
        // less than the ray: 4.2 against 4.5 for the first origin.
        EXPECT_NEAR(sphere->distance, ray->distance - 0.3f, 0.01f);
    }
}

TEST(PhysicsQueries, AMeshWithBadIndicesKeepsItsGoodTrianglesAndSaysSo) {
    PhysicsFixture f;
    // The parent gives the object the path Level/Ground, which the logged message is expected to
    // contain.
    auto& ground = f.spawn("Ground", &f.spawn("Level"));
    auto& mesh = ground.add<MeshCollider>();
    // The second triangle names a vertex that is not there; a stray index trails at the end.
    mesh.setMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}}, {0, 1, 2, 0, 2, 7, 1});
    // The point x = -4, z = 0 lies within the first triangle, which must survive although the
    // second one is dropped.
    EXPECT_TRUE(f.world.raycast({-4, 1, 0}, vec3::down, 2));
    EXPECT_TRUE(
        f.logged("MeshCollider: Level/Ground has triangles with missing vertices; they are left out"));

    auto& empty = f.spawn("Empty").add<MeshCollider>();
    // A collider with no mesh set must be harmless and simply not be found; the other ground ends
    // at x = 5, far from this ray.
    EXPECT_FALSE(f.world.raycast({20, 1, 0}, vec3::down, 2));
    empty.setMesh({{15, 0, -5}, {15, 0, 5}, {25, 0, 5}}, {0, 1, 2});  // filled in later: found then
    f.stepFrames(1);
    EXPECT_TRUE(f.world.raycast({20, 1, 0}, vec3::down, 2));
}
