// Navigation: the mesh baked from the level, paths around walls, and agents walking them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

namespace {

class NavFixture : public EngineFixture {
public:
    // Each initializer installs a service and then binds a reference to it. Members are
    // initialized in the order they are declared, so world must stay declared before nav for
    // physics to be installed first.
    NavFixture()
        : EngineFixture(0.02f),
          world((installPhysics(e()), *e().service<PhysicsWorld>())),
          nav((installNav(e()), *e().service<NavMesh>())) {
        // The floor's top lies at y = 0 and reaches 10 units from the center each way.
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
    NavMesh& nav;
};

// Matches the wall of 10 by 0.5 used in these tests: exactly its half thickness in z, but a
// quarter unit past its ends in x, so cutting the corner too closely counts as crossing as well.
bool insideWall(Vec3 p) {
    return std::abs(p.x) < 5.25f && std::abs(p.z) < 0.25f;
}

// The corners leave out the start and end with the goal, so the first leg is measured from the
// point passed in. That parameter is a copy and moves along as the previous corner; an empty path
// has length 0.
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
    // Accepting a destination only queues the planning; the path itself comes during the frames
    // that follow.
    EXPECT_TRUE(a.pathPending());
    float widest = 0;
    bool crossed = false;
    // 400 frames of 0.02 s make 8 seconds, or 32 units at speed 4. The way round is about 13, so
    // the agent has long come to rest when the loop ends.
    for (int i = 0; i < 400; ++i) {
        f.stepFrames(1);
        Vec3 p = a.transform().position();
        widest = std::max(widest, std::abs(p.x));
        // The flag stays set once raised, so a single frame inside the wall fails the test even if
        // the agent comes out again.
        crossed |= insideWall(p);
    }
    EXPECT_FALSE(a.pathPending());
    // Arriving does not drop the path: it is still held, with the stopping distance left over as
    // the remaining distance.
    EXPECT_TRUE(a.hasPath());
    EXPECT_FALSE(crossed) << "never through the wall";
    EXPECT_GT(widest, 5.0f) << "went round the end of the wall";
    Vec3 end = a.transform().position();
    EXPECT_NEAR(distance(end, goal), 1.0f, 0.05f);
    EXPECT_NEAR(a.remainingDistance(), 1.0f, 0.05f);
    EXPECT_NEAR(end.y, 0.0f, 0.03f) << "on the floor";
    EXPECT_EQ(a.velocity(), Vec3(0));
    // It faced the way it walked last: toward the goal.
    Vec3 facing = a.transform().forward();
    EXPECT_GT(glm::dot(normalized(Vec3(facing.x, 0, facing.z)), normalized(goal - end)), 0.9f);
}

TEST(NavMeshAgentTest, PlansAgainWhenAWallAppearsOnItsWay) {
    NavFixture f;
    auto& a = f.agent({0, 0, -6});
    a.setDestination({0, 0, 6});
    // 0.4 seconds gets the agent going but not as far as the wall's place at z = 0. The assertion
    // guards this, as otherwise the wall could appear on top of the agent or behind it.
    f.stepFrames(20);
    ASSERT_LT(a.transform().position().z, -1.0f);
    f.box("Wall", {0, 1, 0}, {10, 2, 0.5f});
    bool crossed = false;
    // No new destination is set after the wall appears, so the agent itself has to notice that its
    // old path no longer holds.
    for (int i = 0; i < 500; ++i) {
        f.stepFrames(1);
        crossed |= insideWall(a.transform().position());
    }
    EXPECT_FALSE(crossed);
    EXPECT_NEAR(distance(a.transform().position(), {0, 0, 6}), 0.0f, 0.05f);
}

TEST(NavMeshAgentTest, AgentsConvergingOnOnePointEndApart) {
    NavFixture f;
    std::vector<NavMeshAgent*> crowd;
    for (int i = 0; i < 20; ++i) {
        // Twenty agents, 18 degrees apart on a circle of radius 7, start about 2.2 units from
        // their neighbors.
        float a = static_cast<float>(i) * 6.2831853f / 20;
        auto& ag = f.agent({7 * std::cos(a), 0, 7 * std::sin(a)});
        ag.stoppingDistance = 0.5f;
        crowd.push_back(&ag);
    }
    f.stepFrames(2);
    for (auto* ag : crowd) ASSERT_TRUE(ag->setDestination({0, 0, 0}));
    f.stepFrames(600);
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        Vec3 p = crowd[i]->transform().position();
        // They cannot all stand on the one point, so it is enough to end within 4 units of it.
        EXPECT_LT(std::hypot(p.x, p.z), 4.0f) << "agent " << i << " never came";
        // Starting at i + 1 checks each pair once. The distance is taken flat on the floor, and
        // 0.02 of overlap between the two radii is tolerated.
        for (std::size_t j = i + 1; j < crowd.size(); ++j) {
            Vec3 q = crowd[j]->transform().position();
            EXPECT_GE(std::hypot(p.x - q.x, p.z - q.z), crowd[i]->radius + crowd[j]->radius - 0.02f)
                << "agents " << i << " and " << j;
        }
    }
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
        // The agent walks first, so that switching it off interrupts a path under way rather than
        // one that never began.
        f.stepFrames(5);
        Vec3 held = a.transform().position();
        EXPECT_GT(held.z, -4.0f) << "it was walking";
        if (c.hideObject)
            a.gameObject().setActive(false);
        else
            a.setEnabled(false);
        // While switched off, the agent refuses a new destination, and the comparison below is
        // exact because not even a small drift is allowed.
        EXPECT_FALSE(a.setDestination({4, 0, 4}));
        f.stepFrames(100);
        EXPECT_EQ(a.transform().position(), held);
    }
}

TEST(NavMeshAgentTest, SpeedAndStopsFollowTheGame) {
    NavFixture f;
    auto& a = f.agent({-8, 0, 0});
    a.speed = 1.5f;
    // One step adds up to 100 * 0.02 = 2 to the speed, more than the 1.5 wanted, so there is
    // practically no run-up and one second leads from -8 to -6.5.
    a.acceleration = 100;
    a.setDestination({8, 0, 0});
    f.stepSeconds(1.0);
    EXPECT_NEAR(a.transform().position().x, -6.5f, 0.05f);
    EXPECT_NEAR(a.velocity().x, 1.5f, 0.01f);
    a.speed = 0;  // what an idle hostage gets
    // The agent gets a moment to come to a halt before the place it must hold is noted.
    f.stepSeconds(0.2);
    float held = a.transform().position().x;
    f.stepSeconds(1.0);
    EXPECT_NEAR(a.transform().position().x, held, 1e-4f);
    a.speed = 4;
    // The speed is back at 4, so now the flag alone keeps the agent in place.
    a.isStopped = true;
    f.stepSeconds(1.0);
    EXPECT_NEAR(a.transform().position().x, held, 1e-4f);
    a.isStopped = false;
    // Warping keeps the destination: none is set again, yet the agent walks on to the old goal.
    // That is sqrt(89), about 9.4 units, or 2.4 seconds at speed 4.
    a.warp({0, 0, 5});
    f.stepSeconds(4.0);
    EXPECT_NEAR(distance(a.transform().position(), {8, 0, 0}), 0.0f, 0.05f);
    a.resetPath();
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.setDestination({std::numeric_limits<float>::quiet_NaN(), 0, 0}));
}

TEST(NavMeshTest, BakesAgainOnlyForALevelNotSeenBefore) {
    NavFixture f;
    std::vector<Vec3> corners;
    // The first query bakes the mesh. The second finds the level unchanged and uses the same one,
    // so the count stays at 1.
    ASSERT_TRUE(f.nav.findPath({0, 0, -4}, {0, 0, 4}, corners));
    EXPECT_EQ(corners.size(), 1u) << "open floor: straight there";
    ASSERT_TRUE(f.nav.findPath({0, 0, -4}, {0, 0, 4}, corners));
    EXPECT_EQ(f.nav.bakes(), 1);

    // A crate with a body is not level geometry; a new wall is.
    auto& crate = f.box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.add<Rigidbody>();
    f.stepFrames(2);
    ASSERT_TRUE(f.nav.findPath({0, 0, -4}, {0, 0, 4}, corners));
    EXPECT_EQ(f.nav.bakes(), 1);
    auto& wall = f.box("Wall", {0, 1, 0}, {10, 2, 0.5f});
    ASSERT_TRUE(f.nav.findPath({0, 0, -4}, {0, 0, 4}, corners));
    EXPECT_EQ(f.nav.bakes(), 2);
    // Straight across is 8 units; round the wall's end at x = 5 it is about 2 * 6.4 = 12.8.
    EXPECT_GT(pathLength({0, 0, -4}, corners), 12.0f) << "round the wall";
    // Without the wall the level equals the first one again. The count of 2 at the end covers this
    // change too, so neither going back nor returning the wall may bake.
    wall.setActive(false);
    ASSERT_TRUE(f.nav.findPath({0, 0, -4}, {0, 0, 4}, corners));
    EXPECT_NEAR(pathLength({0, 0, -4}, corners), 8.0f, 0.05f);
    // A level that comes back (a train that leaves and returns) is not baked again.
    wall.setActive(true);
    ASSERT_TRUE(f.nav.findPath({0, 0, -4}, {0, 0, 4}, corners));
    EXPECT_GT(pathLength({0, 0, -4}, corners), 12.0f);
    EXPECT_EQ(f.nav.bakes(), 2);
}

TEST(NavMeshTest, UnreachableGoalsGiveThePathToTheNearestPoint) {
    NavFixture f;
    // A closed pen around the goal.
    f.box("North", {0, 1, 6}, {4, 2, 0.5f});
    // With the other three walls this closes off a pen whose outer faces lie at x = -2.25 and 2.25
    // and at z = 1.75 and 6.25, with the goal in the middle.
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
    // Having come as close as it can, the agent stands still instead of pushing against the pen.
    EXPECT_EQ(a.velocity(), Vec3(0));
}

TEST(NavMeshTest, LinksJoinWhatTheFloorDoesNot) {
    // Two floors, the second a storey up with no way up but the link (a ladder, say).
    auto quad = [](std::vector<float>& v, std::vector<int>& t, float x0, float x1, float y) {
        // The index of the first new vertex has to be taken before the insertion: 0 for the first
        // quad, 4 for the second. The corners run so that, by the right-hand rule, both triangles
        // face up.
        int first = static_cast<int>(v.size() / 3);
        v.insert(v.end(), {x0, y, 0, x0, y, 6, x1, y, 6, x1, y, 0});
        t.insert(t.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    };
    std::vector<float> v;
    std::vector<int> t;
    quad(v, t, 0, 6, 0);
    quad(v, t, 8, 14, 2.5f);
    EngineFixture f(0.02f);
    installNav(f.e());
    NavMesh& nav = *f.e().service<NavMesh>();
    const Vec3 ground{1, 0, 3}, platform{13, 2.5f, 3};
    std::vector<Vec3> corners;
    bool complete = true;
    nav.setGeometry(v, t);
    // A goal out of reach still counts as a path found; only the flag tells that it ends early.
    // The flag starts out true, so the false below must have come from the call.
    ASSERT_TRUE(nav.findPath(ground, platform, corners, &complete));
    EXPECT_FALSE(complete) << "no way up without the link";
    EXPECT_LT(corners.back().x, 6.0f) << "the path ends at the ground's edge";

    // Each end of the link lies 0.6 inside the edge of its floor, and between them it spans the
    // gap of 2 units and the rise of 2.5.
    nav.setGeometry(v, t, {NavLink{{5.4f, 0, 3}, {8.6f, 2.5f, 3}, 0.5f, true}});
    ASSERT_TRUE(nav.findPath(ground, platform, corners, &complete));
    EXPECT_TRUE(complete);
    ASSERT_TRUE(nav.findPath(platform, ground, corners, &complete));
    EXPECT_TRUE(complete) << "both ways";

    GameObject& o = f.spawn("Climber");
    o.transform().setPosition(ground);
    auto& a = o.add<NavMeshAgent>();
    a.speed = 3;
    ASSERT_TRUE(a.setDestination(platform));
    f.stepSeconds(8);
    EXPECT_LT(distance(o.transform().position(), platform), 0.2f) << "it took the link";
    // A goal that cannot be reached gives a partial path, but a start this far from the mesh gives
    // none at all.
    EXPECT_FALSE(nav.findPath({-50, 0, 0}, platform, corners)) << "start far off the mesh";
}

TEST(NavMeshTest, ABakeKeptInTheCacheFolderComesBackWithoutANewBake) {
    // A floor with a wall across it, as triangles.
    std::vector<float> v = {-6, 0, -6, -6, 0, 6, 6, 0, 6, 6, 0, -6};
    std::vector<int> t = {0, 1, 2, 0, 2, 3};
    const float wall[8][3] = {{-4, 0, -0.25f}, {4, 0, -0.25f}, {4, 0, 0.25f}, {-4, 0, 0.25f},
                              {-4, 2, -0.25f}, {4, 2, -0.25f}, {4, 2, 0.25f}, {-4, 2, 0.25f}};
    // The floor uses vertices 0 to 3, so the wall's corners become 4 to 11, the numbers in the
    // index list below.
    for (auto& p : wall) v.insert(v.end(), {p[0], p[1], p[2]});
    for (int i : {4, 5, 6, 4, 6, 7, 4, 8, 9, 4, 9, 5, 5, 9, 10, 5, 10, 6, 6, 10, 11, 6, 11, 7, 7, 11, 8, 7, 8, 4,
                  8, 11, 10, 8, 10, 9})
        t.push_back(i);
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "navcache_test";
    // Files left by an earlier run would be read instead of baked and spoil the first count.
    std::filesystem::remove_all(dir);
    auto plan = [&](NavMesh& nav, std::vector<Vec3>& corners) {
        // The folder is set before the geometry, so it is known by the time the query needs a
        // mesh.
        nav.setCacheDir(dir.string());
        nav.setGeometry(v, t);
        return nav.findPath({0, 0, -4}, {0, 0, 4}, corners);
    };
    std::vector<Vec3> baked, read, again;
    NavMesh first;
    ASSERT_TRUE(plan(first, baked));
    EXPECT_EQ(first.bakes(), 1);
    EXPECT_GT(pathLength({0, 0, -4}, baked), 9.0f) << "round the wall";

    // A separate object shares nothing with the first but the folder, so zero bakes with one read
    // means the mesh came from disk. The corners must match exactly.
    NavMesh second;
    ASSERT_TRUE(plan(second, read));
    EXPECT_EQ(second.bakes(), 0);
    EXPECT_EQ(second.bakesRead(), 1);
    EXPECT_EQ(read, baked);

    // A damaged file is baked again, not believed.
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        // Opening for both reading and writing keeps the contents. One byte in the middle is
        // overwritten and the size stays the same, so only a check of the contents can notice. The
        // stream closes at the end of each round, before the third mesh reads the file.
        std::fstream io(f.path(), std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(static_cast<std::streamoff>(std::filesystem::file_size(f.path()) / 2));
        io.put('\x5a');
    }
    NavMesh third;
    ASSERT_TRUE(plan(third, again));
    EXPECT_EQ(third.bakes(), 1);
    EXPECT_EQ(again, baked);
    std::filesystem::remove_all(dir);
}
