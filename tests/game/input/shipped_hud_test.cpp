// The play HUD of both shipped gameplay scenes as a player reads it: the weapon slots with their
// pictures, the crosshair that opens with the gun's scatter, the arc that points at a biter, and
// the sniper's scope.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/input/input_control.h"
#include "game/level/level_controller.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/input/virtual_controls.h"
#include "platform/kit/blast.h"
#include "platform/kit/crosshair.h"
#include "platform/kit/damage_indicator.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/player_arsenal.h"
#include "platform/kit/weapon_slots.h"
#include "platform/render/ui_painter.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_service.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

constexpr const char* kGunIcons[] = {"gun_pistol", "gun_double_barrel", "gun_sniper_bolt", "gun_shotgun",
                                     "gun_assault_rifle", "gun_smg", "gun_sniper_semi", "gun_machine_gun"};

// A level in play with every gun (and the grenades) owned, the zombies sent away unless a test
// brings one back.
struct Hud {
    EngineFixture fx;
    Engine& e = fx.e();
    LevelController* level = nullptr;
    FirstPersonPlayer* player = nullptr;
    PlayerArsenal* arsenal = nullptr;
    VirtualControls* controls = nullptr;

    explicit Hud(const char* scene) {
        installWholeGame(e);
        auto* store = e.service<SettingsStore>();
        for (int gun = 0; gun < 8; ++gun) store->setInt("Gun" + std::to_string(gun), 1);
        store->setString("Grenade", "unlocked");
        level = startGameplay(fx, scene);
        if (!level) return;
        controls = e.service<VirtualControls>();
        GameObject* p = find("Player");
        player = p ? p->get<FirstPersonPlayer>() : nullptr;
        GameObject* a = p ? p->findDeep("Arsenal") : nullptr;
        arsenal = a ? a->get<PlayerArsenal>() : nullptr;
        if (GameObject* zombies = find("Levels/Level0/Zombies")) zombies->setActive(false);
        fx.stepFrames(30);
    }
    GameObject* find(const std::string& path) { return e.activeScene().find(path); }
    bool shown(const std::string& path) {
        GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    void tap(const std::string& path) {
        Vec2 at = find(path)->get<UiRect>()->screenRect().center();
        auto* ui = e.service<UiService>();
        ui->pointerDown(3, at);
        fx.stepFrames(1);
        ui->pointerUp(3, at);
        fx.stepFrames(1);
    }
    void hold(const char* button, bool down) {
        controls->setButton(button, down, this);
        fx.stepFrames(1);
    }
    void equip(int slot) {
        arsenal->selectWeapon(slot, true);
        fx.stepSeconds(1.5);
    }
};

class PlayHud : public ::testing::TestWithParam<const char*> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(GameplayScenes, PlayHud, ::testing::Values("GamePlay", "GamePlay NightMode"),
                         [](const auto& info) { return info.index == 0 ? "Day" : "Night"; });

// Each gun's slot draws its own picture, a tap on it takes that gun, and only the slot of the gun
// in hand looks selected.
TEST_P(PlayHud, EachSlotShowsItsGunAndATapTakesItAndLightsTheSlot) {
    Hud h(GetParam());
    ASSERT_TRUE(h.level && h.player && h.arsenal);
    auto* slots = h.find("Canvas/HUD")->get<WeaponSlots>();
    ASSERT_NE(slots, nullptr);
    ASSERT_EQ(slots->slots.size(), slots->weaponSlots.size());
    const bool day = std::string(GetParam()) == "GamePlay";
    int seen = 0;
    for (std::size_t i = 0; i < slots->slots.size(); ++i) {
        GameObject* slot = slots->slots[i].get();
        ASSERT_NE(slot, nullptr) << i;
        const int weapon = slots->weaponSlots[i];
        const bool grenade = weapon == h.arsenal->grenadeWeapon;
        if (grenade && !day) {
            EXPECT_FALSE(slot->activeInHierarchy()) << "the night campaign carries no grenades";
            continue;
        }
        ASSERT_TRUE(slot->activeInHierarchy()) << slot->path();
        ++seen;
        auto* icon = slot->find("Icon")->get<Image>();
        const std::string wanted = grenade ? "gun_grenade" : kGunIcons[weapon - PlayerArsenal::kFirstGunSlot];
        EXPECT_EQ(icon->sprite, wanted) << slot->path();
        EXPECT_FALSE(slot->find("Lock") && slot->find("Lock")->activeSelf()) << slot->path() << " is owned";

        // The picture is drawn, as an icon shape, inside the slot.
        UiDrawList drawn;
        paintUi(h.e, drawn);
        ScreenRect r = slot->get<UiRect>()->screenRect();
        bool pictured = false;
        for (const UiQuad& q : drawn.quads)
            pictured |= q.shape > 10 && q.min.x >= r.min.x && q.max.x <= r.max.x && q.min.y >= r.min.y &&
                        q.max.y <= r.max.y && q.color.a > 0.3f;
        EXPECT_TRUE(pictured) << slot->path();

        h.tap(slot->path());
        h.fx.stepSeconds(0.2);
        EXPECT_EQ(h.arsenal->currentWeapon, weapon) << "a tap on " << slot->path() << " takes its weapon";
        h.fx.stepFrames(1);
        EXPECT_EQ(slots->selected(), static_cast<int>(i));
        for (std::size_t j = 0; j < slots->slots.size(); ++j) {
            const Color c = slots->slots[j]->get<Image>()->color;
            const Color want = j == i ? slots->selectedPlateColor : slots->plateColor;
            EXPECT_FLOAT_EQ(c.r, want.r) << slot->path() << " in hand, slot " << j;
            EXPECT_FLOAT_EQ(c.a, want.a) << slot->path() << " in hand, slot " << j;
        }
        h.fx.stepSeconds(0.6);  // let the switch finish before the next tap
    }
    EXPECT_EQ(seen, day ? 9 : 8);
}

// The cross stands as far open as the gun may stray: wider for a shotgun than a pistol, wider
// still as a machine gun's burst climbs, narrower crouched, and gone while the gun is aimed down
// its sights.
TEST_P(PlayHud, TheCrosshairOpensWithTheGunsScatterAndHidesWhenAimed) {
    Hud h(GetParam());
    ASSERT_TRUE(h.level && h.player && h.arsenal);
    GameObject* cross = h.find("Canvas/HUD/Crosshair");
    auto* hair = cross ? cross->get<Crosshair>() : nullptr;
    ASSERT_NE(hair, nullptr);
    ASSERT_EQ(h.player->crosshair.get(), cross) << "the player hides this cross when aiming";
    auto settled = [&](int slot) {
        h.equip(slot);
        return hair->gap();
    };
    const float pistol = settled(2), shotgun = settled(5), machineGun = settled(9);
    EXPECT_GT(shotgun, pistol * 2) << "a shotgun scatters far wider than a pistol";
    auto* up = cross->find("Up")->get<UiRect>();
    EXPECT_NEAR(up->anchoredPosition.y, machineGun + up->sizeDelta.y / 2, 0.01f) << "the tick sits at the gap";

    h.hold("Fire", true);
    h.fx.stepSeconds(1.2);
    const float burst = hair->gap();
    h.hold("Fire", false);
    EXPECT_GT(burst, machineGun * 1.5f) << "a long burst opens the cross";
    h.fx.stepSeconds(2);
    EXPECT_NEAR(hair->gap(), machineGun, 0.5f) << "and it closes once the trigger rests";

    h.hold("Crouch", true);
    h.fx.stepSeconds(1.5);
    EXPECT_LT(hair->gap(), machineGun - 1) << "crouching steadies the gun";
    h.hold("Crouch", false);
    h.fx.stepSeconds(1.5);

    h.hold("Zoom", true);
    h.hold("Zoom", false);
    h.fx.stepSeconds(0.5);
    ASSERT_TRUE(h.player->zoomed);
    EXPECT_FALSE(cross->activeInHierarchy()) << "no cross over the sights";
    h.hold("Zoom", true);
    h.hold("Zoom", false);
    h.fx.stepSeconds(0.5);
    EXPECT_TRUE(cross->activeInHierarchy());
}

// A zombie that bites from behind lights the arc at the bottom of the screen, from the right on
// the right, from the left on the left, and so does a blast (a mine's, a gas cylinder's); the arc
// turns when the player does and fades.
TEST_P(PlayHud, ABiteOrABlastLightsTheArcOnItsSideAndItFades) {
    Hud h(GetParam());
    ASSERT_TRUE(h.level && h.player);
    auto* indicator = h.find("Canvas/HUD/DamageDirection")->get<DamageIndicator>();
    ASSERT_NE(indicator, nullptr);
    h.player->maximumHitPoints = h.player->hitPoints = 100000;  // bites all test long
    GameObject* zombies = h.find("Levels/Level0/Zombies");
    ASSERT_TRUE(zombies && !zombies->children().empty());
    zombies->setActive(true);
    GameObject* biter = zombies->children().front();
    for (GameObject* z : zombies->children()) z->setActive(false);
    GameObject* view = h.player->cameraObj.get();
    ASSERT_NE(view, nullptr);

    // Where the arc is drawn: the middle of the lit share of the turn, clockwise from the top.
    auto arcAt = [&]() -> float {
        UiDrawList drawn;
        paintUi(h.e, drawn);
        for (const UiQuad& q : drawn.quads)
            if (q.shape == 4 && q.radial && q.color.a > 0.05f) return std::fmod(q.radialStart + q.radialFill / 2, 1.0f);
        return -1;
    };
    auto turnsApart = [](float a, float b) {
        float d = std::fabs(a - b);
        return std::min(d, 1 - d);
    };
    struct Case {
        const char* side;
        Vec3 offset;  // in the view's frame: x right, z ahead
        float turn;
        bool blast = false;  // a mine goes off there instead of a zombie biting
    } cases[] = {{"behind", {0, 0, -1.2f}, 0.5f},
                 {"right", {1.2f, 0, 0}, 0.25f},
                 {"left", {-1.2f, 0, 0}, 0.75f},
                 {"a blast on the right", {3, 0, 0}, 0.25f, true},
                 {"a blast behind", {0, 0, -3}, 0.5f, true}};
    for (const Case& c : cases) {
        h.fx.stepSeconds(indicator->fadeTime + 0.1f);
        ASSERT_EQ(arcAt(), -1.0f) << "no arc before the blow " << c.side;
        const Transform& eye = view->transform();
        Vec3 at = eye.position() + eye.transformDirection(c.offset);
        at.y = h.player->transform().position().y;
        const int before = h.player->blowsTaken();
        if (c.blast) {
            Blast mine;
            mine.center = at;
            mine.damage = 20;
            mine.fromPlayer = false, mine.fromMine = true;
            ASSERT_GT(detonate(h.e, mine), 0) << c.side;
        } else {
            biter->transform().setPosition(at);
            biter->setActive(true);
            for (int i = 0; i < 60 * 5 && h.player->blowsTaken() == before; ++i) {
                biter->transform().setPosition(at);  // it stays where the case puts it
                h.fx.stepFrames(1);
            }
            biter->setActive(false);
        }
        ASSERT_GT(h.player->blowsTaken(), before) << "the player is hurt from " << c.side;
        h.fx.stepFrames(1);
        const float lit = arcAt();
        EXPECT_LT(turnsApart(lit, c.turn), 0.04f) << "hurt from " << c.side << ", the arc is at " << lit;
    }

    // The arc keeps pointing at the biter's spot as the view turns half round.
    const float before = arcAt();
    h.player->transform().rotate(Vec3(0, 180, 0));
    h.fx.stepFrames(1);
    EXPECT_LT(turnsApart(arcAt(), std::fmod(before + 0.5f, 1.0f)), 0.04f);
    h.fx.stepSeconds(indicator->fadeTime);
    EXPECT_EQ(arcAt(), -1.0f) << "and fades away";
}

// Zooming a sniper brings up the scope over the zoomed view and puts the gun away; zooming out
// takes the scope down and the gun comes back. Both snipers.
TEST_P(PlayHud, ASnipersZoomShowsTheScopeAndHidesTheGun) {
    Hud h(GetParam());
    ASSERT_TRUE(h.level && h.player && h.arsenal);
    for (int slot : {4, 8}) {
        h.equip(slot);
        const int gun = slot - PlayerArsenal::kFirstGunSlot;
        const std::string scope = "Player/Hud/Scope" + std::to_string(gun);
        const std::string model = "Player/PlayerCamera/Pivot/Arsenal/Slot" + std::to_string(slot) + "/Model";
        ASSERT_TRUE(h.shown(model)) << model;
        EXPECT_FALSE(h.shown(scope));
        h.hold("Zoom", true);
        h.hold("Zoom", false);
        h.fx.stepSeconds(0.5);
        EXPECT_TRUE(h.shown(scope)) << "slot " << slot << " zoomed: the scope is up";
        EXPECT_TRUE(h.shown(scope + "/Ring"));
        EXPECT_EQ(h.find(scope + "/Ring")->get<Image>()->sprite, "scope");
        EXPECT_FALSE(h.shown(model)) << "slot " << slot << " zoomed: the gun is put away";
        EXPECT_FALSE(h.shown("Canvas/HUD/Crosshair"));
        h.hold("Zoom", true);
        h.hold("Zoom", false);
        h.fx.stepSeconds(0.5);
        EXPECT_FALSE(h.shown(scope)) << "slot " << slot << " unzoomed";
        EXPECT_TRUE(h.shown(model)) << "slot " << slot << " unzoomed: the gun is back";
    }
}
