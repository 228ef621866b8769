// What the gameplay HUD shows a player in the shipped scenes: only buttons that do something, the
// ammunition counter with the rest of the HUD, and the zoom slider within the bought scope.
#include <gtest/gtest.h>

#include <cmath>

#include "game/camera/bullet_slow_motion.h"
#include "platform/kit/look_controller.h"
#include "platform/ui/slider.h"
#include "tests/shipped/shipped_level.h"

using namespace gs;
using namespace gs::test;

namespace {

bool shown(Engine& e, const char* path) {
    GameObject* o = e.find(path);
    return o && o->activeInHierarchy();
}

// Stands the player five metres in front of a zombie and aims at its head box.
void aimAtHead(ShippedLevel& s, GameObject& zombie) {
    auto* look = s.fx.e().findObjectOfType<LookController>();
    if (!look) return;
    Vec3 at = zombie.transform().position() + zombie.transform().forward() * 5.0f;
    s.player->transform().setPosition({at.x, s.player->transform().position().y, at.z});
    Vec3 d = zombie.transform().position() + Vec3(0, 1.62f, 0) - look->transform().position();
    look->setAngles(glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))));
}

}  // namespace

TEST(ShippedHud, TheGrenadeButtonShowsOnlyWhereThePlayerCarriesGrenades) {
    for (const Campaign& c : kCampaigns) {
        SCOPED_TRACE(c.name);
        ShippedLevel s(c, 0);
        ASSERT_TRUE(s.loaded);
        ASSERT_TRUE(s.skip());
        s.fx.stepSeconds(1);
        EXPECT_EQ(shown(s.fx.e(), "Canvas/HUD/TouchControls/GrenadeButton"), c.grenades);

        // A day player who never bought grenades has no grenade button either.
        s.store->deleteKey(keys::Grenade);
        ASSERT_TRUE(s.fx.e().service<SceneManager>()->loadSceneNow(c.scene));
        s.fx.stepSeconds(1);
        ASSERT_TRUE(s.skip());
        s.fx.stepSeconds(1);
        EXPECT_FALSE(shown(s.fx.e(), "Canvas/HUD/TouchControls/GrenadeButton"));
    }
}

TEST(ShippedHud, TheAmmunitionCounterGoesWithTheHudUnderTheBriefingAndTheKillCamera) {
    for (const Campaign& c : kCampaigns) {
        SCOPED_TRACE(c.name);
        ShippedLevel s(c, 0);
        ASSERT_TRUE(s.loaded);
        Engine& e = s.fx.e();
        s.fx.stepSeconds(1);
        EXPECT_FALSE(shown(e, "Player/Hud/Ammo")) << "not over the briefing";
        ASSERT_TRUE(s.skip());
        s.fx.stepSeconds(1.5);
        EXPECT_TRUE(shown(e, "Canvas/HUD"));
        EXPECT_TRUE(shown(e, "Player/Hud/Ammo")) << "in play";

        GameObject* zombie = e.find("Levels/Level0/Zombies/Zombie (1)");
        ASSERT_NE(zombie, nullptr);
        for (int i = 0; i < 30; ++i) {
            aimAtHead(s, *zombie);
            s.fx.stepFrames(1);
        }
        s.press("Fire");
        ASSERT_TRUE(GameManager::Instance().isBulletFired) << "a head shot hands over to the kill camera";
        for (int i = 0; i < 60 && !shown(e, "BulletCam"); ++i) s.fx.stepFrames(1);  // it shows a moment later
        s.fx.stepFrames(1);
        EXPECT_TRUE(shown(e, "BulletCam"));
        EXPECT_FALSE(shown(e, "Canvas/HUD"));
        EXPECT_FALSE(shown(e, "Player/Hud/Ammo")) << "not over the kill camera";

        for (int i = 0; i < 60 * 20 && (shown(e, "BulletCam") || GameManager::Instance().isBulletFired); ++i)
            s.fx.stepFrames(1);
        s.fx.stepFrames(2);
        EXPECT_TRUE(shown(e, "Canvas/HUD"));
        EXPECT_TRUE(shown(e, "Player/Hud/Ammo")) << "back with the HUD";
    }
}

// The scope bought in the shop and the scope levels of gun selection narrow the zoomed view; the
// zoom slider then chooses within that narrower range instead of undoing it.
TEST(ShippedHud, TheZoomSliderKeepsTheBoughtScope) {
    struct Case {
        const char* name;
        bool shopScope;
        int scopeLevel;
        float share;  // of the slider's value
    };
    const Case cases[] = {
        {"no scope", false, 0, 1.0f},
        {"shop scope", true, 0, 0.85f},
        {"shop scope and two levels", true, 2, 0.85f * 0.84f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ShippedLevel s(kCampaigns[0], 0);
        if (k.shopScope) s.store->setString(keys::sniper(0, keys::UpgradeKind::Scope), keys::UnlockText);
        s.store->setInt(keys::gun(0, keys::ScopeLevel), k.scopeLevel);
        ASSERT_TRUE(s.fx.e().service<SceneManager>()->loadSceneNow(kCampaigns[0].scene));
        s.fx.stepFrames(1);
        s.fpp = s.fx.e().findObjectOfType<FirstPersonPlayer>();
        s.fpp->invulnerable = true;
        s.arsenal = s.fpp->gameObject().getInChildren<PlayerArsenal>(true);
        s.mainCamera = s.fx.e().find("Player/PlayerCamera")->get<Camera>();
        ASSERT_TRUE(s.skip());
        s.fx.stepSeconds(1.5);
        WeaponBehavior* w = s.weapon();
        ASSERT_NE(w, nullptr);

        s.press("Zoom");
        s.fx.stepSeconds(1);
        ASSERT_TRUE(s.fpp->zoomed);
        GameObject* zoomSlider = s.fx.e().find("Player/Hud/Slider0");
        ASSERT_TRUE(zoomSlider && zoomSlider->activeInHierarchy()) << "the zoom slider is on screen";
        auto* slider = zoomSlider->get<Slider>();
        ASSERT_NE(slider, nullptr);
        EXPECT_NEAR(w->zoomFOV, slider->value() * k.share, 0.01f) << "before the slider is moved";

        slider->setValue(slider->minValue);
        s.fx.stepSeconds(1);
        EXPECT_NEAR(w->zoomFOV, slider->minValue * k.share, 0.01f);
        EXPECT_NEAR(s.mainCamera->fieldOfView, slider->minValue * k.share, 0.5f) << "the view follows";
    }
}
