// Each level's far scenery (its skyline of houses, trees and far ground) as the game draws it in a
// window: its depth is kept in the sun's shadow map rather than drawn there again every frame,
// and it draws its own meshes, with no shade baked. Needs a display, for example
// `LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a ctest -L shipped`; skipped without one.
#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "tests/shipped/shipped_level.h"

using namespace gs;
using namespace gs::test;

TEST(FarScenery, TheSkylineIsKeptStillInTheSunsShadowMap) {
    const int level = 3;
    for (const Campaign& c : kCampaigns) {
        SCOPED_TRACE(c.name);
        EngineFixture fx;
        PlatformOptions platform;
        platform.headless = false;
        platform.render.hidden = true;
        platform.render.vsync = false;
        platform.render.width = 320, platform.render.height = 180;
        installWholeGame(fx.e(), platform);
        Renderer& renderer = *fx.e().service<Renderer>();
        if (!renderer.backend().windowed()) GTEST_SKIP() << "no display for an OpenGL window; run under xvfb-run";
        renderer.setQuality(GraphicsQuality::Medium);
        fx.e().service<SettingsStore>()->setInt(c.levelKey, level);
        ASSERT_TRUE(fx.e().service<SceneManager>()->loadSceneNow(c.scene));
        fx.stepSeconds(0.5);
        click(fx.e(), "Canvas/ObjectivePanel/SkipButton");
        fx.stepFrames(3);

        GameObject* skyline = fx.e().find("Levels/Level" + std::to_string(level) + "/Skyline");
        ASSERT_NE(skyline, nullptr);
        std::vector<MeshRenderer*> scenery = skyline->getAllInChildren<MeshRenderer>(true);
        ASSERT_GT(scenery.size(), 10u);
        for (MeshRenderer* r : scenery) {
            SCOPED_TRACE(r->gameObject().path());
            EXPECT_TRUE(r->still());
            ASSERT_NE(r->model(), nullptr);
            for (std::size_t i = 0; i < r->model()->parts.size(); ++i)
                EXPECT_EQ(r->partMesh(i), r->model()->parts[i].mesh) << "no shade baked, part " << i;
        }
        // While the player stands, the kept depth, the skyline's in it, serves every frame.
        const long redrawn = renderer.backend().stats().stillShadowDraws;
        fx.stepFrames(10);
        EXPECT_EQ(renderer.backend().stats().stillShadowDraws, redrawn);
    }
}
