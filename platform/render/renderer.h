#pragma once
// The render service: after lateUpdate it takes every enabled camera by depth, lets the camera's
// components adjust it (onPreCull), culls by layer and frustum, lets each visible object's
// components prepare (onWillRenderObject), hands the passes to the backend, then the UI, then
// presents. The window's event pump runs at the start of each frame.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_options.h"
#include "platform/render/ui_painter.h"

namespace gs {

class WindowEvents;
class MeshRenderer;
class Canvas;
class Selectable;

// What one frame drew, per camera in render order (for tests and tools).
struct FrameReport {
    struct Pass {
        const Camera* camera = nullptr;
        std::vector<const GameObject*> drawn;  // renderers' objects, in draw order
    };
    std::vector<Pass> passes;
};

class Renderer : public Subsystem {
public:
    Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;

    void beginFrame() override;
    void afterLateUpdate() override { render(); }
    // The next screen comes in from black.
    void onSceneUnloading(Scene&) override { fadePending_ = true; }
    static constexpr float kSceneFadeSeconds = 0.3f;

    // One full frame of drawing (normally called by the engine's frame loop).
    void render();

    RenderBackend& backend() { return *backend_; }
    const RenderBackend& backend() const { return *backend_; }
    Vec2 screenSize() const { return backend_->size(); }
    // The enabled camera tagged "MainCamera" in the active scene, then the persistent one.
    Camera* mainCamera() const;
    const FrameReport& lastFrame() const { return report_; }
    // The UI of the last frame, as handed to the backend.
    const UiDrawList& lastUi() const { return ui_; }
    // Writes the last drawn frame to a PNG, whole or not at all; false when it cannot, with the
    // reason in `error` (or the log when none is given).
    bool screenshot(const std::string& path, std::string* error = nullptr);

    // Where the window's events go (the input module connects here). Null: only quit is acted on.
    void setEventSink(WindowEvents* sink) { sink_ = sink; }
    // The frame-time overlay (F3 in the windowed game): real milliseconds per frame and frames per
    // second, drawn over everything.
    void toggleFrameTimeOverlay() { frameTimeOverlay_ = !frameTimeOverlay_; }
    bool frameTimeOverlay() const { return frameTimeOverlay_; }
    // The engine's screen notice as the last frame drew it ("" when none was up).
    const std::string& drawnNotice() const { return drawnNotice_; }

    // The player's graphics quality; medium until told otherwise.
    void setQuality(GraphicsQuality q);
    GraphicsQuality quality() const { return quality_; }

    // Replaces the built-in UI painter (which draws every screen-space canvas).
    void setUiBuilder(std::function<void(UiDrawList&, Vec2 screen)> builder) {
        uiBuilder_ = std::move(builder);
    }

private:
    // What the scene walk files a component under; found once per class, not per frame.
    enum class Kind : unsigned char {
        Other,
        Mesh,
        Camera,
        Light,
        Line,
        Particles,
        Canvas,
        Selectable,
        Batch
    };
    Kind kindOf(const Component& c);
    void collect();
    void drawFrameTimeOverlay();
    void drawNotice();
    bool coveredByLater(std::size_t pass, std::size_t passes) const;
    bool hiddenByLater(std::size_t pass, std::size_t passes) const;
    void drawSceneFade();
    // Fills passes_[index] with what the camera sees; render() draws the passes once all are in.
    void collectCamera(Camera& cam, std::size_t index);
    void collectShadowCasters(CameraPass& pass, const Camera& cam, Vec3 forward);
    void runHooks(const GameObject& o, void (Component::*hook)());

    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    WindowEvents* sink_ = nullptr;
    std::function<void(UiDrawList&, Vec2)> uiBuilder_;
    UiDrawList ui_;
    UiPainter painter_;
    FrameReport report_;
    bool frameTimeOverlay_ = false;
    std::string drawnNotice_;
    GraphicsQuality quality_ = GraphicsQuality::Medium;
    float smoothedFrameMs_ = 0;
    bool raining_ = false;  // a rain sheet is shown this frame
    float rainHaze_ = 0;    // 0 dry to 1 in full rain, eased
    bool fadePending_ = false;
    double fadeStart_ = -1;  // real time the last new scene's fade began

    // Per-frame lists, kept between frames so that steady play does not touch the heap.
    std::unordered_map<std::type_index, Kind> kinds_;
    std::vector<Camera*> cameras_;
    std::vector<Ref<Camera>> cameraOrder_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Component*> lines_, particles_;
    std::vector<const Component*> lights_;
    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::vector<Ref<Component>> hookScratch_;
    std::vector<CameraPass> passes_;  // one per camera drawn, reused frame to frame
    std::vector<LightData> locals_;
    // Batches (BatchedDraw): their roots by index, each renderer's batch (-1: none), the members
    // a pass found of each (and their bounds), the parts it gathered and the meshes made of them.
    struct BatchPart {
        const Material* material;
        bool mirrored;
        const Mesh* mesh;
        PartPose pose;
    };
    static constexpr std::size_t kKeptBatchMeshes = 256;
    const Mesh& batchMesh(const std::vector<const Mesh*>& parts);
    std::unordered_map<const GameObject*, int> batchRoots_;
    std::vector<int> rendererBatch_;
    std::vector<std::vector<MeshRenderer*>> batchMembers_;
    std::vector<std::pair<Vec3, float>> memberBounds_;  // of one batch's members
    std::vector<BatchPart> batchParts_;
    std::vector<const Mesh*> batchMeshKey_;
    std::map<std::vector<const Mesh*>, std::unique_ptr<Mesh>> batchMeshes_;
};

// The main camera found by walking the scenes (used when no render service is installed).
Camera* findMainCamera(const Engine& engine);

}  // namespace gs
