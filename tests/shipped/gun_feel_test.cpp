// How the guns look in the player's hands in the shipped scenes: a shot at wood, stone, metal or
// water throws that surface's effect and leaves its mark, every shot lights the muzzle for a
// moment, and every gun is held by arms that run out of the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/kit/look_controller.h"
#include "platform/kit/surface.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "tests/shipped/shipped_level.h"

using namespace gs;
using namespace gs::test;

namespace {

// The shown copies of a pooled effect (their templates stay hidden under Player/Effects).
std::vector<GameObject*> shown(Engine& e, const std::string& name) {
    std::vector<GameObject*> out;
    e.activeScene().forEach([&](GameObject* o) {
        if (o->name() == name && o->activeInHierarchy()) out.push_back(o);
    });
    return out;
}

// Stands the player `back` metres from the target, on the side of the level's start, and turns
// the view onto the target's collider, every frame until the gun is ready.
void aimAt(ShippedLevel& s, GameObject& target, float back, int frames) {
    auto* look = s.fx.e().findObjectOfType<LookController>();
    Collider* c = target.get<Collider>();
    ASSERT_TRUE(look && c);
    const Vec3 at = target.transform().transformPoint(c->center);
    Vec3 away = s.player->transform().position() - at;
    away.y = 0;
    away = normalized(away);
    for (int i = 0; i < frames; ++i) {
        Vec3 stand = at + away * back;
        s.player->transform().setPosition({stand.x, s.player->transform().position().y, stand.z});
        Vec3 d = at - look->transform().position();
        look->setAngles(glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))));
        s.fx.stepFrames(1);
    }
}

void startPlay(ShippedLevel& s) {
    ASSERT_TRUE(s.loaded);
    ASSERT_TRUE(s.skip());
    s.stepUntil(&ShippedLevel::started, 5);
    ASSERT_TRUE(s.started());
}

}  // namespace

TEST(ShippedImpacts, AShotThrowsTheSurfacesEffectAndLeavesItsMark) {
    struct Case {
        int level;
        const char* target;
        Surface surface;
        const char* effect;
        const char* mark;  // empty: none
        float back;
    };
    const Case cases[] = {
        {2, "Levels/Level2/Geometry/Crate (3)", Surface::Wood, "Splinters", "MarkWood", 3},
        {2, "Levels/Level2/Geometry/Wall (0)", Surface::Stone, "Dust", "Mark", 6},
        {2, "Levels/Level2/Geometry/Container (0)", Surface::Metal, "Sparks", "MarkMetal", 4},
        {3, "Levels/Level3/Geometry/Pond", Surface::Water, "Splash", "", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ShippedLevel s(kCampaigns[0], 0, c.level);
        startPlay(s);
        GameObject* target = s.fx.e().find(c.target);
        ASSERT_NE(target, nullptr);
        aimAt(s, *target, c.back, 90);
        auto* world = s.fx.e().service<PhysicsWorld>();
        Transform& eye = s.mainCamera->transform();
        auto seen = world->raycast(eye.position(), eye.forward(), 30, s.weapon()->bulletMask);
        ASSERT_TRUE(seen);
        ASSERT_EQ(&seen->collider->gameObject(), target) << "the crosshair rests on it";
        EXPECT_EQ(surfaceOf(*seen->collider, seen->point), c.surface);

        s.press("Fire");
        std::vector<GameObject*> effects = shown(s.fx.e(), c.effect);
        ASSERT_EQ(effects.size(), 1u) << "one " << c.effect;
        EXPECT_LT(distance(effects[0]->transform().position(), seen->point), 0.5f);
        for (const char* other : {"Splinters", "Dust", "Sparks", "Splash", "Dirt", "Blood"})
            if (std::string(other) != c.effect) EXPECT_TRUE(shown(s.fx.e(), other).empty()) << other;
        for (const char* mark : {"Mark", "MarkWood", "MarkMetal", "MarkDirt", "MarkBlood"})
            EXPECT_EQ(shown(s.fx.e(), mark).size(), std::string(mark) == c.mark ? 1u : 0u) << mark;
        s.fx.stepSeconds(2);
        EXPECT_TRUE(shown(s.fx.e(), c.effect).empty()) << "the effect went back to its pool";
    }
}

TEST(ShippedMuzzleLight, EachShotOfEveryGunLightsTheMuzzleForAFewFrames) {
    for (int gun = 0; gun < kGuns; ++gun) {
        SCOPED_TRACE(testing::Message() << "gun " << gun);
        ShippedLevel s(kCampaigns[1], gun);
        startPlay(s);
        s.fx.stepSeconds(1.5);  // drawn and ready
        WeaponBehavior* w = s.weapon();
        ASSERT_NE(w, nullptr);
        Light* light = w->muzzleLightComponent.get();
        ASSERT_NE(light, nullptr);
        EXPECT_FALSE(light->isActiveAndEnabled()) << "dark before the shot";
        s.controls->setButton("Fire", true);
        s.fx.stepFrames(1);
        s.controls->setButton("Fire", false);
        EXPECT_TRUE(light->isActiveAndEnabled());
        EXPECT_GT(light->intensity, 1.0f);
        EXPECT_LT(distance(light->transform().position(), w->muzzleFlash->transform().position()), 0.15f);
        int lit = 1;
        while (light->isActiveAndEnabled() && lit < 60) {
            s.fx.stepFrames(1);
            ++lit;
        }
        EXPECT_LE(lit, 8) << "out within a few frames";
        EXPECT_GE(lit, 2);
    }
}

// Both hands hold the gun on sleeved forearms, and the sleeves run out of the bottom or the side
// of the weapon camera's picture, so no hand floats; the arms follow the gun as it moves.
TEST(ShippedViewModels, EveryGunIsHeldByTwoArmsThatLeaveThePicture) {
    for (int gun = 0; gun < kGuns; ++gun) {
        SCOPED_TRACE(testing::Message() << "gun " << gun);
        ShippedLevel s(kCampaigns[0], gun);
        startPlay(s);
        s.fx.stepSeconds(1.5);
        ASSERT_TRUE(s.gunDrawn(gun));
        GameObject* model = s.weapon()->weaponMesh.get();
        std::vector<MeshRenderer*> arms;
        for (MeshRenderer* mr : model->getAllInChildren<MeshRenderer>())
            if (mr->mesh == "weapon_arm") arms.push_back(mr);
        ASSERT_EQ(arms.size(), 2u);
        for (MeshRenderer* arm : arms) {
            const Model* m = arm->model();
            ASSERT_NE(m, nullptr);
            bool sleeve = false;
            for (const ModelPart& p : m->parts) sleeve = sleeve || (p.material && p.material->name == "Cloth");
            EXPECT_TRUE(sleeve);
            // The elbow end of the sleeve, in the arm's own space.
            Vec3 elbow = arm->transform().transformPoint({-0.45f, -0.1f, 0});
            Vec3 v = s.weaponCamera->worldToViewportPoint(elbow);
            EXPECT_TRUE(v.y < 0 || v.x < 0 || v.x > 1 || v.z < s.weaponCamera->nearClipPlane)
                << "the forearm leaves the picture: " << v.x << ", " << v.y << ", " << v.z;
        }
        if (gun == 0) {
            // The knife and the grenade are held in one sleeved hand.
            for (int slot : {1, 10}) {
                auto* w = dynamic_cast<WeaponBehavior*>(s.arsenal->weaponAt(slot));
                ASSERT_TRUE(w && w->weaponMesh) << "slot " << slot;
                int held = 0;
                for (MeshRenderer* mr : w->weaponMesh->getAllInChildren<MeshRenderer>(true))
                    held += mr->mesh == "weapon_arm";
                EXPECT_EQ(held, 1) << "slot " << slot;
            }
        }
        // A reload moves the gun; the arms go with it.
        Transform& eye = s.weaponCamera->transform();
        Transform& hand = arms[0]->transform();
        const Vec3 before = eye.inverseTransformPoint(hand.position());
        s.weapon()->bulletsLeft = 1;
        s.press("Reload");
        s.fx.stepSeconds(0.4);
        EXPECT_GT(distance(eye.inverseTransformPoint(hand.position()), before), 0.01f);
    }
}
