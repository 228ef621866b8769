// The frame: cameras by depth, onPreCull then onWillRenderObject per camera, culling by layer
// mask and view, replacement shaders, render targets.
#include <map>
#include <numeric>

#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/motion_blur.h"
#include "platform/render/particle_system.h"
#include "tests/render/render_test_support.h"

using namespace gs;
using namespace gs::test;

namespace {

// Writes every rendering hook it gets into a shared journal.
struct HookProbe : Component {
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onCull;
    void onPreCull() override {
        journal->push_back("cull " + gameObject().name());
        if (onCull) onCull();
    }
    void onWillRenderObject() override { journal->push_back("draw " + gameObject().name()); }
};

TEST(Renderer, CullsByLayerMaskAndView) {
    RenderFixture f;
    auto& cam = f.camera("Eye", {0, 1, -10});
    cam.cullingMask = (1 << 0) | (1 << 8);
    f.model("Default", {0, 0, 0}, 0);
    f.model("Enemy", {1, 0, 0}, 8);
    f.model("Hidden", {-1, 0, 0}, 9);
    f.model("Behind", {0, 0, -20}, 0);
    f.model("FarLeft", {-500, 0, 0}, 0);
    auto& off = f.model("Off", {0, 0, 2}, 0);
    off.setEnabled(false);
    f.stepFrames(1);
    EXPECT_EQ(f.drawnBy(cam), (std::vector<std::string>{"Default", "Enemy"}));
    cam.cullingMask = 1 << 9;
    f.stepFrames(1);
    EXPECT_EQ(f.drawnBy(cam), (std::vector<std::string>{"Hidden"}));
}

TEST(Renderer, PreCullThenWillRenderOncePerCameraInDepthOrder) {
    RenderFixture f;
    std::vector<std::string> journal;
    auto probe = [&](GameObject& o) { o.add<HookProbe>().journal = &journal; };
    auto& player = f.camera("Player", {0, 1, -10});
    auto& rain = f.camera("Rain", {0, 20, 0}, {90, 0, 0});
    rain.depth = -100;
    rain.cullingMask = 1 << 4;
    auto& overlay = f.camera("Overlay", {0, 1, -10});
    overlay.depth = 5;
    overlay.setEnabled(false);
    for (Camera* c : {&player, &rain, &overlay}) probe(c->gameObject());
    probe(f.model("Roof", {0, 3, 0}, 4).gameObject());
    probe(f.model("Drops", {0, 1, 0}, 0).gameObject());
    f.stepFrames(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"cull Rain", "draw Roof", "cull Player", "draw Roof", "draw Drops"}));

    // A pre-cull hook that moves its camera is honoured in the same frame (the rain camera does).
    journal.clear();
    rain.gameObject().get<HookProbe>()->onCull = [&] { rain.transform().setPosition({0, 20, 1000}); };
    f.stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"cull Rain", "cull Player", "draw Roof", "draw Drops"}));
}

TEST(Renderer, ReplacementShaderDrawsWithItOrSkipsUntagged) {
    RenderFixture f;
    auto& cam = f.camera("Eye", {0, 1, -10});
    auto tagged = std::make_shared<Material>("Standard");
    tagged->tags["Surface"] = "Opaque";
    f.model("Wall", {0, 0, 0}).materials = {tagged};
    f.model("Glass", {1, 0, 0}).materials = {std::make_shared<Material>("Unlit")};
    auto shaders = [&] {
        f.stepFrames(1);
        std::vector<std::string> out;
        for (auto& d : f.backend->lastPasses().at(0).opaque) out.push_back(d.shader);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(shaders(), (std::vector<std::string>{"Standard", "Unlit"}));
    cam.setReplacementShader("DepthOnly", "");
    EXPECT_EQ(shaders(), (std::vector<std::string>{"DepthOnly", "DepthOnly"}));
    cam.setReplacementShader("DepthOnly", "Surface");
    EXPECT_EQ(shaders(), (std::vector<std::string>{"DepthOnly"}));
    cam.resetReplacementShader();
    EXPECT_EQ(shaders(), (std::vector<std::string>{"Standard", "Unlit"}));
}

TEST(Renderer, ModelsDrawEachPartAndTransparentsBackToFront) {
    RenderFixture f;
    f.camera("Eye", {0, 1, -10});
    auto skin = std::make_shared<Material>("Standard"), cloth = std::make_shared<Material>("Standard");
    f.model("Walker", {0, 0, 0}, 0, "Zombie").materials = {skin, cloth};
    auto glass = std::make_shared<Material>("Unlit", Color{1, 1, 1, 0.5f});
    glass->transparent = true;
    f.model("Near", {0, 0, -5}).materials = {glass};
    f.model("Far", {0, 0, 5}).materials = {glass};
    f.stepFrames(1);
    auto& pass = f.backend->lastPasses().at(0);
    const Model* zombie = MeshLibrary::global().model("Zombie");
    ASSERT_EQ(pass.opaque.size(), zombie->parts.size());
    // Part i takes material i, later parts the last one; each keeps its own colour.
    std::vector<const Material*> used;
    for (auto& d : pass.opaque) used.push_back(d.material);
    EXPECT_EQ(std::count(used.begin(), used.end(), skin.get()), 1);
    EXPECT_EQ(std::count(used.begin(), used.end(), cloth.get()), long(zombie->parts.size()) - 1);
    EXPECT_TRUE(std::any_of(pass.opaque.begin(), pass.opaque.end(),
                            [&](const DrawItem& d) { return d.tint == zombie->parts[0].color; }));
    ASSERT_EQ(pass.transparent.size(), 2u);
    EXPECT_GT(pass.transparent[0].viewDepth, pass.transparent[1].viewDepth);
}

// A part is drawn in full near the eye, in its coarse mesh far off (and in the sun's shadow map
// when small there), and not at all once it is smaller than a pixel; a model's parts out of
// view are left out one by one.
TEST(Renderer, PartsAreSizedAndCulledOneByOne) {
    RenderFixture f;
    f.camera("Eye", {0, 1, -10});
    auto& sun = f.spawn("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.add<Light>();
    const Mesh* sphere = MeshLibrary::global().primitive("Sphere");
    ASSERT_NE(sphere->coarse, nullptr);
    auto& ball = f.model("Ball", {0, 1, 0}, 0, "Sphere");
    struct Case {
        float z, scale;
        const Mesh* drawn;  // null: not drawn
    };
    for (Case c : {Case{0, 1, sphere}, Case{150, 1, sphere->coarse}, Case{150, 0.003f, nullptr}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.z << " m, scale " << c.scale);
        ball.transform().setPosition({0, 1, c.z});
        ball.transform().setLocalScale(Vec3(c.scale));
        f.stepFrames(1);
        auto& pass = f.backend->lastPasses().at(0);
        ASSERT_EQ(pass.opaque.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(pass.opaque[0].mesh, c.drawn);
        }
    }
    // Near the eye, a ball a metre across still casts with the coarse mesh: the shadow map's
    // texels are centimetres wide.
    ball.transform().setPosition({0, 1, 0});
    ball.transform().setLocalScale(Vec3(1));
    f.stepFrames(1);
    auto& lit = f.backend->lastPasses().at(0);
    ASSERT_EQ(lit.shadowCasters.size(), 1u);
    EXPECT_EQ(lit.shadowCasters[0].mesh, sphere->coarse);

    // A zombie seen from a step away at head height, looking up: its legs are out of view.
    ball.setEnabled(false);
    auto& eye = f.camera("Close", {0, 1.7f, -0.6f}, {-30, 0, 0});
    eye.depth = 1;
    eye.clearFlags = CameraClearFlags::Depth;  // drawn over the first view, which stays drawn
    f.model("Walker", {0, 0, 0}, 0, "Zombie");
    f.stepFrames(1);
    std::size_t parts = MeshLibrary::global().model("Zombie")->parts.size();
    auto& close = f.backend->lastPasses().at(1);
    EXPECT_GT(close.opaque.size(), 0u);
    EXPECT_LT(close.opaque.size(), parts);
    EXPECT_EQ(f.backend->lastPasses().at(0).opaque.size(), parts);
}

// Under a BatchedDraw the lit opaque parts go as a draw per material (and per mirrored or not),
// each part at its own place and colour, up to a batch's most; see-through and unlit parts, and
// parts of another view's replacement shader, draw alone; a hidden limb is left out.
TEST(Renderer, ABatchGathersItsLitPartsIntoADrawPerMaterial) {
    RenderFixture f;
    f.camera("Eye", {0, 1, -10});
    auto skin = std::make_shared<Material>("Standard"), cloth = std::make_shared<Material>("Standard");
    auto glass = std::make_shared<Material>("Standard", Color{1, 1, 1, 0.5f});
    glass->transparent = true;
    auto flat = std::make_shared<Material>("Unlit");
    auto& root = f.spawn("Body");
    root.add<BatchedDraw>();
    std::vector<MeshRenderer*> limbs;
    auto limb = [&](Vec3 at, Vec3 scale, std::vector<MaterialRef> materials, std::string mesh = "Cube") {
        auto& o = f.e().activeScene().create("Limb" + std::to_string(limbs.size()), &root);
        o.transform().setLocalPosition(at);
        o.transform().setLocalScale(scale);
        auto& mr = o.add<MeshRenderer>();
        mr.mesh = std::move(mesh);
        mr.materials = std::move(materials);
        limbs.push_back(&mr);
        return &mr;
    };
    limb({0, 0, 0}, {1, 1, 1}, {skin, cloth}, "Zombie");  // part 0 skin, the rest cloth
    limb({1, 0, 0}, {1, 2, 1}, {skin});
    limb({-1, 0, 0}, {-1, 1, 1}, {skin});  // mirrored
    limb({0, 1, 0}, {1, 1, 1}, {glass});
    limb({0, 2, 0}, {1, 1, 1}, {flat});
    MeshRenderer* hidden = limb({0, 3, 0}, {1, 1, 1}, {cloth});
    hidden->setEnabled(false);
    const Model* zombie = MeshLibrary::global().model("Zombie");
    ASSERT_GT(zombie->parts.size(), 2u);
    f.stepFrames(1);
    {
        auto& pass = f.backend->lastPasses().at(0);
        std::map<std::pair<const Material*, bool>, std::vector<const DrawItem*>> batches;
        std::size_t alone = 0;
        for (const DrawItem& d : pass.opaque) {
            if (!d.poseCount) {
                ++alone;
                EXPECT_EQ(d.material, flat.get());
                continue;
            }
            const PartPose& first = pass.poses.at(d.firstPose);
            batches[{d.material, glm::determinant(glm::mat3(first.model)) < 0}].push_back(&d);
            // The batch's mesh holds each part's vertices, numbered with its pose.
            ASSERT_EQ(d.mesh->part.size(), d.mesh->vertices.size());
            EXPECT_EQ(d.mesh->part.back(), float(d.poseCount - 1));
        }
        EXPECT_EQ(alone, 1u) << "the unlit limb";
        ASSERT_EQ(pass.transparent.size(), 1u);
        ASSERT_EQ(batches.size(), 3u) << "skin, cloth and the mirrored skin";
        auto batchOf = [&](const MaterialRef& m, bool mirrored) {
            return batches[{m.get(), mirrored}].at(0);
        };
        const DrawItem& skinDraw = *batchOf(skin, false);
        ASSERT_EQ(skinDraw.poseCount, 2u) << "the zombie's first part and the tall limb";
        expectNear(pass.poses[skinDraw.firstPose].model,
                   limbs[0]->transform().localToWorldMatrix() * zombie->parts[0].local);
        EXPECT_EQ(pass.poses[skinDraw.firstPose].tint, zombie->parts[0].color);
        expectNear(pass.poses[skinDraw.firstPose + 1].model, limbs[1]->transform().localToWorldMatrix());
        EXPECT_EQ(batchOf(skin, true)->poseCount, 1u);
        EXPECT_EQ(batchOf(cloth, false)->poseCount, zombie->parts.size() - 1)
            << "the hidden limb's cloth is not drawn";
        EXPECT_EQ(f.drawnBy(*f.e().find("Eye")->get<Camera>()).size(), 5u);
    }
    // More parts of one material than a batch holds go in several draws.
    for (int i = 0; i < int(kPartsPerBatch) + 6; ++i)
        limb({0, 0, float(i) * 0.1f}, {0.1f, 0.1f, 0.1f}, {cloth});
    f.stepFrames(1);
    std::vector<std::uint32_t> clothDraws;
    for (const DrawItem& d : f.backend->lastPasses().at(0).opaque)
        if (d.material == cloth.get()) clothDraws.push_back(d.poseCount);
    std::sort(clothDraws.begin(), clothDraws.end());
    const std::uint32_t clothParts = std::uint32_t(zombie->parts.size() - 1 + kPartsPerBatch + 6);
    ASSERT_EQ(clothDraws.size(), (clothParts + kPartsPerBatch - 1) / kPartsPerBatch);
    EXPECT_EQ(clothDraws.back(), kPartsPerBatch);
    EXPECT_EQ(std::accumulate(clothDraws.begin(), clothDraws.end(), 0u), clothParts);
    // Out of view the whole batch is left out; with the component off each part draws alone.
    root.transform().setPosition({0, 0, -30});
    f.stepFrames(1);
    EXPECT_TRUE(f.backend->lastPasses().at(0).opaque.empty());
    root.transform().setPosition({0, 0, 0});
    root.get<BatchedDraw>()->setEnabled(false);
    f.stepFrames(1);
    for (const DrawItem& d : f.backend->lastPasses().at(0).opaque) EXPECT_EQ(d.poseCount, 0u);
}

TEST(Renderer, TargetsLightsAndEffectsReachThePass) {
    RenderFixture f;
    auto& depthCam = f.camera("Rain", {0, 30, 0}, {90, 0, 0});
    depthCam.targetTexture = std::make_shared<RenderTexture>(64, 64, 32, RenderTextureFormat::Depth);
    depthCam.clearFlags = CameraClearFlags::Depth;
    depthCam.depth = -100;
    auto& eye = f.camera("Eye", {0, 1, -10});
    eye.gameObject().add<MotionBlur>().amount = 0.5f;
    auto& sun = f.spawn("Sun").add<Light>();
    sun.intensity = 1.2f;
    for (int i = 0; i < 6; ++i) {
        auto& l = f.spawn("Lamp").add<Light>();
        l.type = LightType::Point;
        l.transform().setPosition({float(i) * 10, 0, 0});
    }
    auto& line = f.spawn("Tracer").add<LineRenderer>();
    line.positions = {{0, 1, 0}, {0, 1, 10}};
    f.model("Floor", {0, 0, 0}, 0, "Plane");
    f.stepFrames(1);
    auto& passes = f.backend->lastPasses();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].target, depthCam.targetTexture.get());
    EXPECT_EQ(passes[0].viewportW, 64);
    EXPECT_EQ(passes[0].lines.size(), 0u);  // effects stay out of depth maps
    EXPECT_EQ(depthCam.targetTexture->renderedFrames, 1);
    EXPECT_TRUE(passes[1].hasSun);
    // Lamps whose reach stays out of the view are left out; the nearest comes first.
    EXPECT_EQ(passes[1].lights.size(), 3u);
    EXPECT_FLOAT_EQ(passes[1].lights[0].position.x, 0);
    EXPECT_EQ(passes[1].lines.size(), 1u);
    EXPECT_FLOAT_EQ(passes[1].motionBlur, 0.5f);
    eye.gameObject().get<MotionBlur>()->setEnabled(false);
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(f.backend->lastPasses()[1].motionBlur, 0);
}

TEST(Renderer, HeadlessScreenshotFailsWithALogLine) {
    RenderFixture f;
    EXPECT_FALSE(f.renderer->screenshot("/tmp/never.png"));
    ASSERT_FALSE(f.log().empty());
    EXPECT_NE(f.log().back().find("render: screenshot failed"), std::string::npos);
}

TEST(Renderer, UnknownMeshIsLoggedOnceAndSkipped) {
    RenderFixture f;
    auto& cam = f.camera("Eye", {0, 1, -10});
    f.model("Ghost", {0, 0, 0}, 0, "NoSuchModel");
    f.stepFrames(3);
    EXPECT_TRUE(f.drawnBy(cam).empty());
    EXPECT_EQ(std::count_if(
                  f.log().begin(), f.log().end(),
                  [](auto& l) { return l.find("no mesh or model \"NoSuchModel\"") != std::string::npos; }),
              1);
}

TEST(ParticleSystem, EmitsByCountAndByRateAndRunsOut) {
    RenderFixture f;
    auto& ps = f.spawn("Smoke").add<ParticleSystem>();
    ps.stop();
    ps.lifetime = 0.5f;
    ps.emit(7);
    EXPECT_EQ(ps.particleCount(), 7);
    f.stepSeconds(0.6);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.setEmissionRate(30);
    EXPECT_FLOAT_EQ(ps.emissionRate(), 30);
    ps.lifetime = 10;
    ps.play();
    f.stepSeconds(1.0);
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    ps.stop();
    f.stepSeconds(1.0);
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    ps.maxParticles = 32;
    ps.emit(100);
    EXPECT_EQ(ps.particleCount(), 32);
}

TEST(ParticleSystem, GravityAndShapeMoveParticles) {
    RenderFixture f;
    auto& o = f.spawn("Drops");
    o.transform().setEulerAngles({90, 0, 0});  // forward points down
    auto& ps = o.add<ParticleSystem>();
    ps.stop();
    ps.coneAngle = 0;
    ps.radius = 0;
    ps.speed = 2;
    ps.gravity = 1;
    ps.emit(1);
    ps.simulate(0.5f);
    Particle p = ps.particles().at(0);
    EXPECT_NEAR(p.velocity.y, -2 - 9.81f * 0.5f, 1e-3f);
    EXPECT_LT(p.position.y, -1);
    EXPECT_NEAR(p.position.x, 0, 1e-4f);
}

}  // namespace

TEST(Renderer, FrameTimeOverlayDrawsOverTheFrameWhileSwitchedOn) {
    RenderFixture f;
    f.camera("Eye", {0, 1, -10});
    auto quadsOfOneFrame = [&] {
        long before = f.backend->stats().uiQuads;
        f.stepFrames(1);
        return f.backend->stats().uiQuads - before;
    };
    long plain = quadsOfOneFrame();
    f.renderer->toggleFrameTimeOverlay();
    EXPECT_GT(quadsOfOneFrame(), plain + 5) << "a backing panel and the glyphs of the figures";
    f.renderer->toggleFrameTimeOverlay();
    EXPECT_EQ(quadsOfOneFrame(), plain);
}

// A new screen comes in from black over a third of a second; a still target is drawn once.
TEST(Renderer, ANewSceneFadesInAndAStillIsDrawnOnce) {
    RenderFixture f;
    auto blackCover = [&] {
        for (auto& q : f.renderer->lastUi().quads)
            if (q.min == Vec2(0, 0) && q.max == f.renderer->screenSize() && q.color.r == 0) return q.color.a;
        return 0.0f;
    };
    f.stepFrames(1);
    EXPECT_EQ(blackCover(), 0.0f) << "nothing to fade from at start";
    f.e().newScene("Next", 1);
    Camera& still = f.camera("Still", {0, 0, -5});
    still.targetTexture = std::make_shared<RenderTexture>(64, 64);
    still.targetTexture->still = true;
    f.stepFrames(1);
    float first = blackCover();
    f.stepSeconds(0.15);
    float mid = blackCover();
    f.stepSeconds(0.25);
    EXPECT_GT(first, 0.9f);
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, first);
    EXPECT_EQ(blackCover(), 0.0f) << "gone after the fade";
    EXPECT_EQ(still.targetTexture->renderedFrames, 1);
}
