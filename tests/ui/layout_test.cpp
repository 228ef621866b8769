// Canvas scaling and rect layout: where anchored elements land on screens of other sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/ui_fixture.h"

using namespace gs;

namespace {

void expectRect(const ScreenRect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST(UiLayout, AnchoredButtonFollowsTheScreen) {
    struct Case {
        Vec2 screen;
        float scale;  // expected pixels per canvas unit (width and height matched half and half)
    };
    const Case cases[] = {
        {{1280, 720}, 1.0f},
        {{1920, 1080}, 1.5f},
        {{800, 600}, std::sqrt((800.0f / 1280.0f) * (600.0f / 720.0f))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        test::UiFixture f;
        f.ui->setScreenSize(c.screen);
        // A fire button in the bottom right corner, 40 units in from both edges.
        auto& fire = f.element("Fire", {1, 0}, {-40, 40}, {160, 80});
        fire.get<UiRect>()->pivot = {1, 0};
        EXPECT_NEAR(f.canvas->scaleFactor(), c.scale, 1e-4f);
        float s = c.scale;
        expectRect(fire.get<UiRect>()->screenRect(), {c.screen.x - 200 * s, 40 * s},
                   {c.screen.x - 40 * s, 120 * s});
        EXPECT_TRUE(fire.get<UiRect>()->contains({c.screen.x - 41 * s, 41 * s}));
        EXPECT_FALSE(fire.get<UiRect>()->contains({c.screen.x - 39 * s, 41 * s}));
    }
}

TEST(UiLayout, StretchedPanelsNestInsideTheirParent) {
    test::UiFixture f;
    f.ui->setScreenSize({1920, 1080});
    // A top bar across the whole width, 100 units tall, 10 units in from the sides.
    auto& bar = f.spawn("Bar", f.canvasObject);
    auto& r = bar.add<UiRect>();
    r.anchorMin = {0, 1};
    r.anchorMax = {1, 1};
    r.pivot = {0.5f, 1};
    r.sizeDelta = {-20, 100};
    expectRect(r.screenRect(), {15, 930}, {1905, 1080});
    // A centred child of the bar keeps its size in canvas units.
    auto& label = f.element("Label", {0.5f, 0.5f}, {0, 0}, {200, 50}, &bar);
    expectRect(label.get<UiRect>()->screenRect(), {960 - 150, 1005 - 37.5f}, {960 + 150, 1005 + 37.5f});
}

TEST(UiLayout, MatchingWidthOrHeightOnAWidePhone) {
    test::UiFixture f;
    f.ui->setScreenSize({2560, 1080});
    f.canvas->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(f.canvas->scaleFactor(), 2.0f);
    f.canvas->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(f.canvas->scaleFactor(), 1.5f);
    f.canvas->scaleMode = ScaleMode::ConstantPixelSize;
    EXPECT_FLOAT_EQ(f.canvas->scaleFactor(), 1.0f);
}

}  // namespace
