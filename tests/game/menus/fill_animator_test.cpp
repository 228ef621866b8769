/*
 * Checks that a bar fills in one second of unscaled time and restarts when shown again.
 */
#include <gtest/gtest.h>

#include "game/menus/fill_animator.h"
#include "tests/game/menus/menu_fixture.h"

using namespace gs;
using namespace gs::test;

TEST(FillAnimator, FillsTheBarOverASecondOfRealTimeEachTimeItIsShown) {
    MenuFixture f;
    f.fx.e().clock().timeScale = 0.01f;  // a load from the pause menu still fills the bar
    auto& bar = f.image("Bar");
    bar.gameObject().add<FillAnimator>();
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0);
    f.fx.stepSeconds(0.5);
    EXPECT_NEAR(bar.fillAmount(), 0.5f, 0.03f);
    // The steps total 1.1 s, so the fill must stop at 1; time scaled by 0.01 would have reached
    // only 0.011.
    f.fx.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1);
    bar.gameObject().setActive(false);
    bar.gameObject().setActive(true);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0) << "shown again, it starts over";
}
