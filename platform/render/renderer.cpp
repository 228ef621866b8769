#include "platform/render/renderer.h"

#include <algorithm>
#include <cstdio>

#include "platform/render/font_atlas.h"

#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_blur.h"
#include "platform/render/ui_painter.h"
#include "platform/render/window_events.h"
#include "platform/ui/ui_service.h"

namespace gs {

namespace {
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            float l = glm::length(Vec3(raw[i]));
            planes[i] = l > 0 ? raw[i] / l : raw[i];
        }
    }
    bool visible(Vec3 c, float r) const {
        for (auto& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

bool layerVisible(int mask, int layer) {
    return (static_cast<unsigned>(mask) >> (layer & 31)) & 1u;
}

// Hooks may add or remove components, so walk a snapshot.
template <class F>
void forEachEnabledComponent(const GameObject& o, F&& f) {
    std::vector<Ref<Component>> list;
    list.reserve(o.components().size());
    for (auto& c : o.components()) list.emplace_back(c.get());
    for (auto& r : list)
        if (auto* c = r.get(); c && c->enabled()) f(*c);
}

Color tintOf(const Material* m) {
    return m ? m->paintColor() : Color{};
}

Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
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
    : engine_(engine), backend_(std::move(backend)) {}

Renderer::~Renderer() = default;

Camera* Renderer::mainCamera() const {
    return findMainCamera(engine_);
}

void Renderer::beginFrame() {
    if (!backend_->pumpEvents(sink_)) engine_.requestQuit();
    // Canvases scale to the window as it is now.
    if (auto* ui = engine_.service<UiService>()) ui->setScreenSize(backend_->size());
}

bool Renderer::screenshot(const std::string& path) {
    std::string error;
    if (backend_->screenshot(path, &error)) return true;
    engine_.log("render: screenshot failed: " + error);
    return false;
}

void Renderer::render() {
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> renderers;
    std::vector<Component*> lines, particles;
    std::vector<const Component*> lights;
    for (Scene* s : {&engine_.activeScene(), &engine_.persistentScene()})
        s->forEach([&](GameObject* o) {
            if (!o->activeInHierarchy()) return;
            for (auto& up : o->components()) {
                Component* c = up.get();
                if (!c->enabled()) continue;
                if (auto* mr = dynamic_cast<MeshRenderer*>(c))
                    renderers.push_back(mr);
                else if (auto* cam = dynamic_cast<Camera*>(c))
                    cameras.push_back(cam);
                else if (dynamic_cast<Light*>(c))
                    lights.push_back(c);
                else if (dynamic_cast<LineRenderer*>(c))
                    lines.push_back(c);
                else if (dynamic_cast<ParticleSystem*>(c))
                    particles.push_back(c);
            }
        });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });

    report_.passes.clear();
    backend_->beginFrame();
    std::vector<Ref<Camera>> order(cameras.begin(), cameras.end());
    for (auto& ref : order)
        if (Camera* cam = ref.get(); cam && cam->isActiveAndEnabled())
            renderCamera(*cam, renderers, lines, particles, lights);
    ui_.clear();
    if (uiBuilder_)
        uiBuilder_(ui_, backend_->size());
    else
        paintUi(engine_, ui_);
    if (frameTimeOverlay_) drawFrameTimeOverlay();
    backend_->drawUi(ui_);
    backend_->endFrame();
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

void Renderer::renderCamera(Camera& cam, const std::vector<MeshRenderer*>& renderers,
                            const std::vector<Component*>& lines, const std::vector<Component*>& particles,
                            const std::vector<const Component*>& lights) {
    Ref<Camera> self(&cam);
    forEachEnabledComponent(cam.gameObject(), [](Component& c) { c.onPreCull(); });
    if (!self || !cam.isActiveAndEnabled()) return;

    CameraPass pass;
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
    if (auto* rs = renderSettings(engine_.activeScene())) pass.settings = *rs;
    pass.sky = pass.settings.skybox.get();
    if (!pass.target)
        if (auto* blur = cam.gameObject().get<MotionBlur>(); blur && blur->isActiveAndEnabled())
            pass.motionBlur = blur->clampedAmount();

    Frustum frustum(pass.projection * pass.view);
    Vec3 forward = -Vec3(glm::transpose(pass.view)[2]);  // camera space looks along -z
    const std::string& replacement = cam.replacementShader();
    const std::string& tag = cam.replacementTag();
    FrameReport::Pass report;
    report.camera = &cam;

    for (MeshRenderer* mr : renderers) {
        Ref<MeshRenderer> r(mr);
        GameObject& o = mr->gameObject();
        if (!layerVisible(cam.cullingMask, o.layer())) continue;
        const Model* model = mr->model();
        if (!model) continue;
        auto [centre, radius] = mr->worldBounds();
        if (!frustum.visible(centre, radius)) continue;
        forEachEnabledComponent(o, [](Component& c) { c.onWillRenderObject(); });
        if (!r || !mr->isActiveAndEnabled()) continue;
        report.drawn.push_back(&o);
        const Mat4& world = mr->transform().localToWorldMatrix();
        float depth = glm::dot(centre - pass.position, forward);
        for (std::size_t i = 0; i < model->parts.size(); ++i) {
            const ModelPart& part = model->parts[i];
            const Material* mat = nullptr;
            if (!mr->materials.empty()) mat = mr->materials[std::min(i, mr->materials.size() - 1)].get();
            static const Material fallback("Standard");
            if (!mat) mat = &fallback;
            DrawItem item;
            item.mesh = part.mesh;
            item.model = world * part.local;
            item.material = mat;
            item.tint = part.color;
            item.viewDepth = depth;
            item.shader = mat->shader;
            if (!replacement.empty()) {
                if (!tag.empty() && !mat->tags.count(tag)) continue;
                item.shader = replacement;
            }
            (mat->transparent && replacement.empty() ? pass.transparent : pass.opaque)
                .push_back(std::move(item));
        }
    }
    std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.viewDepth < b.viewDepth; });
    std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });

    // Lines and particles are effects: drawn by cameras that see their layer, not by depth passes.
    if (replacement.empty() && !(pass.target && pass.target->depthOnly())) {
        for (Component* c : lines) {
            auto* lr = static_cast<LineRenderer*>(c);
            if (!layerVisible(cam.cullingMask, lr->gameObject().layer()) || lr->positionCount() < 2) continue;
            LineDraw d;
            for (int i = 0; i < lr->positionCount(); ++i) d.points.push_back(lr->worldPosition(i));
            d.width = lr->width;
            d.color = mul(lr->color, tintOf(lr->material.get()));
            pass.lines.push_back(std::move(d));
        }
        for (Component* c : particles) {
            auto* ps = static_cast<ParticleSystem*>(c);
            if (!layerVisible(cam.cullingMask, ps->gameObject().layer()) || ps->particles().empty()) continue;
            ParticleDraw d;
            d.particles = &ps->particles();
            d.tint = tintOf(ps->material.get());
            d.fadeOut = ps->fadeOut;
            d.additive = ps->material && ps->material->shader == "Additive";
            pass.particles.push_back(d);
        }
    }

    // The brightest directional light is the sun; the nearest four others light locally.
    std::vector<LightData> locals;
    for (const Component* c : lights) {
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
        } else {
            locals.push_back(d);
        }
    }
    std::sort(locals.begin(), locals.end(), [&](const LightData& a, const LightData& b) {
        return glm::length(a.position - pass.position) - a.range <
               glm::length(b.position - pass.position) - b.range;
    });
    if (locals.size() > 4) locals.resize(4);
    pass.lights = std::move(locals);

    backend_->renderPass(pass);
    report_.passes.push_back(std::move(report));
}

}  // namespace gs
