// The bot's eyes, its aim and one whole level played from the consent screen on.
#include <gtest/gtest.h>

#include <cmath>

#include "game/bot/bot_aim.h"
#include "game/bot/bot_eyes.h"
#include "game/state/stored_keys.h"
#include "platform/input/virtual_controls.h"
#include "platform/kit/enemy_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_loader.h"
#include "tests/campaign/bot_game.h"
#include "tests/support/game_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// A camera at eye height looking along +Z over a floor, and shipped zombies placed around it.
struct Lookout {
    Lookout() {
        installWholeGame(fx.e());
        auto& floor = fx.spawn("Floor");
        // The box is one unit thick and centred half a unit down, which puts its top at height 0.
        floor.transform().setPosition({0, -0.5f, 0});
        floor.add<BoxCollider>().size = {200, 1, 200};
        auto& cam = fx.spawn("Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 1.6f, 0});
        cam.add<Camera>();
    }
    GameObject& zombie(const char* name, Vec3 at) {
        SceneLoader loader(fx.e(), GS_ASSETS_DIR);
        GameObject& z = loader.loadPrefab("prefabs/actors/zombie.json", fx.scene(), nullptr);
        z.setName(name);
        z.transform().setPosition(at);
        // Half a turn about the vertical, so that the zombie faces back along -Z towards the
        // camera.
        z.transform().setRotation(angleAxis(180, vec3::up));
        // Comes last, so that the zombie's start-up code already finds its name, place and
        // heading.
        fx.e().activateCreated(z);
        return z;
    }
    // The position is the centre of the box, so a wall 3 high standing on the floor needs y = 1.5.
    void wall(Vec3 at, Vec3 size) {
        auto& w = fx.spawn("Wall");
        w.transform().setPosition(at);
        w.add<BoxCollider>().size = size;
    }
    EngineFixture fx;
};

}  // namespace

TEST(BotEyes, SeesOnlyZombiesInViewAndInTheOpen) {
    Lookout l;
    GameObject& open = l.zombie("Open", {0, 0, 10});
    GameObject& hidden = l.zombie("Hidden", {4, 0, 20});
    l.zombie("Behind", {0, 0, -8});
    l.zombie("Aside", {30, 0, 2});  // far outside the view cone
    // The sight line from the camera at x = 0 to the hidden zombie at x = 4, z = 20 crosses z = 15
    // at x = 3. The wall covers x from 2 to 6 and heights 0 to 3 there, so it blocks the view,
    // while the open zombie at z = 10 stands clear of it.
    l.wall({4, 1.5f, 15}, {4, 3, 0.5f});
    l.fx.stepFrames(2);
    BotEyes eyes(l.fx.e());

    auto seen = eyes.zombies(false);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].object, &open);
    EXPECT_FALSE(seen[0].head);
    EXPECT_NEAR(seen[0].distance, 10, 0.5f);
    EXPECT_TRUE(eyes.inView(hidden.transform().position()))
        << "the hidden one is in view, only the wall hides it";

    // With true the eyes report head points instead of body points; the wall still leaves one
    // zombie in sight.
    auto heads = eyes.zombies(true);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_TRUE(heads[0].head);
    EXPECT_GT(heads[0].point.y, 1.4f) << "the head box, not the chest";

    // Out in the open once the wall is gone.
    l.fx.e().destroyImmediate(*l.fx.e().find("Wall"));
    l.fx.stepFrames(2);
    // The open one and the formerly hidden one; those behind and aside stay out of view with or
    // without a wall.
    EXPECT_EQ(eyes.zombies(false).size(), 2u);
}

TEST(BotEyes, DeadZombiesAreNoTargets) {
    Lookout l;
    GameObject& z = l.zombie("Open", {0, 0, 10});
    l.fx.stepFrames(2);
    BotEyes eyes(l.fx.e());
    ASSERT_EQ(eyes.zombies(false).size(), 1u);
    z.get<EnemyAgent>()->die();
    // No frame is stepped after the death, so the eyes must check the agent's present state and
    // not rely on the object having been removed.
    EXPECT_TRUE(eyes.zombies(false).empty());
}

// The shipped player turns onto points around it through the look axes alone.
TEST(BotAim, TurnsTheShippedPlayerOntoATargetThroughTheLookAxes) {
    // The points lie to the right, behind on the left, above, below and almost straight behind, so
    // both axes and large turns in either direction are needed.
    const Vec3 targets[] = {{10, 1.6f, 0.5f}, {-6, 1.6f, -8}, {0, 6, 8}, {3, 0.3f, 4}, {0.2f, 1.6f, -10}};
    for (Vec3 target : targets) {
        // A new engine for each target makes every turn begin from the heading the player spawns
        // with.
        EngineFixture fx;
        installWholeGame(fx.e());
        auto& floor = fx.spawn("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.add<BoxCollider>().size = {100, 1, 100};
        GameObject& player = spawnShippedPlayer(fx);
        fx.stepFrames(3);
        auto* controls = fx.e().service<VirtualControls>();
        BotEyes eyes(fx.e());
        ASSERT_NE(eyes.camera(), nullptr);
        BotAim aim;
        // The largest possible angle, which makes sure that the loop runs at least once.
        float error = 180;
        for (int i = 0; i < 120 && error > 0.3f; ++i) {
            // The step is worked out anew each frame from where the eyes look now, so an inexact
            // turn is corrected by the next one. The error is measured before this frame's turn is
            // applied, so a turn that lands on the target is not seen until the following pass.
            LookStep s = aim.toward(eyes.eye(), eyes.forward(), target);
            error = s.error;
            controls->setAxis("Mouse X", s.x);
            controls->setAxis("Mouse Y", s.y);
            fx.stepFrames(1);
        }
        EXPECT_LT(error, 0.3f) << target.x << " " << target.y << " " << target.z;
        EXPECT_NEAR(player.transform().position().x, 0, 0.05f) << "aiming does not walk";
    }
}

TEST(BotPlay, WinsTheFirstDayLevelFromTheConsentScreen) {
    BotOptions o;
    o.campaigns = {BotCampaign::Day};
    o.level = 0;
    BotGame g(o);
    // A limit of 36,000 frames, or ten minutes at 60 frames a second, so that a stuck bot ends as
    // a failed check and not as an endless run.
    g.run(60L * 60 * 10);
    // On failure the last log line shows how far the bot got. The check for an empty log is needed
    // because back() on an empty container is undefined.
    ASSERT_EQ(g.bot->status(), Bot::Status::Finished) << (g.fx.log().empty() ? "" : g.fx.log().back());
    EXPECT_TRUE(g.fx.logged("bot: level started: day level 0"));
    EXPECT_TRUE(g.fx.logged("Current Level Is _____ : 0"));
    // Winning level 0 moves the stored number to 1, so the next day level is open.
    EXPECT_EQ(g.store->getInt(keys::UnlockedLevel), 1);
    EXPECT_EQ(g.store->getInt(keys::Medals), 1);
    EXPECT_GT(g.store->getInt(keys::Cash), 0);
    EXPECT_TRUE(g.fx.logged("bot: finished: day level 0 won"));
}
