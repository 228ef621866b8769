#pragma once
// What the renderer hands a backend: one pass per camera, already culled and sorted, then the UI,
// then present. The null backend counts; the OpenGL one draws.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_quality.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/ui_draw_list.h"

namespace gs {

class WindowEvents;

struct DrawItem {
    const Mesh* mesh = nullptr;
    Mat4 model{1.0f};
    const Material* material = nullptr;
    std::string shader;          // the material's, or the camera's replacement
    Color tint{};                // a model part's colour
    float viewDepth = 0;         // distance along the view, for sorting
    std::uint32_t sequence = 0;  // order of submission, which breaks ties of depth
    std::uint8_t lights = 0;     // bits of the pass's lights that reach it (at most kLightsPerDraw)
    // A batch: `mesh` holds several parts (Mesh::part says whose each vertex is), each moved and
    // coloured by its entry in the pass's `poses` from `firstPose`; `model` and `tint` are unused.
    std::uint32_t firstPose = 0, poseCount = 0;
};

// Where one part of a batch is and its colour (the material's times the part's).
struct PartPose {
    Mat4 model{1.0f};
    Color tint{};
};
// Most parts one batch draws (the shaders' arrays are as long).
constexpr std::size_t kPartsPerBatch = 24;

// Local lights: the pass keeps the nearest few that reach into the view, and each draw is lit by
// those of them whose reach touches it. Anything that adds a Light (a lamp, a candle, a fire, a
// muzzle flash) is among them.
constexpr std::size_t kPassLights = 8;
constexpr std::size_t kLightsPerDraw = 4;

// Its points are `count` entries of the pass's `linePoints` from `first`.
struct LineDraw {
    std::size_t first = 0, count = 0;
    float width = 0.05f;
    Color color{};
};

struct ParticleDraw {
    const std::vector<Particle>* particles = nullptr;
    Color tint{};
    bool fadeOut = true;
    bool additive = false;
    float stretch = 0;  // seconds of flight a particle's streak spans; 0 a round sprite
};

struct LightData {
    LightType type = LightType::Point;
    Vec3 position{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Color color{};
    float intensity = 1, range = 10, spotAngle = 30;
};

struct CameraPass {
    const Camera* camera = nullptr;
    Mat4 view{1.0f}, projection{1.0f};
    Vec3 position{0, 0, 0};
    int viewportX = 0, viewportY = 0, viewportW = 1, viewportH = 1;  // pixels of the surface
    CameraClearFlags clear = CameraClearFlags::Skybox;
    Color background{};
    RenderTexture* target = nullptr;  // null: the screen
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;  // back to front
    std::vector<PartPose> poses;        // of the batches among them
    std::vector<LineDraw> lines;
    std::vector<Vec3> linePoints;
    std::vector<ParticleDraw> particles;
    const Material* sky = nullptr;
    RenderSettings settings;
    bool hasSun = false;
    LightData sun;
    std::vector<LightData> lights;  // at most kPassLights point or spot lights, nearest first
    float motionBlur = 0;           // 0: off
    QualitySettings quality;
    // The sun's shadow map, for the view that draws to the screen: what casts around the view, and
    // the sun's orthographic view of it.
    // A frame has one map: a later view of it (the hands and gun drawn over the world) samples
    // the first view's map and lists no casters of its own.
    bool shadows = false;
    bool sharesShadowMap = false;
    Mat4 shadowViewProjection{1.0f};
    std::vector<DrawItem> shadowCasters;  // what may move: drawn into the map every frame
    // The level's still geometry (baked renderers, static_occlusion.h) casts the same depth for as
    // long as the map stays where it is: a backend may keep it from a frame with the same key.
    std::vector<DrawItem> stillCasters;
    std::uint64_t stillKey = 0;  // the map's place and every still caster in it, each where it is
    // Later views of the frame that clear only depth and draw over this one's whole viewport (the
    // hands and gun over the world): what their opaque parts cover they paint over whatever this
    // view draws there, so this view marks those pixels taken first and shades nothing behind them.
    std::vector<const CameraPass*> overdrawnBy;
};

struct FrameStats {
    long frames = 0;
    long passes = 0;
    long draws = 0;  // mesh draws (a model draws once per part, a batch once per material)
    long lines = 0;
    long particles = 0;
    long uiQuads = 0;
    long stillShadowDraws = 0;  // times the still geometry was drawn into the sun's map afresh
    long casters = 0;           // parts drawn into shadow maps (in one draw a map), the still included
    // Milliseconds the sending thread spent putting the finished 3D view on the window (edge
    // smoothing and scaling up). A software renderer's thread mostly waits there for its drawing
    // threads to finish the view: what it takes tells a frame bound by their pixels from one
    // bound by what is sent.
    double finishMs = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual bool windowed() const { return false; }
    virtual Vec2 size() const = 0;
    // Reads the window's events into `sink` (null: only quit matters); false when asked to quit.
    virtual bool pumpEvents(WindowEvents* sink) { return true; }
    // What the player's quality setting asks of the frame (resolution scale, edge smoothing).
    virtual void setQuality(const QualitySettings& q) { quality_ = q; }
    const QualitySettings& quality() const { return quality_; }
    virtual void beginFrame() {}
    virtual void renderPass(const CameraPass& pass) = 0;
    virtual void drawUi(const UiDrawList& list) {}
    virtual void endFrame() {}
    // Writes the last finished frame, whose UI was `ui`, as a PNG; false with `error` filled when
    // it cannot.
    virtual bool screenshot(const std::string& path, const UiDrawList& ui, std::string* error) = 0;
    const FrameStats& stats() const { return stats_; }

protected:
    FrameStats stats_;
    QualitySettings quality_;
};

// Headless: keeps the counts, draws nothing.
class NullRenderBackend : public RenderBackend {
public:
    explicit NullRenderBackend(Vec2 size = {1280, 720}) : size_(size) {}
    const char* name() const override { return "null"; }
    Vec2 size() const override { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    void beginFrame() override {
        ++stats_.frames;
        passes_.clear();
    }
    void renderPass(const CameraPass& pass) override;
    void drawUi(const UiDrawList& list) override { stats_.uiQuads += static_cast<long>(list.quads.size()); }
    bool screenshot(const std::string& path, const UiDrawList& ui, std::string* error) override;
    // Tests ask for a copy of each pass of the last frame.
    bool keepPasses = false;
    const std::vector<CameraPass>& lastPasses() const { return passes_; }

private:
    Vec2 size_;
    std::vector<CameraPass> passes_;
};

}  // namespace gs
