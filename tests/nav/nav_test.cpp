// Navigation: the grid baked from the level, paths around walls, and agents walking them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

namespace {

class NavFixture : public EngineFixture {
public:
    NavFixture()
        : EngineFixture(0.02f),
          world((installPhysics(e()), *e().service<PhysicsWorld>())),
          grid((installNav(e()), *e().service<NavGrid>())) {
        box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    }
    GameObject& box(std::string name, Vec3 position, Vec3 size) {
        GameObject& o = spawn(std::move(name));
        o.transform().setPosition(position);
        o.add<BoxCollider>().size = size;
        return o;
    }
    NavMeshAgent& agent(Vec3 at) {
        GameObject& o = spawn("Hostage");
        o.transform().setPosition(at);
        return o.add<NavMeshAgent>();
    }
    PhysicsWorld& world;
    NavGrid& grid;
};

bool insideWall(Vec3 p) {
    return std::abs(p.x) < 5.25f && std::abs(p.z) < 0.25f;
}

float pathLength(Vec3 from, const std::vector<Vec3>& corners) {
    float d = 0;
    for (Vec3 c : corners) d += distance(from, c), from = c;
    return d;
}

}  // namespace

TEST(NavMeshAgentTest, WalksAroundAWallAndStopsAtItsStoppingDistance) {
    NavFixture f;
    f.box("Wall", {0, 1, 0}, {10, 2, 0.5f});
    auto& a = f.agent({0, 0, -4});
    a.speed = 4;
    a.stoppingDistance = 1;
    const Vec3 goal{0, 0, 4};
    ASSERT_TRUE(a.setDestination(goal));
    EXPECT_TRUE(a.pathPending());
    float widest = 0;
    bool crossed = false;
    for (int i = 0; i < 400; ++i) {
        f.stepFrames(1);
        Vec3 p = a.transform().position();
        widest = std::max(widest, std::abs(p.x));
        crossed |= insideWall(p);
    }
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(a.hasPath());
    EXPECT_FALSE(crossed) << "never through the wall";
    EXPECT_GT(widest, 5.0f) << "went round the end of the wall";
    Vec3 end = a.transform().position();
    EXPECT_NEAR(distance(end, goal), 1.0f, 0.05f);
    EXPECT_NEAR(a.remainingDistance(), 1.0f, 0.05f);
    EXPECT_NEAR(end.y, 0.0f, 1e-3f) << "on the floor";
    EXPECT_EQ(a.velocity(), Vec3(0));
    // It faced the way it walked last: toward the goal.
    Vec3 facing = a.transform().forward();
    EXPECT_GT(glm::dot(normalized(Vec3(facing.x, 0, facing.z)), normalized(goal - end)), 0.9f);
}

TEST(NavMeshAgentTest, PlansAgainWhenAWallAppearsOnItsWay) {
    NavFixture f;
    auto& a = f.agent({0, 0, -6});
    a.setDestination({0, 0, 6});
    f.stepFrames(20);
    ASSERT_LT(a.transform().position().z, -1.0f);
    f.box("Wall", {0, 1, 0}, {10, 2, 0.5f});
    bool crossed = false;
    for (int i = 0; i < 500; ++i) {
        f.stepFrames(1);
        crossed |= insideWall(a.transform().position());
    }
    EXPECT_FALSE(crossed);
    EXPECT_NEAR(distance(a.transform().position(), {0, 0, 6}), 0.0f, 0.05f);
}

TEST(NavMeshAgentTest, AnAgentSwitchedOffStaysPut) {
    struct Case {
        const char* name;
        bool hideObject;
    };
    for (Case c : {Case{"inactive object", true}, Case{"disabled agent", false}}) {
        SCOPED_TRACE(c.name);
        NavFixture f;
        auto& a = f.agent({0, 0, -4});
        ASSERT_TRUE(a.setDestination({0, 0, 4}));
        f.stepFrames(5);
        Vec3 held = a.transform().position();
        EXPECT_GT(held.z, -4.0f) << "it was walking";
        if (c.hideObject)
            a.gameObject().setActive(false);
        else
            a.setEnabled(false);
        EXPECT_FALSE(a.setDestination({4, 0, 4}));
        f.stepFrames(100);
        EXPECT_EQ(a.transform().position(), held);
    }
}

TEST(NavMeshAgentTest, SpeedAndStopsFollowTheGame) {
    NavFixture f;
    auto& a = f.agent({-8, 0, 0});
    a.speed = 1.5f;
    a.acceleration = 100;
    a.setDestination({8, 0, 0});
    f.stepSeconds(1.0);
    EXPECT_NEAR(a.transform().position().x, -6.5f, 0.05f);
    EXPECT_NEAR(a.velocity().x, 1.5f, 0.01f);
    a.speed = 0;  // what an idle hostage gets
    f.stepSeconds(0.2);
    float held = a.transform().position().x;
    f.stepSeconds(1.0);
    EXPECT_NEAR(a.transform().position().x, held, 1e-4f);
    a.speed = 4;
    a.isStopped = true;
    f.stepSeconds(1.0);
    EXPECT_NEAR(a.transform().position().x, held, 1e-4f);
    a.isStopped = false;
    a.warp({0, 0, 5});
    f.stepSeconds(3.0);
    EXPECT_NEAR(distance(a.transform().position(), {8, 0, 0}), 0.0f, 0.05f);
    a.resetPath();
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.setDestination({std::numeric_limits<float>::quiet_NaN(), 0, 0}));
}

TEST(NavGridTest, BakesAgainOnlyWhenTheLevelChanges) {
    NavFixture f;
    std::vector<Vec3> corners;
    ASSERT_TRUE(f.grid.findPath({0, 0, -4}, {0, 0, 4}, corners));
    EXPECT_EQ(corners.size(), 1u) << "open floor: straight there";
    ASSERT_TRUE(f.grid.findPath({0, 0, -4}, {0, 0, 4}, corners));
    EXPECT_EQ(f.grid.bakes(), 1);

    // A crate with a body is not level geometry; a new wall is.
    auto& crate = f.box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.add<Rigidbody>();
    f.stepFrames(2);
    ASSERT_TRUE(f.grid.findPath({0, 0, -4}, {0, 0, 4}, corners));
    EXPECT_EQ(f.grid.bakes(), 1);
    auto& wall = f.box("Wall", {0, 1, 0}, {10, 2, 0.5f});
    ASSERT_TRUE(f.grid.findPath({0, 0, -4}, {0, 0, 4}, corners));
    EXPECT_EQ(f.grid.bakes(), 2);
    EXPECT_GT(pathLength({0, 0, -4}, corners), 12.0f) << "round the wall";
    wall.setActive(false);
    ASSERT_TRUE(f.grid.findPath({0, 0, -4}, {0, 0, 4}, corners));
    EXPECT_NEAR(pathLength({0, 0, -4}, corners), 8.0f, 1e-3f);
}

TEST(NavGridTest, UnreachableGoalsGiveThePathToTheNearestCell) {
    NavFixture f;
    // A closed pen around the goal.
    f.box("North", {0, 1, 6}, {4, 2, 0.5f});
    f.box("South", {0, 1, 2}, {4, 2, 0.5f});
    f.box("East", {2, 1, 4}, {0.5f, 2, 4});
    f.box("West", {-2, 1, 4}, {0.5f, 2, 4});
    auto& a = f.agent({0, 0, -4});
    a.setDestination({0, 0, 4});
    f.stepSeconds(5.0);
    EXPECT_TRUE(a.pathPartial());
    Vec3 p = a.transform().position();
    EXPECT_FALSE(std::abs(p.x) < 2.25f && p.z > 1.75f && p.z < 6.25f) << "outside the pen";
    // The nearest open cells lie 3.25 from the goal, beside the pen or in front of it.
    EXPECT_LT(distance(p, {0, 0, 4}), 3.5f) << "as close as it gets";
    EXPECT_EQ(a.velocity(), Vec3(0));
}

TEST(NavGridTest, PathsOnAGivenGridKeepOffBlockedCorners) {
    // 5 x 5 cells of 1 unit; X is blocked.
    //   z=4 . . . . .
    //   z=3 . . . . .
    //   z=2 X X X . .
    //   z=1 . . . . .
    //   z=0 . . . . .
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> floor(25, 0.0f);
    for (int x = 0; x < 3; ++x) floor[2 * 5 + x] = nan;
    NavGrid grid;
    grid.setCells({0, 0, 0}, 5, 5, 1.0f, floor);
    std::vector<Vec3> corners;
    ASSERT_TRUE(grid.findPath({0.5f, 0, 0.5f}, {0.5f, 0, 4.5f}, corners));
    // Around the end of the row: through the open cell (3, 2) without clipping (2, 2).
    ASSERT_GE(corners.size(), 2u);
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        Vec3 a = corners[i], b = corners[i + 1];
        for (float t = 0; t <= 1; t += 0.01f) {
            Vec3 p = a + (b - a) * t;
            EXPECT_FALSE(p.z > 2 && p.z < 3 && p.x < 3) << "through a blocked cell at " << p.x << "," << p.z;
        }
    }
    EXPECT_EQ(corners.back(), Vec3(0.5f, 0, 4.5f));
    EXPECT_FALSE(grid.findPath({-50, 0, 0}, {0.5f, 0, 4.5f}, corners)) << "start far off the grid";
}
