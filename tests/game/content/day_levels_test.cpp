// The day campaign as shipped: every level starts headless and its zombies come for a player who
// walks in; the beacon chain of Main Street, the harbour's evacuation and the two-part hospital
// story play through on the real scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/level/game_play.h"
#include "game/level/type_writer_effects.h"
#include "game/objectives/air_drop.h"
#include "game/objectives/air_drop_controller.h"
#include "game/objectives/check_points.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/first_person_player.h"
#include "platform/nav/nav.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_script.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;

namespace {

// The day scene on a headless engine, one level selected, its briefing skipped by its button.
struct DayLevel {
    // The level number has to be in the store before the scene loads, and GamePlay::instance and
    // the player are looked up only after it. Long tests pass 0.05 as the frame time to get
    // through their seconds in fewer frames.
    explicit DayLevel(int level, float frameTime = 1.0f / 60.0f) : fx(frameTime) {
        test::installWholeGame(fx.e());
        store = fx.e().service<SettingsStore>();
        store->setInt(keys::SelectedLevel, level);
        loaded = fx.e().service<SceneManager>()->loadSceneNow("GamePlay");
        gp = GamePlay::instance.get();
        player = fx.e().findWithTag("Player");
    }
    // What a player does: waits for the briefing to open, then taps SKIP.
    void skipBriefing() {
        fx.stepSeconds(0.5);
        // The result is kept instead of asserted, so a caller that depends on the tap has to check
        // skipped itself.
        skipped = click(fx.e(), "Canvas/ObjectivePanel/SkipButton");
        fx.stepFrames(2);
    }
    // Places the player there at once, with no path walked in between. The height of p is ignored
    // in favour of the player's own 1.05, so ground positions can be passed as they are. The
    // frames afterwards give triggers and zombies time to notice.
    void walkTo(Vec3 p, int frames = 6) {
        player->transform().setPosition({p.x, 1.05f, p.z});
        fx.stepFrames(frames);
    }
    GameObject* find(const std::string& path) { return fx.e().find(path); }
    // The supply-drop rig the player carries (it switches itself on where a level has drops).
    AirDropController* airDrops() {
        // The search has to include inactive children, because on levels without drops the rig is
        // switched off and is still expected to be found.
        GameObject* rig = find("Player/AirDrops");
        return rig ? rig->getInChildren<AirDropController>(true) : nullptr;
    }
    // A path that finds nothing counts as not shown, so a false answer does not tell a hidden
    // object from a removed one.
    bool shown(const std::string& path) {
        GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }

    test::EngineFixture fx;
    SettingsStore* store = nullptr;
    bool loaded = false, skipped = false;
    // Borrowed from the engine inside fx, like store and player, so they must not outlive this
    // DayLevel.
    GamePlay* gp = nullptr;
    GameObject* player = nullptr;
};

// Supply crates in the air or on the ground, not yet opened.
int crates(Engine& e) {
    return static_cast<int>(e.findObjectsOfType<AirDrop>().size());
}

// Ground distance: the player's origin stands a metre above a zombie's feet.
float gapTo(const EnemyAgent& a, const GameObject& to) {
    Vec3 d = a.transform().position() - to.transform().position();
    d.y = 0;
    return length(d);
}

}  // namespace

TEST(DayLevels, EveryLevelStartsAndItsZombiesHuntAPlayerWhoWalksIn) {
    // The expected totalEnemies, indexed by level. A level may hold more agents than this, but not
    // fewer.
    const int targets[] = {3, 4, 6, 7, 8, 9, 10, 10, 10, 12};
    for (int level = 0; level <= 9; ++level) {
        SCOPED_TRACE("day level " + std::to_string(level));
        DayLevel s(level);
        // A fatal check leaves the whole test, so a level that fails here also keeps the later
        // levels from running.
        ASSERT_TRUE(s.loaded);
        ASSERT_NE(s.gp, nullptr);
        ASSERT_NE(s.player, nullptr);
        s.fx.stepSeconds(0.5);
        for (int k = 0; k <= 9; ++k)
            EXPECT_EQ(s.shown("Canvas/ObjectivePanel/Story" + std::to_string(k)), k == level)
                << "the briefing shows this level's story alone (Story" << k << ")";
        EXPECT_TRUE(s.shown("Levels/Level" + std::to_string(level) + "/Intro/IntroCamera"))
            << "the intro flies";
        s.skipBriefing();
        ASSERT_TRUE(s.skipped);
        if (level == 6) {
            // SKIP goes through the briefing: the story's second part comes first, then play.
            EXPECT_FALSE(s.gp->gamestarted);
            EXPECT_TRUE(s.shown("Canvas/ObjectivePanel/Level7Objective"));
            s.skipBriefing();
        }
        EXPECT_TRUE(s.fx.logged("Current Level Is _____ : " + std::to_string(level)));
        ASSERT_TRUE(s.gp->gamestarted);
        EXPECT_EQ(GameManager::Instance().totalEnemies, targets[level]);
        const LevelsDetaile& l = s.gp->GPLevels[static_cast<std::size_t>(level)];
        EXPECT_FALSE(l.CutScenes->activeSelf()) << "the intro ends with the briefing";

        std::vector<EnemyAgent*> agents = l.enemy->getAllInChildren<EnemyAgent>();
        ASSERT_GE(static_cast<int>(agents.size()), targets[level]);

        // The walls close the place: every zombie can walk to the start, nobody can walk out.
        auto* nav = s.fx.e().service<NavMesh>();
        // The path checks below query this mesh, so without a fresh one their answers would mean
        // nothing.
        ASSERT_TRUE(nav && nav->refresh());
        Vec3 start = s.player->transform().position();
        std::vector<Vec3> corners;
        for (EnemyAgent* a : agents) {
            bool complete = false;
            // Both the return value and the flag must be true, as a path that stops part of the
            // way is no route. The flag is declared inside the loop so that no zombie inherits the
            // previous one's success.
            EXPECT_TRUE(nav->findPath(a->transform().position(), start, corners, &complete) && complete)
                << a->gameObject().name() << " cannot reach the start";
        }
        // Starts as true so that findPath has to clear it: the check passes only if the search
        // itself reports that this point cannot be reached.
        bool outside = true;
        nav->findPath(start, {29, 0, 49}, corners, &outside);
        EXPECT_FALSE(outside) << "a way out of the level";
        // Nobody may hunt yet, or the hunting checked after the walk would prove nothing about
        // having been seen.
        for (EnemyAgent* a : agents) EXPECT_FALSE(a->hunting()) << a->gameObject().name() << " saw the start";

        // Keep the walk about seeing, not dying: bites would end the level before we look.
        if (auto* fps = s.player->get<FirstPersonPlayer>()) fps->hitPoints = fps->maximumHitPoints = 1e6f;
        // Visits a spot 5 units in front of each zombie for 20 frames, a third of a second. The
        // position is read when its turn comes, since zombies already alerted may have moved.
        for (EnemyAgent* a : agents)
            s.walkTo(a->transform().position() + a->transform().forward() * 5.0f, 20);
        // One common spot for the measurements that follow. The two frames let the zombies take up
        // the new position.
        s.walkTo({0, 0, 4}, 2);
        for (EnemyAgent* a : agents) {
            EXPECT_TRUE(a->hunting()) << a->gameObject().name();
            EXPECT_EQ(a->target(), s.player) << a->gameObject().name();
        }
        float before = 0;
        // The gaps are summed, so a zombie held up for a moment can be made up for by the others.
        // With three agents the total has to shrink by more than 1.5 units in 1.5 seconds.
        for (EnemyAgent* a : agents) before += gapTo(*a, *s.player);
        s.fx.stepSeconds(1.5);
        float after = 0;
        for (EnemyAgent* a : agents) {
            after += gapTo(*a, *s.player);
            auto* legs = a->gameObject().get<NavMeshAgent>();
            ASSERT_NE(legs, nullptr);
            // Compared on the ground plane only, because the player's origin is higher than the
            // point the agent walks to.
            Vec3 to = legs->destination() - s.player->transform().position();
            EXPECT_LT(std::hypot(to.x, to.z), 1.0f) << a->gameObject().name() << " walks to the player";
        }
        EXPECT_LT(after, before - 0.5f * static_cast<float>(agents.size())) << "they close in";
    }
}

TEST(DayLevels, MainStreetBeaconsLeadInOrderToTheBar) {
    DayLevel s(0);
    ASSERT_TRUE(s.loaded);
    s.skipBriefing();
    auto* chain = s.fx.e().findObjectOfType<CheckPoints>();
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->length, 3);
    GameObject* arrow = chain->Arrow.get();
    ASSERT_NE(arrow, nullptr);
    // True when the arrow is within about 8 degrees of the object, as the cosine of 8.1 degrees is
    // 0.99. Only the direction to the object is flattened, so an arrow tilted up or down loses
    // accuracy too. The path must exist, as the result of find is used unchecked.
    auto pointsAt = [&](const std::string& path) {
        Vec3 to = s.find(path)->transform().position() - arrow->transform().position();
        to.y = 0;
        return glm::dot(normalized(arrow->transform().forward()), normalized(to)) > 0.99f;
    };
    EXPECT_TRUE(pointsAt("Levels/Level0/Waypoints/Waypoint (0)"));

    // The beacons further on are not armed yet: walking through one first does nothing.
    s.walkTo(s.find("Levels/Level0/Waypoints/Waypoint (1)")->transform().position());
    EXPECT_EQ(chain->currentWayPoint, 0);
    const char* beacons[] = {"Waypoint (0)", "Waypoint (1)", "Waypoint (2)"};
    for (int i = 0; i < 3; ++i) {
        // Goes back to the same spot before each beacon, so that every one is entered by a fresh
        // arrival.
        s.walkTo({0, 0, -4});
        s.walkTo(s.find(std::string("Levels/Level0/Waypoints/") + beacons[i])->transform().position());
        EXPECT_EQ(chain->currentWayPoint, i + 1) << beacons[i];
        EXPECT_EQ(s.find(std::string("Levels/Level0/Waypoints/") + beacons[i]), nullptr)
            << "reached beacons go";
        // The last beacon has no successor in the list for the arrow to point at.
        if (i < 2) {
            EXPECT_TRUE(pointsAt(std::string("Levels/Level0/Waypoints/") + beacons[i + 1]));
        }
    }
    EXPECT_FALSE(s.shown("Canvas/ObjectiveComplete"));

    // The door is tried only once all three beacons are gone. The panel was still hidden just
    // before, so it is this arrival that brings it up.
    s.walkTo(s.find("Levels/Level0/BarDoor")->transform().position());
    ASSERT_TRUE(s.shown("Canvas/ObjectiveComplete"));
    EXPECT_EQ(s.find("Canvas/ObjectiveComplete/Text")->get<Text>()->text(), "Bar Found");
    // The level is won by arriving, with zombies still left to kill.
    EXPECT_LT(GameManager::Instance().enemiesDied, GameManager::Instance().totalEnemies);
    // The six frames of walkTo already use up to 0.1 s of the delay, so 1.9 s stops just short of
    // two seconds and the next 0.2 s goes past them.
    s.fx.stepSeconds(1.9);
    EXPECT_FALSE(s.gp->LevelCompleteCounter);
    s.fx.stepSeconds(0.2);
    EXPECT_TRUE(s.gp->LevelCompleteCounter) << "the bar completes the level two seconds later";
    s.fx.stepSeconds(3);
    EXPECT_TRUE(s.gp->LevelCompleteDG->activeSelf());
    EXPECT_EQ(s.store->getInt(keys::UnlockedLevel), 1);
}

TEST(DayLevels, HarbourEndsWithTheHelicopterAndTheCampaign) {
    DayLevel s(9, 0.05f);
    ASSERT_TRUE(s.loaded);
    s.store->setInt(keys::UnlockedLevel, 9);
    s.skipBriefing();
    // A thousand points each is meant to kill at one blow. The 12 deaths expected below equal the
    // level's totalEnemies, so kills alone would have reached the target.
    for (EnemyDamage* z : s.gp->GPLevels[9].enemy->getAllInChildren<EnemyDamage>()) z->ApplyDamage(1000);
    s.fx.stepFrames(3);
    EXPECT_EQ(GameManager::Instance().enemiesDied, 12);
    ASSERT_TRUE(s.shown("Canvas/ObjectivePanel/Objectives9/PlantBomb"))
        << "the last kill briefs the evacuation";
    EXPECT_FALSE(s.gp->LevelCompleteCounter) << "the harbour is not won by kills alone";
    // Taps SKIP directly, without the half-second wait of skipBriefing, because the panel has just
    // been seen open.
    ASSERT_TRUE(click(s.fx.e(), "Canvas/ObjectivePanel/SkipButton"));
    s.fx.stepFrames(2);
    ASSERT_TRUE(s.shown("Levels/Level9/EndScene"));

    GameObject* heli = s.find("Levels/Level9/EndScene/Helicopter");
    // Taken before the descent, as the reference for the drop of more than 20 units checked
    // further down.
    float high = heli->transform().position().y;
    const Vec3 boarding = s.find("Levels/Level9/EndScene/Boarding")->transform().position();
    // Ten frames of 0.05 are only half a second, so the helicopter is still high while the player
    // stands on the boarding point.
    s.walkTo(boarding, 10);
    EXPECT_FALSE(s.gp->gameComplete) << "nobody boards a helicopter still in the sky";
    // Steps off the boarding point, so that the later visit is a new arrival and not a stay that
    // began too early.
    s.walkTo({0, 0, 10}, 2);
    s.fx.stepSeconds(8);
    EXPECT_LT(heli->transform().position().y, high - 20) << "the helicopter comes down on the pad";

    EXPECT_FALSE(s.shown("Levels/Level9/Takeoff"));
    s.walkTo(boarding, 4);
    EXPECT_TRUE(s.gp->gameComplete);
    EXPECT_TRUE(s.fx.logged(" You Have Done Now Playing Cut Scene"));
    // Boarded, the helicopter takes off with the player, watched from the pad; the landed one
    // gives way to it, and the scene's end hands the level over without completing it twice.
    ASSERT_TRUE(s.shown("Levels/Level9/Takeoff"));
    EXPECT_FALSE(heli->activeSelf());
    GameObject* flight = s.find("Levels/Level9/Takeoff/Flight");
    // Recorded right after boarding, so the climb and the flight forward are measured over the
    // next two seconds alone.
    const Vec3 lifted = flight->transform().position();
    s.fx.stepSeconds(2);
    EXPECT_GT(flight->transform().position().y, lifted.y + 4) << "it climbs";
    EXPECT_GT(flight->transform().position().z, lifted.z + 2) << "and flies off";
    auto* outro = s.find("Levels/Level9/Takeoff/OutroCamera")->get<Camera>();
    ASSERT_NE(outro, nullptr);
    // In viewport coordinates x and y run from 0 to 1 across the picture and z is the depth. The
    // depth has to be checked as well, since a point behind the camera can also land inside that
    // square.
    const Vec3 seen = outro->worldToViewportPoint(flight->transform().position());
    EXPECT_TRUE(seen.z > 0 && seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1) << "in the outro's frame";
    s.fx.stepSeconds(5);
    EXPECT_TRUE(s.gp->LevelCompleteDG->activeSelf());
    EXPECT_TRUE(s.gp->GameCompleteDG->activeSelf()) << "the last day level ends the campaign";
    EXPECT_FALSE(s.shown("Levels/Level9/Takeoff/Director")) << "the take-off played to its end";
    EXPECT_EQ(s.store->getInt(keys::Medals), 1) << "completed once";
}

TEST(DayLevels, HospitalStoryShowsTheGeneratorBeforePlay) {
    DayLevel s(6, 0.05f);
    ASSERT_TRUE(s.loaded);
    bool secondPart = false;
    // No button is tapped here, so the story must reach play on its own. The limit of 1200 frames
    // of 0.05 gives it 60 seconds, and the loop ends as soon as play starts.
    for (int i = 0; i < 20 * 60 && !s.gp->gamestarted; ++i) {
        s.fx.stepFrames(1);
        if (s.shown("Levels/Level6/Intro2")) {
            // Remembers that the second part was on screen, because it is hidden again by the time
            // the loop ends.
            secondPart = true;
            EXPECT_FALSE(s.shown("Levels/Level6/Intro")) << "the second part replaces the intro";
            EXPECT_TRUE(s.shown("Canvas/ObjectivePanel/Level7Objective"));
        }
    }
    EXPECT_TRUE(secondPart);
    ASSERT_TRUE(s.gp->gamestarted);
    EXPECT_FALSE(s.shown("Levels/Level6/Intro2")) << "play hides the story scene";
    EXPECT_TRUE(s.gp->GPLevels[6].enemy->activeSelf());
}

TEST(DayLevels, ArmyCompoundGetsSupplyDropsAtFiveSecondsAndEveryMinute) {
    DayLevel s(8, 0.05f);
    ASSERT_TRUE(s.loaded);
    AirDropController* drops = s.airDrops();
    ASSERT_NE(drops, nullptr);
    int dropped = 0;
    auto count = [&] {
        // Crates that landed next to the player open at once; count what ever came down.
        dropped = std::max(dropped, crates(s.fx.e()));
        return dropped;
    };
    s.fx.stepSeconds(4.9);
    EXPECT_EQ(count(), 0);
    s.fx.stepSeconds(0.2);
    EXPECT_EQ(count(), 1) << "the first crate of the wave at 5 seconds";
    s.fx.stepSeconds(2.2);
    EXPECT_EQ(count(), 3) << "a wave of three, a second apart";
    s.fx.stepSeconds(57.6);
    // Uses the plain count instead of the running maximum: crates of the first wave may be open by
    // now, so only the change over the next 0.2 s tells whether a new one came.
    int wave = crates(s.fx.e());
    s.fx.stepSeconds(0.2);
    EXPECT_EQ(crates(s.fx.e()), wave + 1) << "the next wave a minute later";

    for (int level : {0, 7, 9}) {
        DayLevel other(level, 0.05f);
        AirDropController* rig = other.airDrops();
        // A moment for the rig to settle its state. The 6 seconds after it go past the 5 second
        // mark at which the army compound gets its first crate.
        other.fx.stepSeconds(0.1);
        EXPECT_FALSE(rig->gameObject().activeInHierarchy()) << "no drops on day level " << level;
        other.fx.stepSeconds(6);
        EXPECT_EQ(crates(other.fx.e()), 0) << "day level " << level;
    }
}

TEST(DayLevels, SupplyCrateMedkitHealsUpToTheMaximum) {
    DayLevel s(8, 0.05f);
    ASSERT_TRUE(s.loaded);
    AirDropController* drops = s.airDrops();
    s.skipBriefing();
    auto* fps = s.player->get<FirstPersonPlayer>();
    ASSERT_NE(fps, nullptr);
    ASSERT_FALSE(drops->pickUpItems.empty());
    // Only ten points are missing, so a heal of more than ten has to be cut at the maximum for the
    // check below to hold.
    fps->hitPoints = fps->maximumHitPoints - 10;
    // A health crate comes down on the player: touching it opens it, its medkit is taken.
    Vec3 at = s.player->transform().position();
    // Relies on the order of pickUpItems: entry 0 has to be the health crate. It is placed at the
    // player's own x and z, near the ground, so that they touch without any walking.
    s.fx.e().instantiate(*drops->pickUpItems[0], {at.x, 0.2f, at.z}, identityQuat());
    s.fx.stepFrames(6);
    EXPECT_FLOAT_EQ(fps->hitPoints, fps->maximumHitPoints);
    ASSERT_TRUE(s.shown("Canvas/PickedText"));
    EXPECT_EQ(s.find("Canvas/PickedText")->get<Text>()->text(), "30% Health Added");
    s.fx.stepSeconds(2.5);
    EXPECT_FALSE(s.shown("Canvas/PickedText")) << "the message goes away";
}

// Outdoor levels of both campaigns are walled in; past every wall the view goes on to houses,
// trees or towers standing above it, never to a bare wall against the sky. Day level 1, the bar,
// is indoors and has a ceiling over its whole floor. (The harbour's quay at night opens on the sea.)
TEST(DayLevels, NoLevelEndsInABareWallAtTheHorizon) {
    struct Campaign {
        const char* scene;
        const char* key;
        int levels;
    };
    for (const Campaign& c : {Campaign{"GamePlay", keys::SelectedLevel, 10},
                              Campaign{"GamePlay NightMode", keys::SelectedLevelNM, 9}}) {
        for (int n = 0; n < c.levels; ++n) {
            // The campaigns are told apart by their level count, so changing the 9 in the table
            // above means changing it here too.
            const bool night = c.levels == 9;
            SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(n));
            // Built by hand for each level, because DayLevel loads only the day scene. As there,
            // the level is stored before the scene loads.
            test::EngineFixture fx;
            test::installWholeGame(fx.e());
            fx.e().service<SettingsStore>()->setInt(c.key, n);
            ASSERT_TRUE(fx.e().service<SceneManager>()->loadSceneNow(c.scene));
            const std::string root = "Levels/Level" + std::to_string(n);
            GameObject* level = fx.e().find(root);
            ASSERT_NE(level, nullptr);
            // The walls' outer bounds.
            Vec3 lo(1e9f), hi(-1e9f);
            float wallTop = 0;
            for (int w = 0; w < 4; ++w) {
                GameObject* wall = fx.e().find(root + "/Geometry/Wall (" + std::to_string(w) + ")");
                if (!wall) continue;  // the harbour's quay edge takes the place of one
                // Takes a wall as a box of its scale centred on its position, so half the scale on
                // either side gives its faces. This holds for unrotated unit cubes.
                const Vec3 p = wall->transform().position(), s = wall->transform().lossyScale() * 0.5f;
                lo = glm::min(lo, p - s);
                hi = glm::max(hi, p + s);
                wallTop = std::max(wallTop, p.y + s.y);
            }
            if (!night && n == 1) {
                bool covered = false;
                for (auto* r : level->getAllInChildren<MeshRenderer>(true)) {
                    // A single renderer has to span the full outline, to within 0.5 on each side,
                    // at the height of the wall tops. Two halves that cover the floor together
                    // would not count.
                    const Vec3 p = r->transform().position(), s = r->transform().lossyScale() * 0.5f;
                    covered |= p.y >= wallTop - 0.2f && p.x - s.x <= lo.x + 0.5f &&
                               p.x + s.x >= hi.x - 0.5f && p.z - s.z <= lo.z + 0.5f &&
                               p.z + s.z >= hi.z - 0.5f;
                }
                EXPECT_TRUE(covered) << "the bar has a ceiling";
                // An indoor level has no horizon, so the count of things beyond the walls is
                // skipped.
                continue;
            }
            int beyond[4] = {0, 0, 0, 0};  // north, south, east, west
            for (auto* r : level->getAllInChildren<MeshRenderer>(true)) {
                // The ground outside the walls is no answer to the question of what stands above
                // them.
                if (r->gameObject().name() == "FarGround") continue;
                const Vec3 p = r->transform().position();
                const bool tall = r->transform().lossyScale().y >= 1.5f;  // props of 3 m and more, grown
                if (!tall) continue;
                // Counts centres from 2 to 25 units past the wall: with hi.z at 50, those between
                // 52 and 75. The other axis is not looked at, so something beyond a corner counts
                // for both of its sides.
                if (p.z > hi.z + 2 && p.z < hi.z + 25) ++beyond[0];
                if (p.z < lo.z - 2 && p.z > lo.z - 25) ++beyond[1];
                if (p.x > hi.x + 2 && p.x < hi.x + 25) ++beyond[2];
                if (p.x < lo.x - 2 && p.x > lo.x - 25) ++beyond[3];
            }
            const char* sides[] = {"north", "south", "east", "west"};
            for (int side = 0; side < 4; ++side) {
                // Only this side of this one night level is excused. The day campaign's levels
                // outside the bar must have something on all four sides.
                if (night && n == 2 && side == 0) continue;  // the sea
                EXPECT_GE(beyond[side], 2) << "something stands beyond the " << sides[side] << " wall";
            }
        }
    }
}
