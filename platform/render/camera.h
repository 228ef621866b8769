#pragma once
// A camera: what it sees (culling mask), how (perspective or orthographic), where it draws
// (screen viewport or a render texture) and in which order (depth). Matrices follow the OpenGL
// form: camera space looks along -z; projections have the glFrustum and glOrtho forms.
#include <optional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/render/render_texture.h"

namespace gs {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
GS_ENUM_NAMES(CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing");

enum class DepthTextureMode { None, Depth };
GS_ENUM_NAMES(DepthTextureMode, "None", "Depth");

// A camera's part of the screen, in viewport units ((0, 0) bottom left, (1, 1) top right).
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    static void reflect(Reflect<ViewportRect>& r) {
        r.field("x", &ViewportRect::x);
        r.field("y", &ViewportRect::y);
        r.field("width", &ViewportRect::width);
        r.field("height", &ViewportRect::height);
    }
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    int cullingMask = -1;  // bit n draws layer n
    float depth = 0;       // lower renders first
    ViewportRect rect;
    RenderTextureRef targetTexture;
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    bool orthographic = false;
    float orthographicSize = 5;  // half the vertical extent

    static void reflect(Reflect<Camera>& r);

    // Derived from the transform (and ignoring its scale) unless an explicit matrix is set.
    Mat4 worldToCameraMatrix() const;
    void setWorldToCameraMatrix(const Mat4& m) { explicitView_ = m; }
    void resetWorldToCameraMatrix() { explicitView_.reset(); }
    Mat4 cameraToWorldMatrix() const { return glm::inverse(worldToCameraMatrix()); }

    Mat4 projectionMatrix() const;
    void setProjectionMatrix(const Mat4& m) { explicitProjection_ = m; }
    void resetProjectionMatrix() { explicitProjection_.reset(); }
    bool hasExplicitView() const { return explicitView_.has_value(); }
    bool hasExplicitProjection() const { return explicitProjection_.has_value(); }

    // Draws every object with `shader`; with a tag only materials carrying that tag, the rest not at all.
    void setReplacementShader(std::string shader, std::string tag) {
        replacementShader_ = std::move(shader);
        replacementTag_ = std::move(tag);
    }
    void resetReplacementShader() { replacementShader_.clear(), replacementTag_.clear(); }
    const std::string& replacementShader() const { return replacementShader_; }
    const std::string& replacementTag() const { return replacementTag_; }

    // Pixel size of what the camera draws into (its rect of the screen or of the target).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // The full size of the surface: the target texture, or the screen.
    Vec2 surfaceSize() const;

    // Viewport points: x, y in [0, 1] of the camera's rect, z the distance along the view.
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    // Screen points: pixels of the whole surface from the bottom left, z the distance.
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;
    // Rays from the near plane through the point, with a unit direction.
    Ray viewportPointToRay(Vec3 viewport) const;
    Ray screenPointToRay(Vec3 screen) const;

    // The enabled camera tagged "MainCamera" (through the render service when installed).
    static Camera* main(const Engine& engine);

private:
    std::optional<Mat4> explicitView_;
    std::optional<Mat4> explicitProjection_;
    std::string replacementShader_, replacementTag_;
};

}  // namespace gs
