// The rain shelter end to end on the OpenGL backend: the game's rain camera fits itself, renders
// the roof's depth map, and the rain material drops the streaks under the roof. Needs a display,
// for example `LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a ctest -L game_environment`; skipped without one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "game/environment/environment.h"
#include "game/environment/rain_shelter.h"
#include "game/environment/rain_shelter_renderer.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

namespace {

// Red brightness summed over a band of the picture (fractions of its width, middle rows).
float bandBrightness(const std::vector<unsigned char>& rgba, int w, int h, float x0, float x1) {
    float sum = 0;
    for (int y = int(0.35f * h); y < int(0.65f * h); ++y)
        for (int x = int(x0 * w); x < int(x1 * w); ++x) sum += rgba[(std::size_t(y) * w + x) * 4] / 255.0f;
    return sum;
}

}  // namespace

TEST(RainShelterDisplay, NoRainFallsUnderTheRoof) {
    registerEnvironmentClasses();
    EngineFixture f;
    RenderOptions options;
    options.headless = false;
    options.hidden = true;
    options.vsync = false;
    options.width = 320, options.height = 180;
    Renderer& renderer = installRender(f.e(), options);
    if (!renderer.backend().windowed()) GTEST_SKIP() << "no display for an OpenGL window; run under xvfb-run";

    GameObject& eye = f.spawn("Eye");
    eye.transform().setPosition({0, 2, -4});
    auto& player = eye.add<Camera>();
    player.cullingMask = 1 << 0;  // the roof only shelters, so the streaks compare cleanly
    player.clearFlags = CameraClearFlags::SolidColor;
    player.backgroundColor = {0, 0, 0, 1};

    GameObject& rainCamera = f.scene().createDormant("RainCamera");
    rainCamera.add<Camera>();
    auto& shelter = rainCamera.add<RainShelter>();
    shelter.layerMask = 1u << 10;
    shelter.cameraTarget = &player;
    f.e().activateCreated(rainCamera);

    GameObject& roof = f.spawn("Roof");  // over the left half of the rain
    roof.setLayer(10);
    roof.transform().setPosition({-5, 6, 5});
    roof.transform().setLocalScale({10, 0.2f, 20});
    roof.add<MeshRenderer>();

    auto rain = std::make_shared<Material>("Rain");
    rain->setColor("_TintColor", {1, 1, 1, 1});
    GameObject& sheet = f.spawn("Rain");
    sheet.transform().setPosition({0, 2, 3});
    sheet.transform().setLocalScale({12, 4, 1});
    auto& mr = sheet.add<MeshRenderer>();
    mr.mesh = "Quad";
    mr.materials = {rain};
    sheet.add<RainShelterRenderer>();

    f.stepFrames(2);
    auto path = (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_grimshot_rain_shelter.png")).string();
    ASSERT_TRUE(renderer.screenshot(path));
    int w = 0, h = 0, comp = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &comp, 4);
    ASSERT_TRUE(data);
    std::vector<unsigned char> rgba(data, data + std::size_t(w) * h * 4);
    stbi_image_free(data);
    std::filesystem::remove(path);

    float sheltered = bandBrightness(rgba, w, h, 0.2f, 0.45f), open = bandBrightness(rgba, w, h, 0.55f, 0.8f);
    EXPECT_GT(open, 20.0f) << "rain shows in the open";
    EXPECT_LT(sheltered, open * 0.05f) << "no rain under the roof";
    EXPECT_GE(shelter.DepthMaskTexture()->renderedFrames, 2);
}
