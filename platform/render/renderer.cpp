#include "platform/render/renderer.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>

#include "platform/core/screen_notice.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/frustum.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_blur.h"
#include "platform/render/ui_painter.h"
#include "platform/render/window_events.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_service.h"

namespace gs {

namespace {
bool layerVisible(int mask, int layer) {
    return (static_cast<unsigned>(mask) >> (layer & 31)) & 1u;
}

Color tintOf(const Material* m) {
    return m ? m->paintColor() : Color{};
}

Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A part's bounding sphere in the world.
std::pair<Vec3, float> partBounds(const Mat4& m, const Mesh& mesh) {
    float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    return {Vec3(m * Vec4(mesh.boundsCenter, 1)), mesh.boundsRadius * scale};
}

// Parts seen smaller than this many pixels (or shadow-map texels) across their radius are drawn
// coarse, where the fewer segments cannot be told apart; below the least, they are not drawn.
constexpr float kCoarsePixels = 10, kLeastPixels = 0.5f;

// The mesh a part is drawn with at a size on screen (radius in pixels); null: too small to see.
// A part with its shade baked keeps its own mesh: the coarse one carries no shade.
const Mesh* meshAtSize(const Mesh* mesh, const Mesh* own, float pixels) {
    if (pixels < kLeastPixels) return nullptr;
    return pixels < kCoarsePixels && mesh == own && mesh->coarse ? mesh->coarse : mesh;
}
}  // namespace

Camera* findMainCamera(const Engine& engine) {
    auto& e = const_cast<Engine&>(engine);
    for (Scene* s : {&e.activeScene(), &e.persistentScene()})
        for (auto* o : s->findAllWithTag("MainCamera"))
            for (auto* c : o->getAll<Camera>())
                if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

Renderer::Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
    backend_->setQuality(QualitySettings::of(quality_));
}

void Renderer::setQuality(GraphicsQuality q) {
    quality_ = q;
    backend_->setQuality(QualitySettings::of(q));
}

Renderer::~Renderer() = default;

Camera* Renderer::mainCamera() const {
    return findMainCamera(engine_);
}

void Renderer::beginFrame() {
    if (!backend_->pumpEvents(sink_)) engine_.requestQuit();
    // Canvases scale to the window as it is now.
    if (auto* ui = engine_.service<UiService>()) ui->setScreenSize(backend_->size());
}

bool Renderer::screenshot(const std::string& path, std::string* error) {
    std::string why;
    if (backend_->screenshot(path, ui_, &why)) return true;
    if (error)
        *error = why;
    else
        engine_.log("render: screenshot failed: " + why);
    return false;
}

Renderer::Kind Renderer::kindOf(const Component& c) {
    auto [it, fresh] = kinds_.try_emplace(std::type_index(typeid(c)), Kind::Other);
    if (fresh) {
        auto* p = const_cast<Component*>(&c);
        it->second = dynamic_cast<MeshRenderer*>(p)     ? Kind::Mesh
                     : dynamic_cast<Camera*>(p)         ? Kind::Camera
                     : dynamic_cast<Light*>(p)          ? Kind::Light
                     : dynamic_cast<LineRenderer*>(p)   ? Kind::Line
                     : dynamic_cast<ParticleSystem*>(p) ? Kind::Particles
                     : dynamic_cast<Canvas*>(p)         ? Kind::Canvas
                     : dynamic_cast<Selectable*>(p)     ? Kind::Selectable
                     : dynamic_cast<BatchedDraw*>(p)    ? Kind::Batch
                                                        : Kind::Other;
    }
    return it->second;
}

// One walk of both scenes files every component the frame needs.
void Renderer::collect() {
    cameras_.clear();
    renderers_.clear();
    batchRoots_.clear();
    lines_.clear();
    particles_.clear();
    lights_.clear();
    canvases_.clear();
    selectables_.clear();
    raining_ = false;
    for (Scene* s : {&engine_.activeScene(), &engine_.persistentScene()})
        s->forEach([&](GameObject* o) {
            if (!o->activeInHierarchy()) return;
            for (auto& up : o->components()) {
                Component* c = up.get();
                Kind kind = kindOf(*c);
                // A selectable tints its graphic whether or not it is enabled itself.
                if (kind == Kind::Selectable) selectables_.push_back(static_cast<Selectable*>(c));
                if (kind == Kind::Other || kind == Kind::Selectable || !c->enabled()) continue;
                switch (kind) {
                    case Kind::Mesh: {
                        auto* mr = static_cast<MeshRenderer*>(c);
                        renderers_.push_back(mr);
                        if (!mr->materials.empty() && mr->materials[0] && mr->materials[0]->shader == "Rain")
                            raining_ = true;
                        break;
                    }
                    case Kind::Camera:
                        cameras_.push_back(static_cast<Camera*>(c));
                        break;
                    case Kind::Batch:
                        batchRoots_.emplace(o, int(batchRoots_.size()));
                        break;
                    case Kind::Light:
                        lights_.push_back(c);
                        break;
                    case Kind::Line:
                        lines_.push_back(c);
                        break;
                    case Kind::Particles:
                        particles_.push_back(c);
                        break;
                    case Kind::Canvas:
                        canvases_.push_back(static_cast<Canvas*>(c));
                        break;
                    default:
                        break;
                }
            }
        });
    // Each renderer's batch: the nearest object above it (or itself) with a BatchedDraw.
    rendererBatch_.assign(renderers_.size(), -1);
    if (!batchRoots_.empty())
        for (std::size_t k = 0; k < renderers_.size(); ++k)
            for (const GameObject* o = &renderers_[k]->gameObject(); o; o = o->parent())
                if (auto it = batchRoots_.find(o); it != batchRoots_.end()) {
                    rendererBatch_[k] = it->second;
                    break;
                }
    batchMembers_.resize(batchRoots_.size());
    // The batches' meshes are kept for the next frame; a new set of parts makes a new one, so a
    // long game may gather many that no batch uses any more.
    if (batchMeshes_.size() > kKeptBatchMeshes) batchMeshes_.clear();
}

// The parts' meshes as one, each vertex numbered with its part; kept while they are in use.
const Mesh& Renderer::batchMesh(const std::vector<const Mesh*>& parts) {
    auto [it, fresh] = batchMeshes_.try_emplace(parts);
    if (!fresh) return *it->second;
    auto mesh = std::make_unique<Mesh>();
    mesh->name = "batch";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Mesh& m = *parts[i];
        const auto base = unsigned(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), m.vertices.begin(), m.vertices.end());
        mesh->part.insert(mesh->part.end(), m.vertices.size(), float(i));
        for (unsigned index : m.indices) mesh->indices.push_back(base + index);
    }
    mesh->twoSided = !parts.empty() && parts[0]->twoSided;
    mesh->computeBounds();
    it->second = std::move(mesh);
    return *it->second;
}

void Renderer::render() {
    collect();
    // The haze thickens as rain sets in and thins when it stops, over about two seconds.
    const float step = std::min(1.0f, float(engine_.clock().unscaledDeltaTime) * 0.5f);
    rainHaze_ += ((raining_ ? 1.0f : 0.0f) - rainHaze_) * step;
    // By depth, keeping scene order among equals (an insertion sort: a handful of cameras).
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);

    std::size_t drawnPasses = 0;
    backend_->beginFrame();
    cameraOrder_.assign(cameras_.begin(), cameras_.end());
    for (auto& ref : cameraOrder_)
        if (Camera* cam = ref.get(); cam && cam->isActiveAndEnabled()) {
            // A still is photographed once; its picture then stays in the target.
            if (cam->targetTexture && cam->targetTexture->still && cam->targetTexture->renderedFrames > 0)
                continue;
            if (report_.passes.size() <= drawnPasses) report_.passes.emplace_back();
            if (passes_.size() <= drawnPasses) passes_.emplace_back();
            collectCamera(*cam, drawnPasses);
            if (report_.passes[drawnPasses].camera) ++drawnPasses;
        }
    report_.passes.resize(drawnPasses);
    // Every view is collected before any is drawn, so that a view knows the later ones that paint
    // over it.
    for (std::size_t i = 0; i < drawnPasses; ++i) {
        CameraPass& pass = passes_[i];
        pass.overdrawnBy.clear();
        if (pass.target || pass.motionBlur > 0) continue;  // a blur blends the frame before them
        for (std::size_t j = i + 1; j < drawnPasses; ++j) {
            const CameraPass& later = passes_[j];
            if (!later.target && later.clear == CameraClearFlags::Depth && !later.opaque.empty() &&
                later.viewportX == pass.viewportX && later.viewportY == pass.viewportY &&
                later.viewportW == pass.viewportW && later.viewportH == pass.viewportH)
                pass.overdrawnBy.push_back(&later);
        }
    }
    for (std::size_t i = 0; i < drawnPasses; ++i)
        if (!hiddenByLater(i, drawnPasses)) backend_->renderPass(passes_[i]);
    ui_.clear();
    if (uiBuilder_)
        uiBuilder_(ui_, backend_->size());
    else
        painter_.paint(canvases_, selectables_, ui_);
    drawSceneFade();
    if (frameTimeOverlay_) drawFrameTimeOverlay();
    drawNotice();
    backend_->drawUi(ui_);
    backend_->endFrame();
}

// Whether a later view on the screen clears its colour over the whole of view i's.
bool Renderer::coveredByLater(std::size_t i, std::size_t count) const {
    const CameraPass& pass = passes_[i];
    if (pass.target) return false;
    for (std::size_t j = i + 1; j < count; ++j) {
        const CameraPass& later = passes_[j];
        if (later.target ||
            (later.clear != CameraClearFlags::Skybox && later.clear != CameraClearFlags::SolidColor))
            continue;
        if (later.viewportX <= pass.viewportX && later.viewportY <= pass.viewportY &&
            later.viewportX + later.viewportW >= pass.viewportX + pass.viewportW &&
            later.viewportY + later.viewportH >= pass.viewportY + pass.viewportH)
            return true;
    }
    return false;
}

// A view that a later one paints over whole (the kill shot's camera over the player's) shows
// nothing: it is collected, so its objects' hooks run as for any view, but not drawn. Unless a
// view that is drawn samples the shadow map it draws (the views after it that share a map, up to
// the next view that draws its own).
bool Renderer::hiddenByLater(std::size_t i, std::size_t count) const {
    if (!coveredByLater(i, count)) return false;
    if (!passes_[i].shadows || passes_[i].sharesShadowMap) return true;
    for (std::size_t k = i + 1; k < count; ++k) {
        if (!passes_[k].sharesShadowMap) {
            if (passes_[k].shadows) break;
            continue;
        }
        if (!coveredByLater(k, count)) return false;
    }
    return true;
}

void Renderer::drawSceneFade() {
    double now = engine_.clock().unscaledTime;
    if (fadePending_) fadePending_ = false, fadeStart_ = now;
    if (fadeStart_ < 0) return;
    float left = 1.0f - float(now - fadeStart_) / kSceneFadeSeconds;
    if (left <= 0) return;
    UiQuad q;
    q.max = backend_->size();
    q.color = {0, 0, 0, left * left};  // quick at first, then easing out
    ui_.quads.push_back(q);
}

void Renderer::drawFrameTimeOverlay() {
    float ms = engine_.clock().unscaledDeltaTime * 1000.0f;
    smoothedFrameMs_ = smoothedFrameMs_ <= 0 ? ms : smoothedFrameMs_ * 0.9f + ms * 0.1f;
    const FontAtlas& font = FontAtlas::shared();
    if (!font.loaded()) return;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f ms  %.0f fps", smoothedFrameMs_,
                  smoothedFrameMs_ > 0 ? 1000.0f / smoothedFrameMs_ : 0.0f);
    const float size = 22;
    Vec2 screen = backend_->size();
    Vec2 origin{12, screen.y - 12 - font.ascent(size)};
    UiQuad back;
    back.min = {4, screen.y - 16 - font.lineHeight(size)};
    back.max = {20 + font.measure(text, size), screen.y - 4};
    back.color = {0, 0, 0, 0.6f};
    ui_.quads.push_back(back);
    font.layout(text, origin, size, {1, 1, 0.4f, 1}, ui_.quads);
}

// A dark box in the top middle, below where screens put their title and the HUD its clock,
// over every screen's own UI.
void Renderer::drawNotice() {
    const auto* notice = engine_.service<ScreenNotice>();
    if (!notice || !notice->showing(engine_.clock().unscaledTime)) {
        drawnNotice_.clear();
        return;
    }
    if (drawnNotice_ != notice->text) drawnNotice_ = notice->text;
    const FontAtlas& font = FontAtlas::shared();
    if (!font.loaded()) return;
    const Vec2 screen = backend_->size();
    const float size = std::max(16.0f, screen.y / 32);
    const float width = font.measure(drawnNotice_, size);
    const float pad = size * 0.6f;
    const float top = screen.y * 0.81f;  // origin is the bottom left
    UiQuad back;
    back.min = {(screen.x - width) / 2 - pad, top - font.lineHeight(size) - pad};
    back.max = {(screen.x + width) / 2 + pad, top};
    back.color = {0.06f, 0.06f, 0.07f, 0.9f};
    ui_.quads.push_back(back);
    font.layout(drawnNotice_, {(screen.x - width) / 2, top - pad * 0.7f - font.ascent(size)}, size,
                {1, 0.82f, 0.3f, 1}, ui_.quads);
}

// Hooks may add or remove components, so they walk a snapshot.
void Renderer::runHooks(const GameObject& o, void (Component::*hook)()) {
    hookScratch_.clear();
    for (auto& c : o.components()) hookScratch_.emplace_back(c.get());
    for (auto& r : hookScratch_)
        if (auto* c = r.get(); c && c->enabled()) (c->*hook)();
}

void Renderer::collectCamera(Camera& cam, std::size_t index) {
    FrameReport::Pass& report = report_.passes[index];
    report.camera = nullptr;
    report.drawn.clear();
    Ref<Camera> self(&cam);
    runHooks(cam.gameObject(), &Component::onPreCull);
    if (!self || !cam.isActiveAndEnabled()) return;

    // The pass is reused: its lists keep their capacity, everything else starts afresh.
    CameraPass& pass = passes_[index];
    pass.opaque.clear();
    pass.transparent.clear();
    pass.poses.clear();
    pass.lines.clear();
    pass.linePoints.clear();
    pass.particles.clear();
    pass.lights.clear();
    pass.camera = &cam;
    pass.view = cam.worldToCameraMatrix();
    pass.projection = cam.projectionMatrix();
    pass.position = Vec3(cam.cameraToWorldMatrix()[3]);
    Vec2 surface = cam.surfaceSize();
    pass.viewportX = int(cam.rect.x * surface.x + 0.5f);
    pass.viewportY = int(cam.rect.y * surface.y + 0.5f);
    pass.viewportW = cam.pixelWidth();
    pass.viewportH = cam.pixelHeight();
    pass.clear = cam.clearFlags;
    pass.background = cam.backgroundColor;
    pass.target = cam.targetTexture.get();
    if (auto* rs = renderSettings(engine_.activeScene()))
        pass.settings = *rs;
    else
        pass.settings = RenderSettings{};
    if (pass.settings.rainFogDensity > 0)
        pass.settings.fogDensity += (pass.settings.rainFogDensity - pass.settings.fogDensity) * rainHaze_;
    pass.sky = pass.settings.skybox.get();
    pass.hasSun = false;
    pass.sun = LightData{};
    pass.motionBlur = 0;
    pass.quality = backend_->quality();
    if (!pass.target)
        if (auto* blur = cam.gameObject().get<MotionBlur>(); blur && blur->isActiveAndEnabled())
            pass.motionBlur = blur->clampedAmount();

    Vec3 forward = -Vec3(glm::transpose(pass.view)[2]);  // camera space looks along -z
    // The brightest directional light is the sun; the nearest others that reach into the view
    // light locally.
    Frustum frustum(pass.projection * pass.view);
    // Pixels per metre of radius: at unit depth for a perspective view, anywhere for a flat one.
    const bool flatView = pass.projection[3][3] != 0;
    const float pixelsPerMetre = pass.projection[1][1] * float(pass.viewportH) * 0.5f;
    const float now = float(engine_.clock().time);
    locals_.clear();
    for (const Component* c : lights_) {
        auto* l = static_cast<const Light*>(c);
        LightData d{l->type,
                    l->transform().position(),
                    l->transform().forward(),
                    l->color,
                    l->intensity,
                    l->range,
                    l->spotAngle};
        if (l->type == LightType::Directional) {
            if (!pass.hasSun || d.intensity > pass.sun.intensity) pass.sun = d, pass.hasSun = true;
        } else if (d.intensity > 0 && frustum.visible(d.position, d.range)) {
            // A flame wavers: two slow waves and a quick one, out of step from light to light.
            if (l->flicker > 0) {
                float seed = d.position.x * 1.7f + d.position.z * 2.3f;
                float w = std::sin(now * 7.3f + seed) * 0.45f + std::sin(now * 13.1f + seed * 2) * 0.35f +
                          std::sin(now * 29.0f + seed * 3) * 0.2f;
                d.intensity *= 1 - std::min(l->flicker, 1.0f) * (0.5f + 0.5f * w);
            }
            locals_.push_back(d);
        }
    }
    std::sort(locals_.begin(), locals_.end(), [&](const LightData& a, const LightData& b) {
        return glm::length(a.position - pass.position) - a.range <
               glm::length(b.position - pass.position) - b.range;
    });
    // The flashlight always leads them: it is what the player sees by.
    if (pass.settings.flashlight && cam.gameObject().tag() == "MainCamera" && !pass.target) {
        LightData torch{LightType::Spot,
                        pass.position - Vec3(0, 0.25f, 0),
                        forward,
                        {1, 0.94f, 0.82f, 1},
                        pass.settings.flashlightIntensity,
                        pass.settings.flashlightRange,
                        55};
        locals_.insert(locals_.begin(), torch);
    }
    pass.lights.assign(locals_.begin(),
                       locals_.begin() + std::ptrdiff_t(std::min<std::size_t>(locals_.size(), kPassLights)));
    const std::string& replacement = cam.replacementShader();
    const std::string& tag = cam.replacementTag();
    // A map of depth only (the rain's roof map) has no use for baked shade, only for its triangles.
    const bool depthMap = pass.target && pass.target->depthOnly();
    report.camera = &cam;

    // Batches (BatchedDraw) gather their lit opaque parts here, to go as a draw per material.
    const bool batching = replacement.empty() && !depthMap;
    batchParts_.clear();
    auto lightsReaching = [&](Vec3 centre, float radius) {
        std::uint8_t bits = 0;
        for (std::size_t j = 0, n = 0; j < pass.lights.size() && n < kLightsPerDraw; ++j) {
            const LightData& l = pass.lights[j];
            if (glm::length(l.position - centre) > l.range + radius) continue;
            bits |= std::uint8_t(1u << j), ++n;
        }
        return bits;
    };
    // One renderer's parts, drawn or (`batch`) gathered. `cullParts`: each part is culled on its own.
    auto place = [&](MeshRenderer* mr, std::uint8_t lightBits, float depth, bool cullParts, bool batch) {
        const Model* model = mr->model();
        const Mat4& world = mr->transform().localToWorldMatrix();
        for (std::size_t i = 0; i < model->parts.size(); ++i) {
            const ModelPart& part = model->parts[i];
            const Mat4 partWorld = world * part.local;
            // Each part of a model is culled and sized on its own: a building half in view draws
            // only its near half, a far zombie its parts in fewer triangles.
            const Mesh* full = depthMap ? part.mesh : mr->partMesh(i);
            auto [partCentre, partRadius] = partBounds(partWorld, *full);
            if (cullParts && !frustum.visible(partCentre, partRadius)) continue;
            float partDepth = glm::dot(partCentre - pass.position, forward);
            float pixels = flatView                 ? partRadius * pixelsPerMetre
                           : partDepth > partRadius ? partRadius * pixelsPerMetre / partDepth
                                                    : kCoarsePixels;
            const Mesh* mesh = meshAtSize(full, part.mesh, pixels);
            if (!mesh) continue;
            const Material* mat = mr->partMaterial(i);
            static const Material fallback("Standard");
            if (!mat) mat = &fallback;
            if (!replacement.empty() && !tag.empty() && !mat->tags.count(tag)) continue;
            // A batch holds the library's meshes only: a renderer's own (baked) may go at any time.
            if (batch && full == part.mesh && !mat->transparent && mat->shader == "Standard") {
                batchParts_.push_back(
                    {mat, glm::determinant(glm::mat3(partWorld)) < 0, mesh, {partWorld, part.color}});
                continue;
            }
            auto& list = mat->transparent && replacement.empty() ? pass.transparent : pass.opaque;
            DrawItem& item = list.emplace_back();
            item.mesh = mesh;
            item.model = partWorld;
            item.material = mat;
            item.tint = part.color;
            // Opaque parts go nearest first, each by its own place (a far building's near wall
            // hides what stands behind it); see-through ones by their model's, so that a model's
            // panes keep their order.
            item.viewDepth = &list == &pass.opaque ? partDepth : depth;
            item.lights = lightBits;
            item.sequence = std::uint32_t(list.size() - 1);
            item.shader = replacement.empty() ? mat->shader : replacement;
        }
    };

    for (auto& members : batchMembers_) members.clear();
    for (std::size_t k = 0; k < renderers_.size(); ++k) {
        MeshRenderer* mr = renderers_[k];
        Ref<MeshRenderer> r(mr);
        GameObject& o = mr->gameObject();
        if (!layerVisible(cam.cullingMask, o.layer())) continue;
        if (!mr->model()) continue;
        if (batching && rendererBatch_[k] >= 0) {
            batchMembers_[std::size_t(rendererBatch_[k])].push_back(mr);
            continue;
        }
        auto [centre, radius] = mr->worldBounds();
        if (!frustum.visible(centre, radius)) continue;
        runHooks(o, &Component::onWillRenderObject);
        if (!r || !mr->isActiveAndEnabled()) continue;
        report.drawn.push_back(&o);
        place(mr, lightsReaching(centre, radius), glm::dot(centre - pass.position, forward),
              mr->model()->parts.size() > 1, false);
    }
    for (auto& members : batchMembers_) {
        if (members.empty()) continue;
        // The bounds of them all: the sphere about the middle of their centres that holds each.
        memberBounds_.clear();
        Vec3 centre(0);
        for (MeshRenderer* mr : members) centre += memberBounds_.emplace_back(mr->worldBounds()).first;
        centre /= float(members.size());
        float radius = 0;
        for (auto [c, r] : memberBounds_) radius = std::max(radius, glm::length(c - centre) + r);
        if (!frustum.visible(centre, radius)) continue;
        const std::uint8_t lightBits = lightsReaching(centre, radius);
        const float depth = glm::dot(centre - pass.position, forward);
        const std::size_t first = batchParts_.size();
        for (MeshRenderer* mr : members) {
            Ref<MeshRenderer> r(mr);
            runHooks(mr->gameObject(), &Component::onWillRenderObject);
            if (!r || !mr->isActiveAndEnabled()) continue;
            report.drawn.push_back(&mr->gameObject());
            place(mr, lightBits, depth, false, true);
        }
        // A draw for each material (and for mirrored parts, whose triangles turn the other way,
        // and open ones, seen from both sides), of at most kPartsPerBatch parts.
        auto kind = [](const BatchPart& p) { return std::tuple(p.material, p.mirrored, p.mesh->twoSided); };
        std::stable_sort(
            batchParts_.begin() + std::ptrdiff_t(first), batchParts_.end(),
            [&](const BatchPart& a, const BatchPart& b) { return std::less<>()(kind(a), kind(b)); });
        for (std::size_t i = first; i < batchParts_.size();) {
            std::size_t j = i;
            batchMeshKey_.clear();
            while (j < batchParts_.size() && j - i < kPartsPerBatch &&
                   kind(batchParts_[j]) == kind(batchParts_[i]))
                batchMeshKey_.push_back(batchParts_[j++].mesh);
            DrawItem& item = pass.opaque.emplace_back();
            item.mesh = &batchMesh(batchMeshKey_);
            item.material = batchParts_[i].material;
            item.tint = Color{1, 1, 1, 1};
            item.viewDepth = depth;
            item.lights = lightBits;
            item.sequence = std::uint32_t(pass.opaque.size() - 1);
            item.shader = item.material->shader;
            item.firstPose = std::uint32_t(pass.poses.size());
            item.poseCount = std::uint32_t(j - i);
            for (; i < j; ++i) pass.poses.push_back(batchParts_[i].pose);
        }
    }
    // Sorted in place: the sequence breaks ties so equal depths keep the order they came in.
    std::sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.viewDepth != b.viewDepth ? a.viewDepth < b.viewDepth : a.sequence < b.sequence;
    });
    std::sort(pass.transparent.begin(), pass.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.viewDepth != b.viewDepth ? a.viewDepth > b.viewDepth : a.sequence < b.sequence;
    });

    // Lines and particles are effects: drawn by cameras that see their layer, not by depth passes.
    if (replacement.empty() && !depthMap) {
        for (Component* c : lines_) {
            auto* lr = static_cast<LineRenderer*>(c);
            if (!layerVisible(cam.cullingMask, lr->gameObject().layer()) || lr->positionCount() < 2) continue;
            LineDraw d;
            d.first = pass.linePoints.size();
            d.count = std::size_t(lr->positionCount());
            for (int i = 0; i < lr->positionCount(); ++i) pass.linePoints.push_back(lr->worldPosition(i));
            d.width = lr->width;
            d.color = mul(lr->color, tintOf(lr->material.get()));
            pass.lines.push_back(d);
        }
        for (Component* c : particles_) {
            auto* ps = static_cast<ParticleSystem*>(c);
            if (!layerVisible(cam.cullingMask, ps->gameObject().layer()) || ps->particles().empty()) continue;
            ParticleDraw d;
            d.particles = &ps->particles();
            d.tint = tintOf(ps->material.get());
            d.fadeOut = ps->fadeOut;
            d.additive = ps->material && ps->material->shader == "Additive";
            d.stretch = ps->stretch;
            pass.particles.push_back(d);
        }
    }

    pass.shadows = false;
    pass.sharesShadowMap = false;
    pass.shadowCasters.clear();
    pass.stillCasters.clear();
    pass.stillKey = 0;
    if (pass.hasSun && pass.quality.shadowMapSize > 0 && !pass.target && replacement.empty()) {
        // A view from the same place (the gun's camera on the player's) samples the map the last
        // view of this frame drew: the gun stands in the world's shade rather than in a map of its
        // own.
        const CameraPass* drawn = nullptr;
        for (std::size_t k = index; k-- > 0 && !drawn;)
            if (passes_[k].shadows && !passes_[k].sharesShadowMap) drawn = &passes_[k];
        if (drawn && glm::length(drawn->position - pass.position) < 0.5f) {
            pass.shadows = pass.sharesShadowMap = true;
            pass.shadowViewProjection = drawn->shadowViewProjection;
        } else {
            collectShadowCasters(pass, cam, forward);
        }
    }
}

// One shadow map follows the view: a square of the quality's range, most of it ahead of the camera,
// seen straight along the sun. Its centre moves in steps of an eighth of the range, whole texels,
// so that edges do not crawl as the player turns and walks, and the map stays put while the
// player moves about one spot: the still geometry's depth is then the same from frame to frame.
void Renderer::collectShadowCasters(CameraPass& pass, const Camera& cam, Vec3 forward) {
    const float range = pass.quality.shadowRange;
    const float depth = 160;  // metres along the sun: tall buildings behind the square still cast
    Vec3 sun = normalized(pass.sun.direction);
    Vec3 flat = Vec3(forward.x, 0, forward.z);
    flat = glm::length(flat) > 1e-3f ? normalized(flat) : Vec3(0, 0, 1);
    Vec3 centre = pass.position + flat * (range * 0.45f);
    Vec3 up = std::abs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 view = worldToCameraMatrix({0, 0, 0}, lookRotation(sun, up));
    Vec3 c = Vec3(view * Vec4(centre, 1));
    float texel = 2 * range / float(pass.quality.shadowMapSize);
    float step = std::max(1.0f, std::round(range / 8 / texel)) * texel;
    c = glm::floor(c / step) * step;
    Mat4 projection = orthoMatrix(c.x - range, c.x + range, c.y - range, c.y + range, -c.z - depth * 0.5f,
                                  -c.z + depth * 0.5f);
    pass.shadowViewProjection = projection * view;
    pass.shadows = true;
    std::uint64_t key = 14695981039346656037ull;  // FNV-1a over the bytes of what decides the depth
    auto mix = [&key](const void* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            key = (key ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
    };
    mix(&pass.shadowViewProjection, sizeof(Mat4));
    for (MeshRenderer* mr : renderers_) {
        GameObject& o = mr->gameObject();
        if (!layerVisible(cam.cullingMask, o.layer())) continue;
        const Model* model = mr->model();
        if (!model) continue;
        auto [centreW, radius] = mr->worldBounds();
        Vec3 l = Vec3(view * Vec4(centreW, 1));
        if (std::abs(l.x - c.x) > range + radius || std::abs(l.y - c.y) > range + radius) continue;
        const Mat4& world = mr->transform().localToWorldMatrix();
        for (std::size_t i = 0; i < model->parts.size(); ++i) {
            const ModelPart& part = model->parts[i];
            const Material* mat = mr->partMaterial(i);
            // Effects, glass and the sky cast nothing.
            if (mat && (mat->transparent || mat->shader != "Standard")) continue;
            const Mat4 partWorld = world * part.local;
            auto [partCentre, partRadius] = partBounds(partWorld, *part.mesh);
            Vec3 p = Vec3(view * Vec4(partCentre, 1));
            if (std::abs(p.x - c.x) > range + partRadius || std::abs(p.y - c.y) > range + partRadius)
                continue;
            const Mesh* mesh = meshAtSize(part.mesh, part.mesh, partRadius / texel);
            if (!mesh) continue;
            DrawItem& item = (mr->still() ? pass.stillCasters : pass.shadowCasters).emplace_back();
            item.mesh = mesh;
            item.model = partWorld;
            item.material = mat;
            item.shader = "DepthOnly";
            if (mr->still()) mix(&item.mesh, sizeof(item.mesh)), mix(&item.model, sizeof(Mat4));
        }
    }
    pass.stillKey = key;
}

}  // namespace gs
