/*
 * Decides what material a hit or a footstep meets by trying sources from the most explicit to the
 * vaguest and stopping at the first that is not Auto. Tags and layers come before the look, which
 * compares world-space boxes of the drawn model parts and maps the winner's material name to a
 * surface. The public surfaceOf functions turn a remaining Auto into Stone, while surfaceBelow
 * finds the colliders under a point and asks surfaceOf about them. Auto is the internal sign for
 * no answer yet.
 */
#include "platform/kit/surface.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

namespace gs {

namespace {

constexpr int kZombieLayer = 13;
constexpr int kWaterLayer = 18;

// Tags are tested before layers, so an object tagged Metal on the zombie layer is Metal. Auto
// tells the caller to try the next source.
Surface surfaceOfTag(const GameObject& o) {
    const std::string& t = o.tag();
    if (t == "Flesh" || t == "HitBox") return Surface::Flesh;
    if (t == "Water") return Surface::Water;
    if (t == "Metal") return Surface::Metal;
    if (o.layer() == kZombieLayer) return Surface::Flesh;
    if (o.layer() == kWaterLayer) return Surface::Water;
    return Surface::Auto;
}

struct Box {
    Vec3 lo, hi;
};

// A mesh's own box, in mesh space; meshes live for the whole process.
const Box& meshBox(const Mesh& m) {
    // Keyed by the mesh's address and filled on first use, so each mesh is scanned once and later
    // changes to its vertices would not show.
    static std::unordered_map<const Mesh*, Box> boxes;
    auto [it, fresh] = boxes.try_emplace(&m);
    if (fresh) {
        // Starts inside out, so the first vertex sets both corners. An empty mesh would leave it
        // that way, hence the collapse to the origin below.
        Box b{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
        for (const Vertex& v : m.vertices) {
            b.lo = glm::min(b.lo, v.position);
            b.hi = glm::max(b.hi, v.position);
        }
        if (m.vertices.empty()) b = {vec3::zero, vec3::zero};
        it->second = b;
    }
    return it->second;
}

// Carries all eight corners over and boxes them again; the bits of i pick the corner, so i = 5
// takes high x, low y, high z. The result encloses the turned box and can be larger: a unit cube
// turned 45 degrees about y becomes about 1.41 wide in x and z.
Box worldBox(const Box& local, const Mat4& m) {
    Box out{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
    for (int i = 0; i < 8; ++i) {
        Vec3 c{(i & 1) ? local.hi.x : local.lo.x, (i & 2) ? local.hi.y : local.lo.y,
               (i & 4) ? local.hi.z : local.lo.z};
        Vec3 w = Vec3(m * Vec4(c, 1));
        out.lo = glm::min(out.lo, w);
        out.hi = glm::max(out.hi, w);
    }
    return out;
}

// The material of the part nearest the point (the biggest part without one), over the renderers
// that draw the object.
Surface surfaceOfLook(const GameObject& o, std::optional<Vec3> point,
                      float within = std::numeric_limits<float>::max()) {
    // Looks on the object itself, then below it, then on its parent, which covers a collider
    // placed on a child of the drawn object.
    std::vector<MeshRenderer*> renderers = o.getAll<MeshRenderer>();
    if (renderers.empty()) renderers = o.getAllInChildren<MeshRenderer>();
    if (renderers.empty() && o.parent())
        if (auto* r = o.parent()->get<MeshRenderer>()) renderers.push_back(r);

    Surface best = Surface::Auto;
    // The lower score wins in both modes: distance when there is a point, negative volume when
    // there is none. On a tie the part found first stays.
    float bestScore = std::numeric_limits<float>::max();
    for (MeshRenderer* r : renderers) {
        const Model* model = r->model();
        if (!model) continue;
        const Mat4& toWorld = r->gameObject().transform().localToWorldMatrix();
        for (std::size_t i = 0; i < model->parts.size(); ++i) {
            const ModelPart& part = model->parts[i];
            // The renderer's materials override the model's, and the last one serves all further
            // parts: with two materials, parts 2 and 3 both use index 1.
            const MaterialRef& mat =
                r->materials.empty() ? part.material : r->materials[std::min(i, r->materials.size() - 1)];
            Surface s = mat ? surfaceOfMaterial(mat->name) : Surface::Auto;
            // A part with an unknown material is passed over, so it cannot hide a known one
            // farther away.
            if (s == Surface::Auto || !part.mesh) continue;
            Box b = worldBox(meshBox(*part.mesh), toWorld * part.local);
            float score;
            if (point) {
                // Clamping gives the closest point of the box, so a point inside scores 0.
                Vec3 nearest = glm::clamp(*point, b.lo, b.hi);
                score = length(*point - nearest);
                if (score > within) continue;
            } else {
                Vec3 size = b.hi - b.lo;
                // A box of 2 by 1 by 1 scores -2 and beats a unit cube at -1.
                score = -(size.x * size.y * size.z);
            }
            if (score < bestScore) {
                bestScore = score;
                best = s;
            }
        }
    }
    return best;
}

}  // namespace

Surface surfaceOfMaterial(std::string_view n) {
    struct Entry {
        std::string_view name;
        Surface surface;
    };
    static constexpr Entry table[] = {
        {"Wood", Surface::Wood},       {"Bark", Surface::Wood},        {"Concrete", Surface::Stone},
        {"Brick", Surface::Stone},     {"Plaster", Surface::Stone},    {"Asphalt", Surface::Stone},
        {"Metal", Surface::Metal},     {"Rust", Surface::Metal},       {"Paint", Surface::Metal},
        {"Water", Surface::Water},     {"Skin", Surface::Flesh},       {"ZombieSkin", Surface::Flesh},
        {"ZombieShirt", Surface::Flesh}, {"ZombieTrousers", Surface::Flesh}, {"ZombieBase", Surface::Flesh},
        {"Dirt", Surface::Dirt},       {"Ground", Surface::Dirt},      {"Sand", Surface::Dirt},
        {"Grass", Surface::Grass},     {"Gravel", Surface::Gravel},    {"Cloth", Surface::Soft},
        {"Leaves", Surface::Soft},
    };
    // The whole name must match, case included; a name such as Wood2 gives Auto.
    for (const Entry& e : table)
        if (e.name == n) return e.surface;
    return Surface::Auto;
}

namespace {
// A road or a path is often only painted over the level's ground collider: the painted part that
// lies on the point, when there is one, is what is underfoot.
Surface overlayAt(const GameObject& ground, Vec3 point) {
    Surface found = Surface::Auto;
    ground.scene().forEach([&](GameObject* o) {
        // The first overlay found wins. Objects with a collider of their own are left out, since a
        // query can meet them directly.
        if (found != Surface::Auto || o == &ground || !o->activeInHierarchy() || o->get<Collider>()) return;
        auto* r = o->get<MeshRenderer>();
        if (!r) return;
        // The bounding sphere is a cheap first test before the boxes of the parts are worked out.
        auto [centre, radius] = r->worldBounds();
        if (radius <= 0 || length(point - centre) > radius) return;
        found = surfaceOfLook(*o, point, 0.05f);
    });
    return found;
}
}  // namespace

// An authored surface returns at once and is never replaced by an overlay.
Surface surfaceOf(const Collider& c, std::optional<Vec3> point) {
    if (c.surface != Surface::Auto) return c.surface;
    const GameObject& own = c.gameObject();
    Surface s = surfaceOfTag(own);
    if (s == Surface::Auto)
        if (Rigidbody* rb = c.attachedRigidbody()) s = surfaceOfTag(rb->gameObject());
    if (s == Surface::Auto) s = surfaceOfLook(own, point);
    // Only loose ground is checked for painted overlays, because that search walks the whole
    // scene.
    if (point && (s == Surface::Dirt || s == Surface::Grass || s == Surface::Gravel))
        if (Surface over = overlayAt(own, *point); over != Surface::Auto) s = over;
    return s == Surface::Auto ? Surface::Stone : s;
}

Surface surfaceOf(const GameObject& o, std::optional<Vec3> point) {
    if (const Collider* c = o.get<Collider>()) return surfaceOf(*c, point);
    Surface s = surfaceOfTag(o);
    if (s == Surface::Auto) s = surfaceOfLook(o, point);
    return s == Surface::Auto ? Surface::Stone : s;
}

Surface surfaceBelow(Engine& engine, Vec3 point, float reach, LayerMask mask) {
    auto* world = engine.service<PhysicsWorld>();
    if (!world) return Surface::Dirt;
    // Wading: feet inside a water trigger, or a water surface between them and the ground.
    for (Collider* c : world->overlapSphere(point, 0.05f, mask, QueryTriggers::Use))
        if (c->isTrigger && surfaceOf(*c, point) == Surface::Water) return Surface::Water;
    // Relies on the hits coming nearest first: a water trigger counts only above the first solid
    // collider, and other triggers are passed through.
    for (const RaycastHit& h : world->raycastAll(point, vec3::down, reach, mask, QueryTriggers::Use)) {
        if (!h.collider) continue;
        if (!h.collider->isTrigger) return surfaceOf(*h.collider, h.point);
        if (surfaceOf(*h.collider, h.point) == Surface::Water) return Surface::Water;
    }
    return Surface::Dirt;
}

// The null pointer only selects the enum by its type. A value outside the names, negative ones
// included after the cast, reads as Stone, the same fallback surfaceOf uses.
std::string_view surfaceName(Surface s) {
    const auto& names = gsEnumNames(static_cast<Surface*>(nullptr));
    auto i = static_cast<std::size_t>(s);
    return i < names.size() ? std::string_view(names[i]) : std::string_view("Stone");
}

}  // namespace gs
