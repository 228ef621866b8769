// Every gun of the shipped player: the model's reload plays for as long as the reload itself, so
// the gun comes back up as the rounds go in, whatever the gun's reload time.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/platform.h"
#include "tests/support/game_fixture.h"
#include "weapon_rig.h"

using namespace gs;
using namespace gs::test;

TEST(ReloadAnimation, EachGunsReloadAnimationEndsWhenItsReloadDoes) {
    for (int slot = 2; slot <= 9; ++slot) {
        EngineFixture fx;
        installWholeGame(fx.e());
        auto& floor = fx.spawn("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.add<BoxCollider>().size = {100, 1, 100};
        GameObject& player = spawnShippedPlayer(fx);
        auto* arsenal = player.getInChildren<PlayerArsenal>(true);
        auto& controls = *fx.e().service<VirtualControls>();
        ASSERT_NE(arsenal, nullptr);
        fx.stepSeconds(2.5);
        ASSERT_TRUE(arsenal->selectWeapon(slot, true)) << slot;
        fx.stepSeconds(1.2);
        auto* w = dynamic_cast<WeaponBehavior*>(arsenal->weaponAt(slot));
        ASSERT_NE(w, nullptr) << slot;
        Animator* model = w->WeaponAnimatorComponent.get();
        ASSERT_NE(model, nullptr) << slot;
        // A few rounds out, so a shell-by-shell gun has more than one to load.
        w->bulletsLeft = std::max(0, w->bulletsPerClip - 3);
        controls.setButton("Reload", true);
        fx.stepFrames(1);
        controls.setButton("Reload", false);
        ASSERT_TRUE(w->reloading()) << slot << ": the reload started";
        int frame = 0, reloadEnded = -1, animationEnded = -1;
        bool played = false;
        for (; frame < 60 * 15 && (reloadEnded < 0 || animationEnded < 0); ++frame) {
            fx.stepFrames(1);
            bool inReload = model->getCurrentStateInfo(0).isName("Reload");
            played |= inReload;
            if (reloadEnded < 0 && !w->reloading()) reloadEnded = frame;
            if (played && animationEnded < 0 && !inReload) animationEnded = frame;
            if (reloadEnded >= 0 && !played && frame > reloadEnded + 5) break;
        }
        EXPECT_TRUE(played) << slot << ": the model played its reload";
        EXPECT_EQ(w->bulletsLeft, w->bulletsPerClip) << slot;
        EXPECT_GE(reloadEnded, 0) << slot;
        EXPECT_NEAR(animationEnded, reloadEnded, 3) << slot << ": frames between the reload's end and the animation's";
        fx.stepFrames(5);
        EXPECT_FLOAT_EQ(model->speed, 1) << slot << ": the model's other moves play at their own pace";
    }
}
