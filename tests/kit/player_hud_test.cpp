/*
 * Checks the ammunition text, the easing of the aim pivot and the creation of the player classes
 * by name. The counter and the pivot are added to objects beside a full player, set directly, and
 * read back from the text or the transform. The pivot needs frames to move, while the counter
 * writes its text as soon as counts are set.
 */
#include <gtest/gtest.h>

#include "platform/kit/aim_pivot.h"
#include "platform/kit/ammo_counter.h"
#include "tests/kit/player_fixture.h"

namespace gs::test {
namespace {

TEST(AmmoCounter, ShowsMagazineAndReserveOrTheReserveAlone) {
    PlayerFixture f;
    auto& hud = f.spawn("Ammo");
    auto& text = hud.add<Text>();
    auto& counter = hud.add<AmmoCounter>();
    counter.setCounts(12, 90);
    EXPECT_EQ(text.text(), "12 / 90");
    unsigned long changes = text.changeCount();
    counter.setCounts(12, 90);
    EXPECT_EQ(text.changeCount(), changes);  // unchanged counts leave the glyphs alone
    counter.showMagazines = false;
    // The same counts must still repaint here, because the display mode has changed since they
    // were last written.
    counter.setCounts(12, 90);
    EXPECT_EQ(text.text(), "90");
    // The weapons find it through the player's ammunition UI object.
    f.fpp().ammoUiObj = &hud;
    EXPECT_EQ(f.fpp().ammoCounter(), &counter);
}

TEST(AimPivot, EasesTowardTheAnimationOffset) {
    PlayerFixture f;
    auto& pivot = f.spawn("Pivot", f.camera);
    pivot.transform().setLocalPosition({0.1f, -0.2f, 0.3f});
    auto& aim = pivot.add<AimPivot>();
    // The offset adds to the resting position: y goes from -0.2 to -0.15 and z from 0.3 to 0.2,
    // the target checked at the end.
    aim.animOffset = {0, 0.05f, -0.1f};
    f.stepFrames(1);
    EXPECT_GT(length(pivot.transform().localPosition() - Vec3(0.1f, -0.2f, 0.3f)), 0);
    EXPECT_LT(pivot.transform().localPosition().y, -0.15f);  // not there at once
    f.stepSeconds(1.0);
    EXPECT_NEAR(length(pivot.transform().localPosition() - Vec3(0.1f, -0.15f, 0.2f)), 0, 1e-3f);
}

TEST(KitClasses, EveryPlayerClassIsCreatedByName) {
    // Scene files refer to components by class name, so a class that is renamed or left
    // unregistered fails here.
    registerKitClasses();
    for (const char* name : {"FirstPersonPlayer", "PlayerMotor", "LookController", "CameraRig", "AimPivot",
                             "ThirdPersonBody", "AmmoCounter", "PlayerArsenal", "MapMarker"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(Registry::global().create(name), nullptr);
    }
    const ClassInfo* player = Registry::global().find("FirstPersonPlayer");
    ASSERT_NE(player, nullptr);
    for (const char* field : {"hitPoints", "maximumHitPoints", "invulnerable", "innerCamera", "bombHandler"})
        EXPECT_NE(player->findField(field), nullptr) << field;
}

}  // namespace
}  // namespace gs::test
