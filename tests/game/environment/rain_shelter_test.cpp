// The rain camera: its fit to the player camera's frustum, its depth target and set-up, and the
// values it hands to the rain material each frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/environment/environment.h"
#include "game/environment/rain_shelter.h"
#include "game/environment/rain_shelter_matrix_generator.h"
#include "game/environment/rain_shelter_preview.h"
#include "game/environment/rain_shelter_renderer.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

// Delayed calls and scene files find the classes through the registry.
static const bool kRegistered = (registerEnvironmentClasses(), true);

namespace {

constexpr float kTan30 = 0.57735027f;

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void expectNear(const Mat4& a, const Mat4& b, float eps = 1e-4f) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], eps) << "column " << c << " row " << r;
}

// A 60-degree camera drawing into a 2:1 target, so its aspect does not depend on a window.
Camera& playerCamera(EngineFixture& f, Vec3 position, Vec3 euler, float farPlane) {
    GameObject& o = f.spawn("Player");
    o.transform().setPositionAndRotation(position, quatFromEuler(euler));
    auto& cam = o.add<Camera>();
    cam.fieldOfView = 60;
    cam.nearClipPlane = 0.3f;
    cam.farClipPlane = farPlane;
    cam.targetTexture = std::make_shared<RenderTexture>(200, 100);
    return cam;
}

// The corners of the frustum section between the near plane and `to`, in world space.
std::array<Vec3, 8> section(const Camera& cam, float to) {
    std::array<Vec3, 8> out;
    const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k) {
        out[k] = cam.viewportToWorldPoint(Vec3(corners[k], cam.nearClipPlane));
        out[4 + k] = cam.viewportToWorldPoint(Vec3(corners[k], to));
    }
    return out;
}

}  // namespace

TEST(RainShelterMatrixGenerator, FrustumCornersRunNearPlaneThenFarPlane) {
    EngineFixture f;
    Camera& cam = playerCamera(f, {0, 0, 0}, {0, 0, 0}, 100);
    std::array<Vec3, 8> c;
    RainShelterMatrixGenerator::GetFrustumCorners(cam, c);
    float nh = 0.3f * kTan30, fh = 100 * kTan30;  // half heights; the target is twice as wide
    const Vec3 expected[8] = {{-2 * nh, -nh, 0.3f}, {-2 * nh, nh, 0.3f}, {2 * nh, nh, 0.3f},
                              {2 * nh, -nh, 0.3f},  {-2 * fh, -fh, 100}, {-2 * fh, fh, 100},
                              {2 * fh, fh, 100},    {2 * fh, -fh, 100}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        expectNear(c[i], expected[i], 2e-3f);
    }
}

// Worked by hand: a 60-degree, 2:1 camera; the default rain height 10 and distance 50.
TEST(RainShelterMatrixGenerator, FitsTheCoveredSectionOfTheFrustum) {
    const float h50 = 50 * kTan30, h30 = 30 * kTan30;
    const struct {
        const char* name;
        Vec3 cameraPosition, cameraEuler;
        float farPlane;
        Vec3 position;              // of the rain camera
        float halfX, halfY, depth;  // of the orthographic box
    } cases[] = {
        // Looking ahead (+z): the section spans z 0.3 to 50 and its top sits h50 up; the rain
        // camera stands 10 above that, over the middle of the section.
        {"ahead, far 1000", {0, 0, 0}, {0, 0, 0}, 1000, {0, h50 + 10, 25.15f}, 2 * h50, 24.85f, 2 * h50 + 10},
        {"ahead, far 30", {0, 0, 0}, {0, 0, 0}, 30, {0, h30 + 10, 15.15f}, 2 * h30, 14.85f, 2 * h30 + 10},
        // Looking down from 20 up: the section runs from 19.7 down to -30; 10 above its top.
        {"looking down", {0, 20, 0}, {90, 0, 0}, 1000, {0, 29.7f, 0}, 2 * h50, h50, 49.7f + 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        Camera& cam = playerCamera(f, c.cameraPosition, c.cameraEuler, c.farPlane);
        Vec3 position;
        Quat rotation;
        Mat4 projection;
        RainShelterMatrixGenerator::GenerateRainMatrix({0, -1, 0}, 50, 10, cam, position, rotation,
                                                       projection);

        expectNear(position, c.position);
        expectNear(rotation * vec3::forward, {0, -1, 0});
        expectNear(rotation * vec3::up, {0, 0, 1});  // straight-down rain rolls on world forward
        expectNear(projection, orthoMatrix(-c.halfX, c.halfX, -c.halfY, c.halfY, 0, c.depth));

        // Every corner of the covered section lands inside the depth map's clip box.
        Mat4 toClip = projection * worldToCameraMatrix(position, rotation);
        for (Vec3 p : section(cam, std::min(c.farPlane, 50.0f))) {
            Vec4 clip = toClip * Vec4(p, 1);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(clip[axis], -1.0001f);
                EXPECT_LE(clip[axis], 1.0001f);
            }
        }
    }
}

TEST(RainShelterMatrixGenerator, RollReferenceDependsOnHowSteepTheRainIs) {
    const float s = 0.70710678f;
    auto slant = [](float degrees) {
        float a = glm::radians(degrees);
        return Vec3(std::sin(a), -std::cos(a), 0);
    };
    const struct {
        const char* name;
        Vec3 direction;
        Vec3 up;  // the rain camera's up axis
    } cases[] = {
        {"straight down", {0, -1, 0}, {0, 0, 1}},
        {"straight up", {0, 1, 0}, {0, 0, 1}},
        {"45 degrees toward x", {s, -s, 0}, {s, s, 0}},  // rolls on world up
        {"45 degrees forward", {0, -s, s}, {0, s, s}},
        // Either side of the 0.9 cosine limit (about 25.8 degrees from vertical).
        {"25 degrees toward x", slant(25), {0, 0, 1}},
        {"27 degrees toward x", slant(27), {std::cos(glm::radians(27.0f)), std::sin(glm::radians(27.0f)), 0}},
    };
    EngineFixture f;
    Camera& cam = playerCamera(f, {0, 0, 0}, {0, 0, 0}, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 position;
        Quat rotation;
        Mat4 projection;
        RainShelterMatrixGenerator::GenerateRainMatrix(c.direction, 50, 10, cam, position, rotation,
                                                       projection);
        expectNear(rotation * vec3::forward, c.direction);
        expectNear(rotation * vec3::up, c.up);
    }
}

TEST(RainShelter, DepthTargetIsSquareAndNeverSmallerThan64) {
    const struct { int asked, made; } cases[] = {{32, 64}, {64, 64}, {256, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EngineFixture f;
        GameObject& o = f.scene().createDormant("RainCamera");
        auto& cam = o.add<Camera>();
        auto& shelter = o.add<RainShelter>();
        shelter.maskTextureResolution = c.asked;
        shelter.layerMask = 1 << 9;
        f.e().activateCreated(o);

        EXPECT_EQ(shelter.maskTextureResolution, c.made);
        const RenderTextureRef& t = shelter.DepthMaskTexture();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width, c.made);
        EXPECT_EQ(t->height, c.made);
        EXPECT_EQ(t->depthBits, 32);
        EXPECT_TRUE(t->depthOnly());
        // The rain camera: depth only, first of all cameras, into the target, occluders only.
        EXPECT_EQ(cam.targetTexture, t);
        EXPECT_EQ(cam.clearFlags, CameraClearFlags::Depth);
        EXPECT_EQ(cam.depthTextureMode, DepthTextureMode::Depth);
        EXPECT_EQ(cam.depth, -100);
        EXPECT_EQ(cam.cullingMask, 1 << 9);
    }
}

// A rendered scene: the player camera, the rain camera, a roof it sees and a rain sheet it does not.
struct RainScene : ::testing::Test {
    static constexpr int kRoofLayer = 9, kRainLayer = 4;
    RainScene() {
        installRender(f.e(), true);
        player = &playerCamera(f, {0, 0, 0}, {0, 0, 0}, 1000);

        GameObject& rc = f.scene().createDormant("RainCamera");
        rainCam = &rc.add<Camera>();
        shelter = &rc.add<RainShelter>();
        shelter->layerMask = 1 << kRoofLayer;
        shelter->cameraTarget = player;
        f.e().activateCreated(rc);

        GameObject& roof = f.spawn("Roof");
        roof.setLayer(kRoofLayer);
        roof.transform().setPosition({0, 3, 10});
        roof.add<MeshRenderer>();
    }
    MeshRenderer& rainSheet(const MaterialRef& material) {
        GameObject& rain = f.scene().createDormant("Rain");
        rain.setLayer(kRainLayer);
        rain.transform().setPosition({0, 0, 10});
        rain.add<MeshRenderer>().setSharedMaterial(material);
        rain.add<RainShelterRenderer>();
        f.e().activateCreated(rain);
        return *rain.get<MeshRenderer>();
    }
    EngineFixture f;
    Camera* player = nullptr;
    Camera* rainCam = nullptr;
    RainShelter* shelter = nullptr;
};

TEST_F(RainScene, EachFramePlacesTheRainCameraAndRendersItsDepthMapFirst) {
    f.stepFrames(1);
    Vec3 position;
    Quat rotation;
    Mat4 projection;
    RainShelterMatrixGenerator::GenerateRainMatrix({0, -1, 0}, 50, 10, *player, position, rotation,
                                                   projection);
    expectNear(rainCam->transform().position(), position);
    expectNear(shelter->RainProjectionMatrix(), projection);
    expectNear(shelter->RainViewMatrix(), worldToCameraMatrix(position, rotation));
    expectNear(rainCam->projectionMatrix(), projection);
    EXPECT_FALSE(rainCam->hasExplicitView());

    const FrameReport& frame = f.e().service<Renderer>()->lastFrame();
    ASSERT_EQ(frame.passes.size(), 2u);
    EXPECT_EQ(frame.passes[0].camera, rainCam);
    ASSERT_EQ(frame.passes[0].drawn.size(), 1u);
    EXPECT_EQ(frame.passes[0].drawn[0]->name(), "Roof");
    EXPECT_EQ(shelter->DepthMaskTexture()->renderedFrames, 1);

    // The player turns: the next frame follows; a set rain direction object takes over.
    GameObject& slant = f.spawn("RainDirection");
    slant.transform().setRotation(quatFromEuler({45, 0, 0}));
    shelter->rainDirection = &slant;
    player->transform().setPosition({5, 0, 0});
    f.stepFrames(1);
    RainShelterMatrixGenerator::GenerateRainMatrix(slant.transform().forward(), 50, 10, *player, position,
                                                   rotation, projection);
    expectNear(rainCam->transform().position(), position);
    expectNear(rainCam->transform().forward(), slant.transform().forward());
    expectNear(shelter->RainProjectionMatrix(), projection);
}

TEST_F(RainScene, WithoutAPlayerCameraTheRainCameraKeepsItsLastPlacement) {
    f.stepFrames(1);
    Vec3 placed = rainCam->transform().position();
    Mat4 view = shelter->RainViewMatrix();
    shelter->cameraTarget = nullptr;
    player->transform().setPosition({50, 0, 0});
    f.stepFrames(2);
    expectNear(rainCam->transform().position(), placed);
    expectNear(shelter->RainViewMatrix(), view);
}

TEST_F(RainScene, RainRenderersHandThisFramesValuesToTheSharedMaterial) {
    auto rain = std::make_shared<Material>("Rain");
    rainSheet(rain);
    MeshRenderer& second = rainSheet(rain);
    second.transform().setPosition({2, 0, 12});
    for (int frame = 0; frame < 2; ++frame) {
        player->transform().setPosition({float(frame), 0, 0});
        f.stepFrames(1);
        expectNear(rain->getMatrix("rainViewMatrix"), shelter->RainViewMatrix());
        expectNear(rain->getMatrix("rainProjectionMatrix"), shelter->RainProjectionMatrix());
        EXPECT_EQ(rain->getTexture("rainDepthTexture"), shelter->DepthMaskTexture());
    }
}

TEST(RainShelterRenderer, WithoutAShelterInTheSceneSetsNothing) {
    EngineFixture f;
    installRender(f.e(), true);
    playerCamera(f, {0, 0, 0}, {0, 0, 0}, 1000);
    auto rain = std::make_shared<Material>("Rain");
    GameObject& o = f.spawn("Rain");
    o.transform().setPosition({0, 0, 10});
    o.add<MeshRenderer>().setSharedMaterial(rain);
    o.add<RainShelterRenderer>();
    f.stepFrames(2);
    ASSERT_EQ(f.e().service<Renderer>()->lastFrame().passes.at(0).drawn.size(), 1u);
    EXPECT_FALSE(rain->hasProperty("rainViewMatrix"));
    EXPECT_FALSE(rain->hasProperty("rainDepthTexture"));
}

TEST(RainShelterPreview, ShowsTheDepthMapOnItsMaterial) {
    EngineFixture f;
    GameObject& o = f.scene().createDormant("RainCamera");
    o.add<Camera>();
    auto& shelter = o.add<RainShelter>();
    auto& preview = o.add<RainShelterPreview>();
    preview.previewMaterial = std::make_shared<Material>("Unlit");
    f.e().activateCreated(o);
    f.stepFrames(1);
    EXPECT_EQ(preview.previewMaterial->getTexture("_MainTexture"), shelter.DepthMaskTexture());
}
