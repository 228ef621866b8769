// Camera matrices and conversions: OpenGL forms, viewport (0,0) bottom left to (1,1) top right.
#include <cmath>

#include "tests/render/render_test_support.h"

using namespace gs;
using namespace gs::test;

namespace {

TEST(Camera, WorldToCameraFollowsThePoseAndLooksDownMinusZ) {
    RenderFixture f;
    // Yawed 90 degrees: forward is world +X, right is world -Z. A parent's pose and scale count,
    // the camera's own scale does not.
    auto& parent = f.spawn("Rig");
    parent.transform().setPosition({1, 0, 0});
    auto& cam = f.camera("Eye", {0, 0, 0});
    cam.gameObject().setParent(&parent, false);
    cam.transform().setLocalPosition({0, 2, 3});
    cam.transform().setEulerAngles({0, 90, 0});
    cam.transform().setLocalScale({3, 3, 3});
    Vec3 c{1, 2, 3};
    Mat4 v = cam.worldToCameraMatrix();
    expectNear(Vec3(v * Vec4(c, 1)), {0, 0, 0});
    expectNear(Vec3(v * Vec4(c + Vec3(2, 0, 0), 1)), {0, 0, -2});  // ahead
    expectNear(Vec3(v * Vec4(c + Vec3(0, 0, -1), 1)), {1, 0, 0});  // to the right
    expectNear(Vec3(v * Vec4(c + Vec3(0, 1, 0), 1)), {0, 1, 0});   // above
    expectNear(cam.cameraToWorldMatrix() * v, Mat4(1.0f));
}

TEST(Camera, ProjectionsHaveTheFrustumAndOrthoForms) {
    RenderFixture f;  // null backend screen: 1280 x 720
    auto& cam = f.camera("Eye", {0, 0, 0});
    cam.fieldOfView = 60;
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 200;
    const float n = 0.5f, fa = 200, aspect = 1280.0f / 720.0f;
    float top = n * std::tan(glm::radians(30.0f)), right = top * aspect;
    Mat4 frustum(0.0f);  // glFrustum(-right, right, -top, top, n, f)
    frustum[0][0] = n / right;
    frustum[1][1] = n / top;
    frustum[2][2] = -(fa + n) / (fa - n);
    frustum[2][3] = -1;
    frustum[3][2] = -2 * fa * n / (fa - n);
    expectNear(cam.projectionMatrix(), frustum);

    cam.orthographic = true;
    cam.orthographicSize = 4;
    Mat4 ortho(1.0f);  // glOrtho(-4 aspect, 4 aspect, -4, 4, n, f)
    ortho[0][0] = 1 / (4 * aspect);
    ortho[1][1] = 1.0f / 4;
    ortho[2][2] = -2 / (fa - n);
    ortho[3][2] = -(fa + n) / (fa - n);
    expectNear(cam.projectionMatrix(), ortho);

    // A near plane at the eye still projects (to finite numbers).
    cam.orthographic = false;
    cam.nearClipPlane = 0;
    Mat4 degenerate = cam.projectionMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(degenerate[c][r]));
    EXPECT_TRUE(std::isfinite(cam.viewportToWorldPoint({0.5f, 0.5f, 3}).z));

    // A render target sets the aspect, and the camera's rect takes its share of it.
    cam.targetTexture = std::make_shared<RenderTexture>(256, 128);
    cam.rect = {0, 0, 0.5f, 1};
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
    EXPECT_EQ(cam.pixelWidth(), 128);
}

TEST(Camera, ViewportAndScreenPointsRoundTrip) {
    RenderFixture f;
    auto& cam = f.camera("Eye", {3, 1.5f, -2}, {20, 35, 0});
    cam.rect = {0.5f, 0.25f, 0.5f, 0.5f};  // the right half, middle band
    struct Case {
        bool ortho;
        Vec3 viewport;
    };
    for (Case c : {Case{false, {0.5f, 0.5f, 10}}, Case{false, {0, 0, 0.3f}}, Case{false, {1, 1, 1000}},
                   Case{false, {0.2f, 0.9f, 37}}, Case{true, {0.1f, 0.7f, 5}}, Case{true, {1, 0, 80}}}) {
        SCOPED_TRACE(testing::Message() << "ortho " << c.ortho << " viewport " << c.viewport.x << ","
                                        << c.viewport.y << "," << c.viewport.z);
        cam.orthographic = c.ortho;
        Vec3 w = cam.viewportToWorldPoint(c.viewport);
        // z is the distance along the view, not from the eye.
        EXPECT_NEAR(glm::dot(w - cam.transform().position(), cam.transform().forward()), c.viewport.z,
                    1e-3f * c.viewport.z);
        expectNear(cam.worldToViewportPoint(w), c.viewport, 2e-3f);
        Vec3 s = cam.worldToScreenPoint(w);
        expectNear(s,
                   {(0.5f + c.viewport.x * 0.5f) * 1280, (0.25f + c.viewport.y * 0.5f) * 720, c.viewport.z},
                   0.05f);
        expectNear(cam.screenToWorldPoint(s), w, 1e-3f * std::max(1.0f, c.viewport.z));
    }
    // Bottom left of the viewport is at the bottom left of the view: below and left of the axis.
    cam.orthographic = false;
    Vec3 local = cam.transform().inverseTransformPoint(cam.viewportToWorldPoint({0, 0, 10}));
    EXPECT_LT(local.x, 0);
    EXPECT_LT(local.y, 0);
}

TEST(Camera, RayThroughTheCentreIsTheForwardAxis) {
    RenderFixture f;
    auto& cam = f.camera("Eye", {0, 1.7f, 0}, {10, 45, 0});
    Ray r = cam.screenPointToRay({640, 360, 0});
    expectNear(r.direction, cam.transform().forward());
    expectNear(r.origin, cam.transform().position() + cam.transform().forward() * cam.nearClipPlane);
    Ray corner = cam.viewportPointToRay({1, 1, 0});
    Vec3 local = cam.transform().inverseTransformDirection(corner.direction);
    EXPECT_GT(local.x, 0);
    EXPECT_GT(local.y, 0);
    EXPECT_NEAR(std::atan2(local.y, local.z), glm::radians(30.0f), 1e-4f);  // half the vertical field
}

TEST(Camera, ExplicitMatricesOverrideUntilReset) {
    RenderFixture f;
    auto& cam = f.camera("Rain", {0, 0, 0});
    Mat4 view = worldToCameraMatrix({5, 20, 5}, lookRotation(vec3::down, vec3::forward));
    Mat4 proj = orthoMatrix(-10, 10, -5, 5, 0, 60);
    cam.setWorldToCameraMatrix(view);
    cam.setProjectionMatrix(proj);
    cam.transform().setPosition({100, 0, 0});
    cam.fieldOfView = 20;
    expectNear(cam.worldToCameraMatrix(), view);
    expectNear(cam.projectionMatrix(), proj);
    f.stepFrames(1);  // what the camera drew with
    ASSERT_EQ(f.backend->lastPasses().size(), 1u);
    expectNear(f.backend->lastPasses()[0].view, view);
    expectNear(f.backend->lastPasses()[0].projection, proj);

    cam.resetWorldToCameraMatrix();
    cam.resetProjectionMatrix();
    expectNear(cam.worldToCameraMatrix(), worldToCameraMatrix({100, 0, 0}, identityQuat()));
    expectNear(cam.projectionMatrix(),
               perspectiveMatrix(20, 1280.0f / 720.0f, cam.nearClipPlane, cam.farClipPlane));
}

TEST(Camera, MainCameraIsTheEnabledOneTaggedMainCamera) {
    RenderFixture f;
    EXPECT_EQ(Camera::main(f.e()), nullptr);
    auto& other = f.camera("Other", {0, 0, 0});
    auto& first = f.camera("First", {0, 0, 0});
    auto& second = f.camera("Second", {0, 0, 0});
    first.gameObject().setTag("MainCamera");
    second.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(f.e()), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(f.e()), &second);
    second.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(f.e()), nullptr);
    (void)other;
}

}  // namespace
