// The OpenGL backend in a real (hidden) window: needs a display, for example
// `LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a ctest -L render`. Skipped without one.
#include <unistd.h>
#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/motion_blur.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/static_occlusion.h"
#include "platform/ui/ui.h"
#include "tests/render/render_test_support.h"

using namespace gs;
using namespace gs::test;

namespace {

struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // Mean colour of a box around (x, y) in image fractions, (0, 0) top left.
    Color at(float fx, float fy, int r = 3) const {
        Vec3 sum(0);
        int n = 0;
        int cx = int(fx * w), cy = int(fy * h);
        for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y)
            for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x, ++n) {
                const unsigned char* p = &rgba[(std::size_t(y) * w + x) * 4];
                sum += Vec3(p[0], p[1], p[2]) / 255.0f;
            }
        sum /= float(n);
        return {sum.x, sum.y, sum.z, 1};
    }
};

Pixels readPng(const std::string& path) {
    Pixels img;
    int comp = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &comp, 4);
    if (data) img.rgba.assign(data, data + std::size_t(img.w) * img.h * 4);
    stbi_image_free(data);
    return img;
}

struct WindowFixture : EngineFixture {
    bool open(int w = 320, int h = 180) {
        RenderOptions o;
        o.headless = false;
        o.hidden = true;
        o.vsync = false;
        o.width = w, o.height = h;
        installRender(e(), o);
        renderer = e().service<Renderer>();
        return renderer->backend().windowed();
    }
    std::string shoot(const std::string& name) {
        // One file per process: the suite may run beside another copy of itself.
        auto path =
            (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_" + name)).string();
        std::filesystem::remove(path);
        EXPECT_TRUE(renderer->screenshot(path)) << (log().empty() ? "" : log().back());
        return path;
    }
    Renderer* renderer = nullptr;
};

#define REQUIRE_DISPLAY(f)                                                                                 \
    if (!(f).open())                                                                                       \
    GTEST_SKIP() << "no display for an OpenGL 3.3 window (" << ((f).log().empty() ? "" : (f).log().back()) \
                 << "); run under xvfb-run"

TEST(Display, LitCubeOnAFloorUnderTheSky) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    auto& camObj = f.spawn("Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 2, -5});
    camObj.transform().lookAt({0, 0.5f, 0});
    camObj.add<Camera>();
    auto& sun = f.spawn("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.add<Light>();
    auto& cube = f.spawn("Cube");
    cube.transform().setPosition({0, 0.5f, 0});
    cube.transform().setEulerAngles({0, 30, 0});
    cube.add<MeshRenderer>().materials = {std::make_shared<Material>("Standard", Color{0.9f, 0.1f, 0.1f, 1})};
    auto& floor = f.spawn("Floor");
    auto& floorRenderer = floor.add<MeshRenderer>();
    floorRenderer.mesh = "Plane";
    floorRenderer.materials = {std::make_shared<Material>("Standard", Color{0.1f, 0.6f, 0.15f, 1})};
    f.stepFrames(2);
    Pixels img = readPng(f.shoot("grimshot_display_cube.png"));
    ASSERT_EQ(img.w, 320);
    ASSERT_EQ(img.h, 180);
    Color centre = img.at(0.5f, 0.5f), floorPx = img.at(0.5f, 0.9f), sky = img.at(0.5f, 0.05f);
    EXPECT_GT(centre.r, centre.g + 0.2f) << "cube red at the centre";
    EXPECT_GT(centre.r, centre.b + 0.2f);
    EXPECT_GT(floorPx.g, floorPx.r + 0.1f) << "green floor below";
    EXPECT_GT(sky.b, sky.r) << "blue sky above";
    EXPECT_GT(sky.b, 0.3f);
}

TEST(Display, RainIsCutAwayUnderAnOccluder) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    // A roof over the left half seen by a straight-down depth camera; a rain sheet behind it.
    auto depth = std::make_shared<RenderTexture>(128, 128, 32, RenderTextureFormat::Depth);
    auto& rainCam = f.spawn("RainCamera");
    auto& rc = rainCam.add<Camera>();
    rc.targetTexture = depth;
    rc.clearFlags = CameraClearFlags::Depth;
    rc.depth = -100;
    rc.cullingMask = 1 << 10;
    Mat4 view = worldToCameraMatrix({0, 20, 0}, lookRotation(vec3::down, vec3::forward));
    Mat4 proj = orthoMatrix(-10, 10, -10, 10, 0, 40);
    rc.setWorldToCameraMatrix(view);
    rc.setProjectionMatrix(proj);

    auto& roof = f.spawn("Roof");
    roof.setLayer(10);
    roof.transform().setPosition({-5, 6, 0});
    roof.transform().setLocalScale({10, 0.2f, 20});
    roof.add<MeshRenderer>();

    auto rain = std::make_shared<Material>("Rain");
    rain->setColor("_TintColor", {1, 1, 1, 1});
    rain->setMatrix("rainViewMatrix", view);
    rain->setMatrix("rainProjectionMatrix", proj);
    rain->setTexture("rainDepthTexture", depth);
    auto& sheet = f.spawn("Rain");
    sheet.transform().setPosition({0, 2, 3});
    sheet.transform().setLocalScale({12, 4, 1});
    auto& sheetRenderer = sheet.add<MeshRenderer>();
    sheetRenderer.mesh = "Quad";
    sheetRenderer.materials = {rain};

    auto& eye = f.spawn("Eye");
    eye.transform().setPosition({0, 2, -4});
    auto& cam = eye.add<Camera>();
    cam.cullingMask = 1 << 0;  // the roof is only an occluder, so the comparison is clean
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    f.stepFrames(2);
    Pixels img = readPng(f.shoot("grimshot_display_rain.png"));
    ASSERT_GT(img.w, 0);
    // Brightness of rain streaks over wide bands left (sheltered) and right (open).
    auto band = [&](float x0, float x1) {
        float sum = 0;
        for (float x = x0; x < x1; x += 0.01f)
            for (float y = 0.35f; y < 0.65f; y += 0.02f) sum += img.at(x, y, 0).r;
        return sum;
    };
    float sheltered = band(0.2f, 0.45f), open = band(0.55f, 0.8f);
    EXPECT_GT(open, 1.0f) << "rain shows in the open";
    EXPECT_LT(sheltered, open * 0.05f) << "no rain under the roof";
}

TEST(Display, MotionBlurKeepsAGhostOfThePreviousFrame) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    auto& eye = f.spawn("Eye");
    eye.transform().setPosition({0, 0, -5});
    auto& cam = eye.add<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    auto& blur = eye.add<MotionBlur>();
    blur.amount = 0.5f;
    auto& box = f.spawn("Box");
    box.transform().setLocalScale({2, 2, 2});
    box.add<MeshRenderer>().materials = {std::make_shared<Material>("Unlit", Color{1, 1, 1, 1})};
    f.stepFrames(3);
    box.transform().setPosition({100, 0, 0});  // gone from view
    f.stepFrames(1);
    Pixels ghost = readPng(f.shoot("grimshot_display_blur_on.png"));
    EXPECT_NEAR(ghost.at(0.5f, 0.5f).r, 0.5f, 0.1f);
    blur.setEnabled(false);
    box.transform().setPosition({0, 0, 0});
    f.stepFrames(1);
    box.transform().setPosition({100, 0, 0});
    f.stepFrames(1);
    Pixels clean = readPng(f.shoot("grimshot_display_blur_off.png"));
    EXPECT_LT(clean.at(0.5f, 0.5f).r, 0.02f);
}

TEST(Display, CanvasPanelTextAndRadialFill) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    registerUiClasses();
    installUi(f.e());
    auto& eye = f.spawn("Eye");
    auto& cam = eye.add<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    auto& canvas = f.spawn("Canvas");
    canvas.add<Canvas>();
    auto element = [&](GameObject& parent, const char* name, Vec2 pos, Vec2 size) -> GameObject& {
        auto& o = f.spawn(name, &parent);
        auto& r = o.add<UiRect>();
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return o;
    };
    auto& panel = element(canvas, "Panel", {-320, 0}, {500, 400});
    panel.add<Image>().color = {0.1f, 0.2f, 0.6f, 1};
    auto& title = element(panel, "Title", {0, 0}, {500, 200});
    auto& text = title.add<Text>();
    text.setText("GRIMSHOT");
    text.fontSize = 80;
    text.alignment = TextAnchor::MiddleCenter;
    auto& ring = element(canvas, "Timer", {320, 0}, {300, 300});
    auto& img = ring.add<Image>();
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Radial360;
    img.fillOrigin = 2;  // from the top, clockwise: a quarter fills the upper right
    img.setFillAmount(0.25f);
    f.stepFrames(2);
    Pixels shot = readPng(f.shoot("grimshot_display_ui.png"));
    ASSERT_EQ(shot.w, 320);
    // The panel's colour at its corner, white glyph pixels across its middle.
    Color corner = shot.at(0.1f, 0.3f);
    EXPECT_NEAR(corner.b, 0.6f, 0.05f);
    float brightest = 0;
    for (float x = 0.12f; x < 0.38f; x += 0.005f) brightest = std::max(brightest, shot.at(x, 0.5f, 0).r);
    EXPECT_GT(brightest, 0.8f) << "text drawn";
    EXPECT_GT(shot.at(0.80f, 0.4f).r, 0.9f) << "upper right quarter filled";
    EXPECT_LT(shot.at(0.70f, 0.6f).r, 0.1f) << "lower left still empty";
}

TEST(Display, LinesParticlesAndTheSkyTurn) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    auto& eye = f.spawn("Eye");
    eye.add<Camera>();
    auto& sun = f.spawn("Sun");
    sun.transform().setRotation(lookRotation(normalized(Vec3(0, -0.2f, -1))));  // glows ahead, up a little
    sun.add<Light>();
    auto sky = std::make_shared<Material>("Sky");
    f.spawn("Lighting").add<SceneLighting>().skybox = sky;
    auto& tracer = f.spawn("Tracer").add<LineRenderer>();
    tracer.positions = {{-10, -1.5f, 10}, {10, -1.5f, 10}};
    tracer.width = 0.4f;
    tracer.color = {1, 0, 0, 1};
    auto& sparks = f.spawn("Sparks");
    sparks.transform().setPosition({-2.5f, 0.6f, 6});
    auto& ps = sparks.add<ParticleSystem>();
    ps.stop();
    ps.speed = 0;
    ps.radius = 0;
    ps.size = 1.5f;
    ps.color = {0, 1, 0, 1};
    ps.fadeOut = false;
    ps.emit(5);
    f.stepFrames(1);
    Pixels facing = readPng(f.shoot("grimshot_display_effects.png"));
    Color line = facing.at(0.5f, 0.5f + 1.5f / 10 / std::tan(glm::radians(30.0f)) / 2, 1);
    EXPECT_GT(line.r, 0.9f);
    EXPECT_LT(line.g, 0.1f);
    Color spark = facing.at(0.5f - 2.5f / 6 / std::tan(glm::radians(30.0f)) / (16.0f / 9) / 2,
                            0.5f - 0.6f / 6 / std::tan(glm::radians(30.0f)) / 2, 1);
    EXPECT_GT(spark.g, 0.8f);
    EXPECT_LT(spark.r, 0.2f);
    float sunY = 0.5f - 0.2f / std::tan(glm::radians(30.0f)) / 2;
    float glowAhead = facing.at(0.5f, sunY).r;
    sky->setFloat("_Rotation", 180);
    f.stepFrames(1);
    float glowTurned = readPng(f.shoot("grimshot_display_sky_turned.png")).at(0.5f, sunY).r;
    EXPECT_GT(glowAhead, glowTurned + 0.2f) << "turning the sky takes its sun away";
}

// A day sky puts a bright sun where its light comes from; a night sky a pale moon there, with a
// glow about it, and a darker sky elsewhere.
TEST(Display, TheSkyShowsASunByDayAndAMoonByNight) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    f.spawn("Eye").add<Camera>();
    auto& sun = f.spawn("Sun");
    sun.transform().setRotation(lookRotation(normalized(Vec3(0, -0.2f, -1))));
    sun.add<Light>();
    auto sky = std::make_shared<Material>("Sky");
    f.spawn("Lighting").add<SceneLighting>().skybox = sky;
    const float sunY = 0.5f - 0.2f / std::tan(glm::radians(30.0f)) / 2;
    struct Case {
        float stars;
        const char* file;
        float discAtLeast, discAtMost, skyAtMost;
    };
    for (Case c : {Case{0, "grimshot_display_sky_day.png", 0.95f, 1.0f, 0.85f},
                   Case{1, "grimshot_display_sky_night.png", 0.6f, 0.93f, 0.5f}}) {
        SCOPED_TRACE(c.file);
        sky->setFloat("_Stars", c.stars);
        if (c.stars > 0) sky->setColor("_SkyTint", {0.02f, 0.03f, 0.06f, 1});
        f.stepFrames(1);
        Pixels shot = readPng(f.shoot(c.file));
        Color disc = shot.at(0.5f, sunY, 0);
        Color away = shot.at(0.15f, 0.1f, 2);
        EXPECT_GE(disc.g, c.discAtLeast);
        EXPECT_LE(disc.g, c.discAtMost);
        EXPECT_LE(away.g, c.skyAtMost);
        EXPECT_GT(disc.g, away.g + 0.2f);
    }
}

TEST(Display, SunAndLampLightTheFloorFromAbove) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    auto& eye = f.spawn("Eye");
    eye.transform().setPosition({0, 3, -6});
    eye.transform().lookAt({0, 0, 0});
    auto& cam = eye.add<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    auto& lighting = f.spawn("Lighting").add<SceneLighting>();
    lighting.ambientLight = {0.05f, 0.05f, 0.05f, 1};
    auto& floor = f.spawn("Floor").add<MeshRenderer>();
    floor.mesh = "Plane";
    floor.materials = {std::make_shared<Material>("Standard", Color{0.8f, 0.8f, 0.8f, 1})};
    auto& sunObj = f.spawn("Sun");
    sunObj.transform().setEulerAngles({60, 0, 0});
    auto& sun = sunObj.add<Light>();
    auto& lampObj = f.spawn("Lamp");
    lampObj.transform().setPosition({0, 1, 0});
    auto& lamp = lampObj.add<Light>();
    lamp.type = LightType::Point;
    lamp.range = 4;
    lamp.intensity = 2;
    struct Case {
        bool sun, lamp;
        const char* file;
    };
    float dark = 0;
    for (Case c : {Case{false, false, "grimshot_floor_dark.png"}, Case{true, false, "grimshot_floor_sun.png"},
                   Case{false, true, "grimshot_floor_lamp.png"}}) {
        SCOPED_TRACE(c.file);
        sun.setEnabled(c.sun);
        lamp.setEnabled(c.lamp);
        f.stepFrames(1);
        float below = readPng(f.shoot(c.file)).at(0.5f, 0.5f).r;  // the floor under the lamp
        if (!c.sun && !c.lamp)
            dark = below;
        else
            EXPECT_GT(below, dark + 0.3f);
    }
    EXPECT_LT(dark, 0.1f);
}

// A part lit by several lamps at once takes the light of each: one to four lamps in a row over a
// floor, each patch under a lamp lit, the floor between them dark.
TEST(Display, EachOfSeveralLampsOnOnePartLightsItsOwnPatch) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    auto& eye = f.spawn("Eye");
    eye.transform().setPosition({0, 6, -0.01f});
    eye.transform().lookAt({0, 0, 0});
    auto& cam = eye.add<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    f.spawn("Lighting").add<SceneLighting>().ambientLight = {0.02f, 0.02f, 0.02f, 1};
    auto& floor = f.spawn("Floor").add<MeshRenderer>();
    floor.mesh = "Plane";
    floor.materials = {std::make_shared<Material>("Standard", Color{0.8f, 0.8f, 0.8f, 1})};
    const float xs[] = {-2.1f, -0.7f, 0.7f, 2.1f};
    std::vector<Light*> lamps;
    for (float x : xs) {
        auto& o = f.spawn("Lamp");
        o.transform().setPosition({x, 0.4f, 0});
        auto& l = o.add<Light>();
        l.type = LightType::Point;
        l.range = 0.6f;
        l.intensity = 3;
        lamps.push_back(&l);
    }
    for (std::size_t on = 1; on <= lamps.size(); ++on) {
        SCOPED_TRACE(std::to_string(on) + " lamps");
        for (std::size_t i = 0; i < lamps.size(); ++i) lamps[i]->setEnabled(i < on);
        f.stepFrames(1);
        Pixels shot = readPng(f.shoot("grimshot_floor_lamps_" + std::to_string(on) + ".png"));
        // Lit patches along the row through the lamps, with dark floor between them.
        int patches = 0;
        bool lit = false;
        for (int x = 0; x < shot.w; ++x) {
            float r = shot.at(float(x) / float(shot.w), 0.5f, 1).r;
            if (!lit && r > 0.25f) ++patches;
            lit = r > (lit ? 0.1f : 0.25f);
        }
        EXPECT_EQ(patches, int(on));
    }
}

// The screen's camera, 5 m back from the origin and looking at it, on a black background.
Camera& viewOnBlack(WindowFixture& f) {
    auto& eye = f.spawn("Eye");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 0, -5});
    auto& cam = eye.add<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    return cam;
}

// The gun's view over the world's: where the gun's camera paints its opaque parts the world's view
// shades nothing, and the picture shows the gun there and the world right up to its edges, with
// none of the cleared background between them.
TEST(Display, AViewPaintedOverShowsTheWorldUpToTheEdgesOfWhatCoversIt) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    Camera& world = viewOnBlack(f);
    world.cullingMask = 1 << 0;
    auto& gun = world.gameObject().add<Camera>();
    gun.depth = 1;
    gun.clearFlags = CameraClearFlags::Depth;
    gun.cullingMask = 1 << 10;
    f.spawn("Lighting").add<SceneLighting>().ambientLight = {1, 1, 1, 1};
    auto& wall = f.spawn("Wall");
    wall.transform().setLocalScale({40, 40, 1});
    wall.transform().setPosition({0, 0, 5});
    auto& wr = wall.add<MeshRenderer>();
    wr.mesh = "Quad";
    wr.materials = {std::make_shared<Material>("Unlit", Color{0, 1, 0, 1})};
    auto& card = f.spawn("GunPart");
    card.setLayer(10);
    card.transform().setPosition({0.3f, -0.2f, -3});
    card.transform().setEulerAngles({20, 30, 10});
    card.transform().setLocalScale({0.6f, 0.4f, 0.3f});
    card.add<MeshRenderer>().materials = {std::make_shared<Material>("Standard", Color{1, 0, 0, 1})};
    f.renderer->setQuality(GraphicsQuality::High);  // full size, so each pixel is the view's own
    f.stepFrames(2);
    Pixels img = readPng(f.shoot("grimshot_display_overdraw.png"));
    int gunPixels = 0, dark = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const unsigned char* p = &img.rgba[(std::size_t(y) * img.w + x) * 4];
            if (p[0] > p[1]) ++gunPixels;
            if (p[0] + p[1] < 40) ++dark;
        }
    EXPECT_GT(gunPixels, img.w * img.h / 50) << "the gun's part is drawn";
    EXPECT_EQ(dark, 0) << "the background shows between the gun and the world";
}

// Edge smoothing: a white card's slanted edge on black, seen on each quality. Where a column's
// share of white is read as the edge's height there, a jagged edge steps and a smoothed one runs
// straight; medium and high smooth theirs, low only scales its smaller view up.
TEST(Display, MediumAndHighSmoothASlantedEdge) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    viewOnBlack(f);
    auto& card = f.spawn("Card");
    card.transform().setPosition({0, 2.2f, 0});
    card.transform().setEulerAngles({0, 0, 4});
    card.transform().setLocalScale({12, 4, 1});
    auto& r = card.add<MeshRenderer>();
    r.mesh = "Quad";
    r.materials = {std::make_shared<Material>("Unlit", Color{1, 1, 1, 1})};
    auto jaggedness = [&](GraphicsQuality q) {
        f.renderer->setQuality(q);
        f.stepFrames(2);
        Pixels img = readPng(f.shoot("grimshot_display_edge.png"));
        // Each column's white, in pixels, then how far it strays from the straight line through them.
        std::vector<double> xs, ys;
        for (int x = img.w / 5; x < img.w * 4 / 5; ++x) {
            double white = 0;
            for (int y = 0; y < img.h; ++y) white += img.rgba[(std::size_t(y) * img.w + x) * 4 + 1] / 255.0;
            xs.push_back(x), ys.push_back(white);
        }
        double n = double(xs.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (std::size_t i = 0; i < xs.size(); ++i)
            sx += xs[i], sy += ys[i], sxx += xs[i] * xs[i], sxy += xs[i] * ys[i];
        double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), at0 = (sy - slope * sx) / n, sq = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) sq += std::pow(ys[i] - (at0 + slope * xs[i]), 2);
        return std::sqrt(sq / n);
    };
    double low = jaggedness(GraphicsQuality::Low), medium = jaggedness(GraphicsQuality::Medium),
           high = jaggedness(GraphicsQuality::High);
    EXPECT_LT(medium, low * 0.6);
    EXPECT_LT(high, low * 0.45);
}

// A wall on a floor, seen from above, with the sun low from one side: the wall's shadow falls on
// the floor on the other.
struct WallInTheSun {
    explicit WallInTheSun(WindowFixture& f) : f(f) {
        auto& eye = f.spawn("Eye");
        eye.setTag("MainCamera");
        eye.transform().setPosition({0, 5, -1.5f});
        eye.transform().lookAt({0, 0, 0});
        eye.add<Camera>().clearFlags = CameraClearFlags::SolidColor;
        auto& sun = f.spawn("Sun");
        sun.transform().setEulerAngles({45, 90, 0});
        sun.add<Light>().intensity = 1.5f;
    }
    GameObject& wall(const char* name, GameObject* parent = nullptr) {
        auto& w = f.spawn(name);
        if (parent) w.setParent(parent);
        w.transform().setPosition({0, 1, 0});
        w.transform().setLocalScale({0.3f, 2, 3});
        w.add<MeshRenderer>().materials = {
            std::make_shared<Material>("Standard", Color{0.5f, 0.5f, 0.5f, 1})};
        return w;
    }
    WindowFixture& f;
};

// The lit shader is built per combination of shadow filter, colour map and normal map: a wall's
// shadow darkens a plain floor and a textured one on each quality that draws shadows, and neither
// where shadows are off.
TEST(Display, AWallsShadowFallsOnPlainAndTexturedFloorsOnEachQuality) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    WallInTheSun scene(f);
    scene.wall("Wall");
    auto plain = std::make_shared<Material>("Standard", Color{0.8f, 0.8f, 0.8f, 1});
    auto textured = std::make_shared<Material>("Standard", Color{1, 1, 1, 1});
    textured->setImage("_MainTexture", TextureLibrary::global().load("concrete"));
    textured->setImage("_NormalMap", TextureLibrary::global().load("concrete_n"));
    auto& floor = f.spawn("Floor").add<MeshRenderer>();
    floor.mesh = "Plane";
    for (auto& material : {plain, textured})
        for (auto q : {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High}) {
            SCOPED_TRACE(std::string(material == plain ? "plain" : "textured") + " floor, quality " +
                         std::to_string(int(q)));
            floor.materials = {material};
            f.renderer->setQuality(q);
            f.stepFrames(2);
            Pixels img = readPng(f.shoot("grimshot_display_wall_shadow.png"));
            // The floor the same distance off on each side of the wall: one side is in its shadow.
            float left = img.at(0.39f, 0.5f).g, right = img.at(0.61f, 0.5f).g;
            float shaded = std::min(left, right), open = std::max(left, right);
            if (q == GraphicsQuality::Low)
                EXPECT_NEAR(shaded, open, 0.08f) << "no shadows on low";
            else
                EXPECT_LT(shaded, open * 0.75f) << "the wall's shadow";
        }
}

// The still geometry's depth is kept from frame to frame and copied into the sun's map, with what
// moves drawn over it. A still wall's shadow lasts while the map is kept; it goes with the wall;
// a free wall in its place casts the same shadow, and leaves none behind once it has moved away.
TEST(Display, TheKeptStillShadowGoesWithItsWallAndWhatMovesCastsOverIt) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    f.renderer->setQuality(GraphicsQuality::Medium);
    WallInTheSun scene(f);
    auto& level = f.spawn("Level");
    auto& floor = f.spawn("Floor");
    floor.setParent(&level);
    floor.add<MeshRenderer>().mesh = "Plane";
    floor.get<MeshRenderer>()->materials = {
        std::make_shared<Material>("Standard", Color{0.8f, 0.8f, 0.8f, 1})};
    GameObject& still = scene.wall("StillWall", &level);
    level.add<StaticOcclusion>();
    ASSERT_TRUE(still.get<MeshRenderer>()->still());
    // How much darker the shaded side of the floor is than the open one, frames after a change.
    auto shade = [&] {
        f.stepFrames(3);
        Pixels img = readPng(f.shoot("grimshot_display_kept_shadow.png"));
        float left = img.at(0.39f, 0.5f).g, right = img.at(0.61f, 0.5f).g;
        return std::min(left, right) / std::max(left, right);
    };
    EXPECT_LT(shade(), 0.75f) << "the still wall's shadow, from the kept map";
    const long drawn = f.renderer->backend().stats().stillShadowDraws;
    EXPECT_LT(shade(), 0.75f);
    EXPECT_EQ(f.renderer->backend().stats().stillShadowDraws, drawn) << "kept while nothing still changes";
    still.setActive(false);
    EXPECT_GT(shade(), 0.92f) << "no shadow once the still wall is gone";
    GameObject& free = scene.wall("FreeWall");
    ASSERT_FALSE(free.get<MeshRenderer>()->still());
    EXPECT_LT(shade(), 0.75f) << "the free wall casts over the kept map";
    free.transform().setPosition({0, 1, 40});
    EXPECT_GT(shade(), 0.92f) << "and leaves nothing where it stood";
}

TEST(Display, ClosedMeshesShowTheirOutsideOnly) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    auto& eye = f.spawn("Eye");
    eye.transform().setPosition({0, 0, -4});
    auto& cam = eye.add<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    // A green core inside a red shell: drawing the shell's far inside faces would show the core.
    auto& core = f.spawn("Core").add<MeshRenderer>();
    core.mesh = "Sphere";
    core.materials = {std::make_shared<Material>("Unlit", Color{0, 1, 0, 1})};
    auto& shellObj = f.spawn("Shell");
    auto& shell = shellObj.add<MeshRenderer>();
    shell.materials = {std::make_shared<Material>("Unlit", Color{1, 0, 0, 1})};
    struct Case {
        const char* mesh;
        Vec3 scale;
    };
    for (Case c : {Case{"Cube", {2, 2, 2}}, Case{"Sphere", {2, 2, 2}}, Case{"Capsule", {2, 1, 2}},
                   Case{"Cylinder", {2, 1, 2}}, Case{"Cube", {-2, 2, 2}}}) {
        SCOPED_TRACE(testing::Message() << c.mesh << " scale x " << c.scale.x);
        shell.mesh = c.mesh;
        shellObj.transform().setLocalScale(c.scale);
        f.stepFrames(1);
        Color centre = readPng(f.shoot("grimshot_display_shell.png")).at(0.5f, 0.5f);
        EXPECT_GT(centre.r, 0.9f);
        EXPECT_LT(centre.g, 0.1f);
    }
}

// A batch draws its parts as each would be drawn alone: in place however its limbs are turned,
// scaled or mirrored, in their own colours and textures, lit by the sun and a lamp alike.
TEST(Display, ABatchDrawsItsPartsAsTheyAreDrawnAlone) {
    WindowFixture f;
    REQUIRE_DISPLAY(f);
    auto& eye = f.spawn("Eye");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 1.0f, -1.5f});
    eye.transform().lookAt({0, 0.9f, 0});
    eye.add<Camera>();
    f.spawn("Sun").transform().setEulerAngles({40, 20, 0});
    f.e().find("Sun")->add<Light>();
    auto& lamp = f.spawn("Lamp");
    lamp.transform().setPosition({0.8f, 1.2f, -0.8f});
    Light& light = lamp.add<Light>();
    light.type = LightType::Point;
    light.range = 3;
    light.color = {1, 0.5f, 0.2f, 1};
    auto& root = f.spawn("Body");
    BatchedDraw& batch = root.add<BatchedDraw>();
    auto limb = [&](const char* name, const char* mesh, Vec3 at, Vec3 euler, Vec3 scale,
                    std::vector<const char*> materials) {
        auto& o = f.e().activeScene().create(name, &root);
        o.transform().setLocalPosition(at);
        o.transform().setLocalEulerAngles(euler);
        o.transform().setLocalScale(scale);
        auto& mr = o.add<MeshRenderer>();
        mr.mesh = mesh;
        for (const char* m : materials) mr.materials.push_back(MaterialLibrary::global().load(m));
        return &mr;
    };
    limb("Chest", "ZombieChest", {0, 0.55f, 0}, {10, 25, 0}, {1.2f, 1, 0.9f},
         {"ZombieShirt", "ZombieShirt", "ZombieShirt", "ZombieSkin", "ZombieSkin", "ZombieBase"});
    limb("Arm", "ZombieArm", {0.3f, 1.0f, 0}, {0, 0, 70}, {1, 1.4f, 1}, {"ZombieShirt", "ZombieSkin"});
    limb("Mirrored", "ZombieArm", {-0.3f, 1.0f, 0}, {0, 0, 70}, {-1, 1.4f, 1}, {"ZombieShirt", "ZombieSkin"});
    limb("Skull", "ZombieHead", {0, 1.15f, 0}, {0, -30, 15}, {1, 1, 1},
         {"ZombieSkin", "ZombieSkin", "ZombieBase"});
    f.stepFrames(2);
    const auto& passes = f.renderer->lastFrame().passes;
    ASSERT_FALSE(passes.empty());
    EXPECT_EQ(passes[0].drawn.size(), 4u) << "every limb is reported drawn";
    const long batched = f.renderer->backend().stats().draws;
    Pixels together = readPng(f.shoot("grimshot_display_batch.png"));
    batch.setEnabled(false);
    f.stepFrames(2);
    const long alone = f.renderer->backend().stats().draws - batched;
    Pixels apart = readPng(f.shoot("grimshot_display_apart.png"));
    EXPECT_LT(batched * 2, alone) << "the batch draws a few times where its parts draw many";
    root.setActive(false);
    f.stepFrames(1);
    Pixels empty = readPng(f.shoot("grimshot_display_nobody.png"));
    // Pixels of two pictures that differ by more than a few levels in a channel.
    auto differing = [](const Pixels& a, const Pixels& b) {
        long n = 0;
        for (std::size_t i = 0; i + 3 < std::min(a.rgba.size(), b.rgba.size()); i += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
            n += d > 12;
        }
        return n;
    };
    const long pixels = long(together.rgba.size() / 4);
    ASSERT_EQ(together.rgba.size(), apart.rgba.size());
    EXPECT_GT(differing(apart, empty), pixels / 20) << "the body covers a good part of the view";
    EXPECT_LT(differing(together, apart), pixels / 200) << "a pixel in two hundred may differ, at an edge";
}

}  // namespace
