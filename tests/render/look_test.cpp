// What makes a level look like a place: shipped textures that load, the sun's shadow map around
// the view, the graphics quality's choices and the night's flashlight.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/render/asset_path.h"
#include "platform/render/light.h"
#include "platform/render/motion_blur.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/static_occlusion.h"
#include "tests/render/render_test_support.h"

using namespace gs;
using namespace gs::test;

namespace {

TEST(Surfaces, EveryShippedTexturedMaterialDecodesWithItsNormalMap) {
    int textured = 0;
    for (auto& entry : std::filesystem::directory_iterator(findRenderAssetFolder("materials"))) {
        std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        std::string error;
        MaterialRef m = MaterialLibrary::global().load(name, &error);
        ASSERT_TRUE(m) << error;
        const Texture* color = m->getImage("_MainTexture");
        if (!color) continue;
        if (m->shader != "Standard") {
            // An effect's painting (the muzzle flash) is unlit: no normal map, no tiling.
            EXPECT_EQ(color->decode(&error).size(), std::size_t(color->width) * color->height * 4) << error;
            continue;
        }
        ++textured;
        const Texture* normal = m->getImage("_NormalMap");
        ASSERT_NE(normal, nullptr) << "a textured surface needs its normal map";
        for (const Texture* t : {color, normal}) {
            auto px = t->decode(&error);
            ASSERT_EQ(px.size(), std::size_t(t->width) * t->height * 4) << error;
            EXPECT_GT(t->width, 0);
        }
        EXPECT_GT(m->getFloat("_Tiling"), 0) << "a texture needs its size in the world";
    }
    EXPECT_GE(textured, 16);  // asphalt to leaves, and the ground
}

TEST(Surfaces, AMissingTextureIsAClearErrorOfItsMaterial) {
    struct Case {
        const char* json;
        const char* expected;
    };
    for (Case c : {Case{R"({"textures": {"_MainTexture": "no_such_texture"}})", "no texture \"no_such_texture\""},
                   Case{R"({"textures": {"_NormalMap": "../materials/Wood"}})", "bad texture name"},
                   Case{R"({"textures": {"_MainTexture": 3}})", "texture \"_MainTexture\" needs a name"}}) {
        SCOPED_TRACE(c.json);
        try {
            Material::fromJson(Json::parse(c.json));
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

struct SunlitScene : RenderFixture {
    SunlitScene() {
        eye = &camera("Eye", {0, 1.7f, 0});
        eye->gameObject().setTag("MainCamera");
        auto& sun = spawn("Sun");
        sun.transform().setEulerAngles({50, -30, 0});
        sun.add<Light>();
        ahead = &model("Ahead", {0, 0, 10});
        // Out of view, but its shadow may fall into it.
        behind = &model("Behind", {0, 0, -6});
        far = &model("Far", {0, 0, 400});
        auto& glass = model("Glass", {2, 0, 8});
        glass.materials = {std::make_shared<Material>("Standard")};
        glass.materials[0]->transparent = true;
    }
    const CameraPass& pass() {
        stepFrames(1);
        return backend->lastPasses().back();
    }
    // A camera drawn after the eye, over what it drew: it clears only the depth.
    Camera& over(std::string name, Vec3 position, float depth) {
        Camera& c = camera(std::move(name), position);
        c.depth = depth;
        c.clearFlags = CameraClearFlags::Depth;
        return c;
    }
    int casters(const CameraPass& p, const MeshRenderer& mr) {
        int n = 0;
        for (auto& item : p.shadowCasters)
            if (glm::length(Vec3(item.model[3]) - mr.transform().position()) < 1e-3f) ++n;
        return n;
    }
    Camera* eye = nullptr;
    MeshRenderer *ahead = nullptr, *behind = nullptr, *far = nullptr;
};

TEST(Shadows, CastersAroundTheViewEvenOutOfSightOnEachQuality) {
    SunlitScene s;
    for (auto q : {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High}) {
        SCOPED_TRACE(int(q));
        s.renderer->setQuality(q);
        const CameraPass& p = s.pass();
        QualitySettings want = QualitySettings::of(q);
        EXPECT_EQ(p.quality.shadowMapSize, want.shadowMapSize);
        EXPECT_EQ(s.backend->quality().resolutionScale, want.resolutionScale);
        if (q == GraphicsQuality::Low) {
            EXPECT_FALSE(p.shadows);
            EXPECT_TRUE(p.shadowCasters.empty());
            continue;
        }
        EXPECT_TRUE(p.shadows);
        EXPECT_EQ(s.casters(p, *s.ahead), 1);
        EXPECT_EQ(s.casters(p, *s.behind), 1);
        EXPECT_EQ(s.casters(p, *s.far), 0);
        EXPECT_EQ(p.shadowCasters.size(), 2u) << "see-through surfaces cast nothing";
        // The casters land inside the map.
        Vec4 c = p.shadowViewProjection * Vec4(s.ahead->transform().position(), 1);
        EXPECT_LE(std::abs(c.x), 1.0f);
        EXPECT_LE(std::abs(c.y), 1.0f);
        EXPECT_LE(std::abs(c.z), 1.0f);
    }
    // Views into targets (the rain's depth map, the kill camera's picture) make no shadow map.
    s.eye->targetTexture = std::make_shared<RenderTexture>(64, 64);
    s.renderer->setQuality(GraphicsQuality::High);
    EXPECT_FALSE(s.pass().shadows);
}

// The level's still geometry is listed apart, under a key that holds while the map stays put:
// walking about a spot, or a zombie moving, keeps it; the map moving on, or a still part going,
// changes it, so a backend that keeps the still depth draws it again.
TEST(Shadows, StillGeometryCastsUnderAKeyThatChangesOnlyWithIt) {
    SunlitScene s;
    s.renderer->setQuality(GraphicsQuality::Medium);
    auto& level = s.spawn("Level");
    auto& wall = s.model("Wall", {3, 0, 6});
    wall.gameObject().setParent(&level);
    auto& post = s.model("Post", {-3, 0, 4});
    post.gameObject().setParent(&level);
    bakeStaticOcclusion(level);
    ASSERT_TRUE(wall.still());
    ASSERT_FALSE(s.ahead->still());
    const CameraPass& first = s.pass();
    EXPECT_EQ(first.stillCasters.size(), 2u);
    EXPECT_EQ(first.shadowCasters.size(), 2u) << "the free models are drawn every frame";
    const std::uint64_t key = first.stillKey;
    struct Case {
        const char* what;
        std::function<void()> change;
        bool sameKey;
    };
    for (const Case& c : {Case{"the same frame again", [] {}, true},
                          Case{"a free model moves", [&] { s.ahead->transform().setPosition({1, 0, 11}); }, true},
                          Case{"the eye steps a few centimetres", [&] { s.eye->transform().setPosition({0.03f, 1.7f, 0.02f}); }, true},
                          Case{"the eye walks on", [&] { s.eye->transform().setPosition({0, 1.7f, 12}); }, false},
                          Case{"a still part goes", [&] { post.gameObject().setActive(false); }, false}}) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(s.pass().stillKey == key, c.sameKey);
    }
}

// The gun's camera rides on the player's: its view samples the frame's one map, so the gun is
// shaded by the walls around it. A camera elsewhere draws a map of its own.
TEST(Shadows, AViewFromTheSamePlaceSharesTheFramesMap) {
    SunlitScene s;
    s.renderer->setQuality(GraphicsQuality::Medium);
    s.over("GunCamera", {0, 1.7f, 0}, 1);
    s.over("Away", {200, 1.7f, 0}, 2);
    s.stepFrames(1);
    const auto& passes = s.backend->lastPasses();
    ASSERT_EQ(passes.size(), 3u);
    const CameraPass &world = passes[0], &overlay = passes[1], &elsewhere = passes[2];
    EXPECT_TRUE(world.shadows);
    EXPECT_FALSE(world.sharesShadowMap);
    EXPECT_EQ(world.shadowCasters.size(), 2u);
    EXPECT_TRUE(overlay.shadows);
    EXPECT_TRUE(overlay.sharesShadowMap);
    EXPECT_TRUE(overlay.shadowCasters.empty());
    EXPECT_EQ(overlay.shadowViewProjection, world.shadowViewProjection);
    EXPECT_TRUE(elsewhere.shadows);
    EXPECT_FALSE(elsewhere.sharesShadowMap);
    EXPECT_NE(elsewhere.shadowViewProjection, world.shadowViewProjection);
}

// A later view that clears only depth and draws over the whole of an earlier one (the gun over the
// world) is listed on the earlier view, which then shades nothing under its opaque parts. A view
// over part of the screen, one that clears its colour, and a world view blended with its last
// frames are not.
TEST(Overdraw, AViewKnowsTheLaterViewsThatPaintOverIt) {
    SunlitScene s;
    Camera& gun = s.over("GunCamera", {0, 1.7f, 0}, 1);
    Camera& corner = s.over("Corner", {0, 1.7f, 0}, 2);
    corner.rect = {0.5f, 0.5f, 0.5f, 0.5f};
    Camera& fresh = s.camera("Fresh", {0, 1.7f, 0});
    fresh.depth = 3;
    fresh.clearFlags = CameraClearFlags::SolidColor;
    fresh.rect = {0, 0, 1, 0.5f};  // over the whole, it would hide the others (below)
    s.stepFrames(1);
    const auto& passes = s.backend->lastPasses();
    ASSERT_EQ(passes.size(), 4u);
    ASSERT_EQ(passes[0].overdrawnBy.size(), 1u);
    EXPECT_EQ(passes[0].overdrawnBy[0]->camera, &gun);
    EXPECT_TRUE(passes[1].overdrawnBy.empty()) << "the later views either clear or cover a part";

    s.eye->gameObject().add<MotionBlur>().amount = 0.5f;
    s.stepFrames(1);
    EXPECT_TRUE(s.backend->lastPasses()[0].overdrawnBy.empty()) << "a blurred view blends what is under the gun";
}

// Counts the views that collect its object.
struct CullCount : Component {
    int* count = nullptr;
    void onPreCull() override { ++*count; }
};

// A later view that clears its colour over the whole of an earlier one (the kill shot's camera
// over the player's and the gun's) hides it: the earlier view is collected but not drawn. One that
// clears only depth, covers a part, or draws into a picture leaves it drawn, and so does one from
// the same place, which samples the shadow map the earlier view draws.
TEST(Overdraw, AViewALaterOneClearsOverWholeIsNotDrawn) {
    struct Case {
        const char* what;
        CameraClearFlags clear;
        ViewportRect rect;
        bool target;
        std::size_t drawn;  // views drawn: the later one alone, or both
        Vec3 at{0, 1.7f, 5};
    };
    const ViewportRect whole{0, 0, 1, 1};
    for (const Case& c : {Case{"sky over the whole", CameraClearFlags::Skybox, whole, false, 1},
                          Case{"colour over the whole", CameraClearFlags::SolidColor, whole, false, 1},
                          Case{"depth only", CameraClearFlags::Depth, whole, false, 2},
                          Case{"a corner", CameraClearFlags::Skybox, {0.5f, 0.5f, 0.5f, 0.5f}, false, 2},
                          Case{"a picture", CameraClearFlags::Skybox, whole, true, 2},
                          Case{"the same place", CameraClearFlags::Skybox, whole, false, 2, {0, 1.7f, 0}}}) {
        SCOPED_TRACE(c.what);
        SunlitScene s;
        Camera& later = s.camera("Later", c.at);
        later.depth = 1;
        later.clearFlags = c.clear;
        later.rect = c.rect;
        if (c.target) later.targetTexture = std::make_shared<RenderTexture>(64, 64, 16);
        int hooks = 0;
        s.eye->gameObject().add<CullCount>().count = &hooks;
        s.stepFrames(1);
        const auto& passes = s.backend->lastPasses();
        ASSERT_EQ(passes.size(), c.drawn);
        EXPECT_EQ(passes.back().camera, &later);
        if (c.drawn == 2 && !c.target) {
            EXPECT_EQ(passes.back().sharesShadowMap, c.at == s.eye->transform().position());
        }
        EXPECT_EQ(hooks, 1) << "the hidden view is still collected";
    }
}

TEST(Lighting, TheNightFlashlightLeadsTheLocalLightsOfTheMainView) {
    SunlitScene s;
    auto& lighting = s.spawn("Lighting").add<SceneLighting>();
    for (int i = 0; i < 5; ++i) {
        auto& l = s.spawn("Lamp").add<Light>();
        l.type = LightType::Point;
        l.transform().setPosition({float(i), 0, 2});
    }
    EXPECT_EQ(s.pass().lights[0].type, LightType::Point);
    lighting.flashlight = true;
    const CameraPass& p = s.pass();
    ASSERT_EQ(p.lights.size(), 6u);
    EXPECT_EQ(p.lights[0].type, LightType::Spot);
    expectNear(p.lights[0].direction, {0, 0, 1});
    EXPECT_FLOAT_EQ(p.lights[0].range, lighting.flashlightRange);
}

// Each draw is lit by the lamps whose reach touches it, at most four of them, nearest the view
// first; a lamp turned down to nothing lights nothing, and a flame's light wavers.
TEST(Lighting, EachDrawTakesTheLampsThatReachIt) {
    SunlitScene s;
    auto lamp = [&](Vec3 at, float range) -> Light& {
        auto& l = s.spawn("Lamp").add<Light>();
        l.type = LightType::Point;
        l.range = range;
        l.transform().setPosition(at);
        return l;
    };
    for (int i = 0; i < 5; ++i) lamp({-6, 2, 6 + float(i) * 0.5f}, 4);  // a cluster by the left crate
    lamp({6, 2, 8}, 4);                                                 // one by the right crate
    lamp({0, 2, 12}, 4).intensity = 0;
    Light& fire = lamp({6, 1, 9}, 3);
    fire.flicker = 1;
    s.model("LeftCrate", {-6, 0.5f, 6});
    s.model("RightCrate", {6, 0.5f, 8});
    s.model("Middle", {0, 0.5f, 12});
    const CameraPass& p = s.pass();
    EXPECT_EQ(p.lights.size(), 7u) << "the dark lamp is left out";
    auto litBy = [&](const char* name) {
        std::vector<Vec3> at;
        const Vec3 where = s.e().find(name)->transform().position();
        for (const DrawItem& item : p.opaque) {
            if (glm::length(Vec3(item.model[3]) - where) > 0.01f) continue;
            for (std::size_t j = 0; j < p.lights.size(); ++j)
                if (item.lights >> j & 1u) at.push_back(p.lights[j].position);
        }
        return at;
    };
    auto left = litBy("LeftCrate");
    ASSERT_EQ(left.size(), kLightsPerDraw);
    for (Vec3 at : left) EXPECT_FLOAT_EQ(at.x, -6);
    EXPECT_FLOAT_EQ(left[0].z, 6) << "nearest the view first";
    EXPECT_EQ(litBy("RightCrate").size(), 2u);
    EXPECT_TRUE(litBy("Middle").empty());

    std::vector<float> seen;
    for (int frame = 0; frame < 12; ++frame) {
        s.stepSeconds(0.05f);
        for (const LightData& l : s.pass().lights)
            if (l.range == 3) seen.push_back(l.intensity);
    }
    ASSERT_FALSE(seen.empty());
    auto [lo, hi] = std::minmax_element(seen.begin(), seen.end());
    EXPECT_GT(*hi - *lo, 0.2f);
    EXPECT_LE(*hi, 1.0f);
    EXPECT_GE(*lo, 0.0f);
}

// Rain thickens the haze over a couple of seconds, and it thins again once the rain stops.
TEST(Lighting, RainThickensTheHaze) {
    SunlitScene s;
    auto& lighting = s.spawn("Lighting").add<SceneLighting>();
    lighting.fog = true;
    lighting.fogDensity = 0.02f;
    lighting.rainFogDensity = 0.05f;
    EXPECT_FLOAT_EQ(s.pass().settings.fogDensity, 0.02f) << "dry";
    auto& rain = s.model("Sheet", {0, 1, 4}, 0, "Quad");
    rain.setSharedMaterial(std::make_shared<Material>("Rain"));
    s.stepSeconds(0.5f);
    const float settingIn = s.pass().settings.fogDensity;
    EXPECT_GT(settingIn, 0.021f);
    EXPECT_LT(settingIn, 0.045f) << "it sets in, not at once";
    s.stepSeconds(8);
    EXPECT_NEAR(s.pass().settings.fogDensity, 0.05f, 0.001f);
    rain.gameObject().setActive(false);
    s.stepSeconds(8);
    EXPECT_NEAR(s.pass().settings.fogDensity, 0.02f, 0.001f);
}

}  // namespace
