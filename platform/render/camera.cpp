/*
 * Converts points between world, viewport and screen space for one camera. World and viewport are
 * linked by the view and projection matrices, viewport and screen by the camera's rect and the
 * surface size; the longer conversions and the rays are chains of these. Explicit matrices, when
 * set, replace the derived ones everywhere, since the conversions go through the two matrix
 * getters.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/render/renderer.h"

namespace gs {

// The explicit matrices and the replacement shader are not registered, so reflection does not see
// them.
void Camera::reflect(Reflect<Camera>& r) {
    r.field("fieldOfView", &Camera::fieldOfView);
    r.field("nearClipPlane", &Camera::nearClipPlane);
    r.field("farClipPlane", &Camera::farClipPlane);
    r.field("clearFlags", &Camera::clearFlags);
    r.field("backgroundColor", &Camera::backgroundColor);
    r.field("cullingMask", &Camera::cullingMask);
    r.field("depth", &Camera::depth);
    r.field("rect", &Camera::rect);
    r.field("targetTexture", &Camera::targetTexture);
    r.field("depthTextureMode", &Camera::depthTextureMode);
    r.field("orthographic", &Camera::orthographic);
    r.field("orthographicSize", &Camera::orthographicSize);
}

Mat4 Camera::worldToCameraMatrix() const {
    if (explicitView_) return *explicitView_;
    return gs::worldToCameraMatrix(transform().position(), transform().rotation());
}

Mat4 Camera::projectionMatrix() const {
    if (explicitProjection_) return *explicitProjection_;
    float a = aspect();
    // A perspective near plane at or behind the eye has no projection; keep a tiny positive one.
    float n = orthographic ? nearClipPlane : std::max(nearClipPlane, 1e-3f);
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.301.
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic)
        return orthoMatrix(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                           n, f);
    // The tangent of half the angle blows up towards 180 degrees and vanishes at 0, so both ends
    // are cut off.
    return perspectiveMatrix(std::clamp(fieldOfView, 1e-2f, 179.0f), a, n, f);
}

// A target texture wins over the screen; without a renderer a fixed size keeps the conversions
// usable.
Vec2 Camera::surfaceSize() const {
    if (targetTexture) return {float(targetTexture->width), float(targetTexture->height)};
    if (auto* r = engine().service<Renderer>()) return r->screenSize();
    return {1280, 720};
}

int Camera::pixelWidth() const {
    // Rounds to the nearest pixel and never goes below 1, so aspect() cannot divide by zero.
    return std::max(1, int(surfaceSize().x * rect.width + 0.5f));
}
int Camera::pixelHeight() const {
    return std::max(1, int(surfaceSize().y * rect.height + 0.5f));
}
float Camera::aspect() const {
    return float(pixelWidth()) / float(pixelHeight());
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
    // Unproject the point on the near and far planes, then walk that line to view depth v.z.
    Mat4 inv = glm::inverse(projectionMatrix());
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vec4 a = inv * Vec4(nx, ny, -1, 1), b = inv * Vec4(nx, ny, 1, 1);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    float dz = pb.z - pa.z;
    // The camera looks along -z, so depth v.z lies at view z = -v.z. With planes at 1 and 101 and
    // a depth of 11, t = (-11 + 1) / -100 = 0.1. Depths outside the planes extend the same line.
    float t = std::abs(dz) < 1e-12f ? 0 : (-v.z - pa.z) / dz;
    Vec3 view = pa + (pb - pa) * t;
    return Vec3(cameraToWorldMatrix() * Vec4(view, 1));
}

Vec3 Camera::worldToViewportPoint(Vec3 w) const {
    Vec4 view = worldToCameraMatrix() * Vec4(w, 1);
    Vec4 clip = projectionMatrix() * view;
    // A w of about zero has no projection; the point then lands at the viewport's middle instead
    // of at infinity.
    float iw = std::abs(clip.w) < 1e-12f ? 0 : 1 / clip.w;
    return {clip.x * iw * 0.5f + 0.5f, clip.y * iw * 0.5f + 0.5f, -view.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 v) const {
    Vec2 s = surfaceSize();
    // With rect.x and rect.width both 0.5 on a 1280 wide surface, v.x = 0.5 gives (0.5 + 0.25) *
    // 1280 = 960.
    return {(rect.x + v.x * rect.width) * s.x, (rect.y + v.y * rect.height) * s.y, v.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 p) const {
    Vec2 s = surfaceSize();
    // The inverse divides by the rect's size, so an empty rect is held to a tiny one.
    float w = std::max(rect.width, 1e-6f), h = std::max(rect.height, 1e-6f);
    return {(p.x / s.x - rect.x) / w, (p.y / s.y - rect.y) / h, p.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const {
    return viewportToScreenPoint(worldToViewportPoint(w));
}
Vec3 Camera::screenToWorldPoint(Vec3 p) const {
    return viewportToWorldPoint(screenToViewportPoint(p));
}

Ray Camera::viewportPointToRay(Vec3 v) const {
    Vec3 a = viewportToWorldPoint({v.x, v.y, nearClipPlane});
    Vec3 b = viewportToWorldPoint({v.x, v.y, farClipPlane});
    return {a, normalized(b - a)};
}

Ray Camera::screenPointToRay(Vec3 p) const {
    return viewportPointToRay(screenToViewportPoint(p));
}

Camera* Camera::main(const Engine& engine) {
    if (auto* r = engine.service<Renderer>()) return r->mainCamera();
    return findMainCamera(engine);
}

}  // namespace gs
