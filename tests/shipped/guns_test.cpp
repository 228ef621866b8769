// Every gun of both campaigns as a player meets it in the shipped scenes: it is heard, it zooms,
// its rounds are counted on the HUD and R reloads it, its shots mark the walls; and a thrown
// grenade flies and blows up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/kit/ammo_counter.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/impact_fx.h"
#include "platform/kit/thrown_grenade.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/text.h"
#include "tests/shipped/shipped_level.h"

using namespace gs;
using namespace gs::test;

namespace {

// Builds the text the HUD must show, magazine first and reserve second: 29 and 90 give "29 / 90".
std::string counted(const WeaponBehavior& w) {
    return std::to_string(w.bulletsLeft) + " / " + std::to_string(w.ammo);
}

// Turns the view with the look axis until the crosshair rests on a wall, a car or a crate within
// `range`: something solid that stands upright and is no zombie. The point on it, if any.
std::optional<RaycastHit> turnToAWall(ShippedLevel& s, float range = 25) {
    auto* physics = s.fx.e().service<PhysicsWorld>();
    Transform& eye = s.mainCamera->transform();
    // At most 600 frames of turning, so a spot with no wall around it ends in nullopt instead of
    // an endless loop.
    for (int i = 0; i < 600; ++i) {
        if (auto hit =
                physics->raycast(eye.position(), eye.forward(), range, kAllLayers, QueryTriggers::Ignore)) {
            GameObject& o = hit->object();
            // A floor has a normal.y near 1 and a wall near 0; 0.3 allows a lean of about 17
            // degrees.
            bool upright = std::abs(hit->normal.y) < 0.3f;
            // The ray starts at the player's own camera, so it can meet the player's own
            // colliders.
            bool player = &o == s.player || o.isChildOf(*s.player);
            // The agent is looked for up the hierarchy, so a hit on a zombie's child collider is
            // turned down too.
            if (upright && !player && !o.getInParent<EnemyAgent>() && hit->distance > 1.5f) {
                s.controls->setAxis("Mouse X", 0);
                s.fx.stepFrames(10);  // the view settles
                // Cast again because the view may have moved on while settling; the caller gets
                // the point where the crosshair came to rest.
                return physics->raycast(eye.position(), eye.forward(), range, kAllLayers,
                                        QueryTriggers::Ignore);
            }
        }
        s.controls->setAxis("Mouse X", 1.5f);
        s.fx.stepFrames(1);
    }
    // The axis holds its value until changed, so without this the view would go on turning after a
    // failed search.
    s.controls->setAxis("Mouse X", 0);
    return std::nullopt;
}

}  // namespace

TEST(ShippedGuns, EachIsHeardZoomsCountsItsRoundsReloadsOnRAndMarksTheWall) {
    for (const Campaign& c : kCampaigns) {
        for (int gun = 0; gun < kGuns; ++gun) {
            SCOPED_TRACE(testing::Message() << c.name << ", gun " << gun);
            // A new level for each gun, so rounds, marks and zoom don't carry over from the one
            // before.
            ShippedLevel s(c, gun);
            ASSERT_TRUE(s.loaded);
            ASSERT_TRUE(s.skip());
            ASSERT_TRUE(s.started());
            s.fx.stepSeconds(1.5);
            ASSERT_TRUE(s.gunDrawn(gun));
            WeaponBehavior& w = *s.weapon();

            AmmoCounter* counter = s.fpp->ammoCounter();
            ASSERT_NE(counter, nullptr);
            Text* hud = counter->gameObject().get<Text>();
            EXPECT_TRUE(counter->gameObject().activeInHierarchy()) << "the counter is on the HUD";
            EXPECT_EQ(hud->text(), counted(w));

            std::optional<RaycastHit> wall = turnToAWall(s);
            ASSERT_TRUE(wall) << "no wall in sight";
            ImpactFx* fx = s.fx.e().findObjectOfType<ImpactFx>();
            ASSERT_NE(fx, nullptr);
            // Noted before the shot, since the checks below compare against these counts.
            const std::size_t marks = fx->liveMarks();
            const int before = w.bulletsLeft;
            // Held for a single frame, so that exactly one round leaves the magazine. The sound is
            // checked straight after that frame, while the clip should still be playing.
            s.controls->setButton("Fire", true);
            s.fx.stepFrames(1);
            AudioSource* shot = w.firefx.get();
            ASSERT_NE(shot, nullptr);
            EXPECT_TRUE(shot->isPlaying()) << "the shot is heard";
            EXPECT_EQ(shot->clip, w.fireSnd);
            s.controls->setButton("Fire", false);
            s.fx.stepFrames(2);
            EXPECT_EQ(w.bulletsLeft, before - 1);
            EXPECT_EQ(hud->text(), counted(w)) << "the counter falls with the magazine";
            EXPECT_GT(fx->liveMarks(), marks) << "the wall keeps the hole";

            // The view narrows while zoomed, and widens again.
            const float hip = s.mainCamera->fieldOfView;
            // Zoom is a toggle: the first press narrows the view and the second restores it. Each
            // gets a second, because the field of view is compared after it has settled.
            s.press("Zoom");
            s.fx.stepSeconds(1);
            EXPECT_TRUE(s.fpp->zoomed);
            EXPECT_LT(s.mainCamera->fieldOfView, hip - 5) << "zoom narrows the view";
            s.press("Zoom");
            s.fx.stepSeconds(1);
            EXPECT_NEAR(s.mainCamera->fieldOfView, hip, 1);

            const int reserve = w.ammo;
            // The shot above left the magazine one round short, so there is something to reload.
            s.pressKey(Key::R);
            // Waits for as many reload steps as the magazine takes, plus a second. A clip of 8
            // filled 2 at a time at 0.5 s a step gives 4 steps, so 3 s in all. The inner max
            // prevents a division by zero, and the outer one keeps at least one step when a step
            // loads more than the clip holds.
            s.fx.stepSeconds(w.reloadTime * std::max(1, w.bulletsPerClip / std::max(1, w.bulletsToReload)) +
                             1);
            EXPECT_EQ(w.bulletsLeft, w.bulletsPerClip) << "R reloads";
            EXPECT_LT(w.ammo, reserve);
            EXPECT_EQ(hud->text(), counted(w));
        }
    }
}

TEST(ShippedGuns, AThrownGrenadeFliesAndBlowsUp) {
    for (const Campaign& c : kCampaigns) {
        if (!c.grenades) continue;
        SCOPED_TRACE(c.name);
        ShippedLevel s(c, 0);
        ASSERT_TRUE(s.loaded);
        ASSERT_TRUE(s.skip());
        s.fx.stepSeconds(1.5);
        s.press("Select Next Grenade");
        s.fx.stepSeconds(1.5);
        WeaponBehavior* grenade = s.weapon();
        ASSERT_NE(grenade, nullptr);
        ASSERT_EQ(s.arsenal->currentWeapon, s.arsenal->grenadeWeapon) << "the grenade is in hand";
        // Grenades are counted in the reserve, so the throw is checked on ammo and not on
        // bulletsLeft.
        const int carried = grenade->ammo;
        const Vec3 from = s.mainCamera->transform().position();
        s.press("Fire", 40);    // pull the pin, hold, let go
        s.fx.stepSeconds(0.8);  // the throw follows the release
        EXPECT_EQ(grenade->ammo, carried - 1);
        ASSERT_TRUE(grenade->projectile);
        auto* thrown = grenade->projectile->get<ThrownGrenade>();
        ASSERT_NE(thrown, nullptr);
        float farthest = 0;
        // Stops at the explosion or after 240 frames. The component is read again after the loop,
        // so the projectile object has to outlast its own explosion.
        for (int i = 0; i < 60 * 4 && !thrown->exploded(); ++i) {
            // Keeps the largest distance, not the last one, as a grenade may bounce or roll back.
            farthest = std::max(farthest, distance(from, grenade->projectile->transform().position()));
            s.fx.stepFrames(1);
        }
        EXPECT_GT(farthest, 4) << "it flew";
        EXPECT_TRUE(thrown->exploded()) << "and blew up";
    }
}
