/*
 * Builds the shipped player in a small scene, with a floor and a wall ahead, and checks its
 * weapons through the arsenal and the virtual controls. Slots 0 to 10 hold weapons; slots 2 to 9
 * are the guns with entries in the input lists, and slot 10 throws the grenade. The firing test
 * keeps one order: own the weapons, wait 2.5 s, select one, wait 1.2 s, then press.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/kit/thrown_grenade.h"
#include "platform/platform.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/slider.h"
#include "tests/support/game_fixture.h"
#include "weapon_rig.h"

using namespace gs;
using namespace gs::test;

namespace {

struct PrefabPlayer : EngineFixture {
    GameObject* player = nullptr;
    PlayerArsenal* arsenal = nullptr;
    FirstPersonPlayer* fpp = nullptr;
    VirtualControls* controls = nullptr;

    PrefabPlayer() {
        // Comes first, because the controls on the next line are looked up among the services it
        // installs.
        installWholeGame(e());
        controls = e().service<VirtualControls>();
        auto& floor = spawn("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.add<BoxCollider>().size = {100, 1, 100};
        auto& wall = spawn("Wall");
        wall.transform().setPosition({0, 1.5f, 10});
        wall.add<BoxCollider>().size = {40, 6, 0.5f};
        player = &spawnShippedPlayer(*this);
        arsenal = player->getInChildren<PlayerArsenal>(true);
        fpp = player->get<FirstPersonPlayer>();
    }
    // Null when the component in the slot is not a WeaponBehavior, so the first test asserts on it
    // before reading fields.
    WeaponBehavior* weapon(int slot) const { return dynamic_cast<WeaponBehavior*>(arsenal->weaponAt(slot)); }
    void press(const char* button, int frames = 1) {
        controls->setButton(button, true);
        stepFrames(frames);
        controls->setButton(button, false);
        // One frame with the button up, so that code acting on the release has run before the
        // caller checks.
        stepFrames(1);
    }
};

}  // namespace

TEST(PlayerPrefab, CarriesElevenWeaponsWithDistinctTuning) {
    PrefabPlayer p;
    ASSERT_NE(p.arsenal, nullptr);
    ASSERT_EQ(p.arsenal->weapons.size(), 11u);
    // A set drops duplicates, so eight entries at the end prove that no two of the eight guns
    // share all four values.
    std::set<std::tuple<float, int, int, int>> tunings;
    for (int slot = 0; slot <= 10; ++slot) {
        WeaponBehavior* w = p.weapon(slot);
        ASSERT_NE(w, nullptr) << "slot " << slot;
        EXPECT_EQ(w->weaponNumber, slot);
        if (slot >= 2 && slot <= 9)
            tunings.insert({w->fireRate, w->damage, w->projectileCount, w->bulletsPerClip});
    }
    EXPECT_EQ(tunings.size(), 8u) << "each gun of the list feels different";
    auto* in = p.player->get<InputControl>();
    ASSERT_NE(in, nullptr);
    for (auto* list : {&in->Sliders, &in->Scopes, &in->Snipers, &in->Arms, &in->TPSPositionOfBullet,
                       &in->TPSCamPosition}) {
        ASSERT_EQ(list->size(), 8u);
        for (auto& entry : *list) EXPECT_NE(entry.get(), nullptr);
    }
    EXPECT_EQ(p.weapon(3)->projectileCount, 8) << "the double barrel throws eight pellets";
    EXPECT_TRUE(p.weapon(4)->zoomFOV < 30 && p.weapon(8)->zoomFOV < 30) << "two scoped sniper rifles";
}

TEST(PlayerPrefab, EveryGunOfTheListFiresAtTheWallAndTheGrenadeIsThrown) {
    PrefabPlayer p;
    for (int slot = 0; slot <= 10; ++slot) p.weapon(slot)->haveWeapon = true;
    // Makes the level older than 2 s, because weapons do not ready before that.
    p.stepSeconds(2.5);
    for (int slot = 2; slot <= 9; ++slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        ASSERT_TRUE(p.arsenal->selectWeapon(slot));
        p.stepSeconds(1.2);
        WeaponBehavior& w = *p.weapon(slot);
        int before = w.bulletsLeft;
        p.press("Fire");
        EXPECT_EQ(w.bulletsLeft, before - 1);
        EXPECT_EQ(w.hitCount, w.projectileCount) << "every pellet struck the wall";
    }
    ASSERT_TRUE(p.arsenal->selectWeapon(10));
    p.stepSeconds(1.2);
    WeaponBehavior& grenade = *p.weapon(10);
    // The grenade is counted in ammo, not in bulletsLeft as the guns above are.
    int before = grenade.ammo;
    p.press("Fire", 60);
    p.stepSeconds(1);
    EXPECT_EQ(grenade.ammo, before - 1);
    ASSERT_TRUE(grenade.projectile);
    EXPECT_NE(grenade.projectile->get<ThrownGrenade>(), nullptr);
}

TEST(PlayerPrefab, TheSniperSliderSetsTheZoom) {
    PrefabPlayer p;
    GameManager::Instance().GunNum = 2;  // the bolt-action rifle in slot 4
    p.weapon(4)->haveWeapon = true;
    p.stepSeconds(2.5);
    ASSERT_TRUE(p.arsenal->selectWeapon(4));
    auto* in = p.player->get<InputControl>();
    // Index 2 is the GunNum set above. The gun itself is in slot 4, since two slots come before
    // the first gun of the list.
    GameObject* sliderObj = in->Sliders[2].get();
    sliderObj->setActive(true);
    // The zoom has to change inside this call: no frame is stepped before the check.
    sliderObj->get<Slider>()->setValue(15);
    EXPECT_FLOAT_EQ(p.weapon(4)->zoomFOV, 15);
}
