#include "platform/render/static_occlusion.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"

namespace gs {

namespace {

// One part of a still renderer, as something in the way of the sky: a box, or a ball, in the
// part's own unit space (cylinders and capsules count as their boxes).
struct Occluder {
    glm::mat3 toLocal;  // world directions into the part's unit space
    Vec3 origin;        // the part's centre in world space
    Vec3 half;          // half extents in the unit space
    bool ball = false;
    Vec3 lo, hi;        // world bounds
};

// Occluders filed by the cells of a grid over the ground, so that a vertex only tests what stands
// near it.
class OccluderGrid {
public:
    static constexpr float kCell = 4;

    void build(std::vector<Occluder> list) {
        all_ = std::move(list);
        for (std::size_t i = 0; i < all_.size(); ++i) {
            auto [x0, z0] = cellOf(all_[i].lo);
            auto [x1, z1] = cellOf(all_[i].hi);
            for (int x = x0; x <= x1; ++x)
                for (int z = z0; z <= z1; ++z) cells_[key(x, z)].push_back(std::uint32_t(i));
        }
        stamp_.assign(all_.size(), 0);
    }

    // What lies within `r` of the box lo..hi, skipping `self`.
    void near(Vec3 lo, Vec3 hi, float r, std::size_t self, std::vector<const Occluder*>& out) {
        out.clear();
        ++visit_;
        lo -= Vec3(r), hi += Vec3(r);
        auto [x0, z0] = cellOf(lo);
        auto [x1, z1] = cellOf(hi);
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                auto it = cells_.find(key(x, z));
                if (it == cells_.end()) continue;
                for (std::uint32_t i : it->second) {
                    if (i == self || stamp_[i] == visit_) continue;
                    stamp_[i] = visit_;
                    const Occluder& o = all_[i];
                    if (o.lo.x > hi.x || o.hi.x < lo.x || o.lo.y > hi.y || o.hi.y < lo.y || o.lo.z > hi.z ||
                        o.hi.z < lo.z)
                        continue;
                    out.push_back(&o);
                }
            }
    }

private:
    static std::pair<int, int> cellOf(Vec3 p) {
        return {int(std::floor(p.x / kCell)), int(std::floor(p.z / kCell))};
    }
    static std::uint64_t key(int x, int z) {
        return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(z);
    }
    std::vector<Occluder> all_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t visit_ = 0;
};

// Distance along the ray to the occluder, or a negative number when it misses within `far`. A ray
// that starts inside counts as blocked at once.
float hitDistance(const Occluder& o, Vec3 from, Vec3 dir, float far) {
    Vec3 p = o.toLocal * (from - o.origin), d = o.toLocal * dir;
    if (o.ball) {
        float a = glm::dot(d, d), b = glm::dot(p, d), c = glm::dot(p, p) - 0.25f;
        if (c <= 0) return 0;
        float disc = b * b - a * c;
        if (disc < 0 || b > 0) return -1;
        float t = (-b - std::sqrt(disc)) / a;
        return t <= far ? t : -1;
    }
    float t0 = 0, t1 = far;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-8f) {
            if (std::abs(p[k]) > o.half[k]) return -1;
            continue;
        }
        float inv = 1 / d[k];
        float a = (-o.half[k] - p[k]) * inv, b = (o.half[k] - p[k]) * inv;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a), t1 = std::min(t1, b);
        if (t0 > t1) return -1;
    }
    return t0;
}

// Directions over the hemisphere about +z, denser towards the pole the way a matte surface takes
// light (a fixed pattern, so neighbouring vertices agree and the result is smooth).
std::vector<Vec3> hemisphere(int n) {
    std::vector<Vec3> dirs;
    const float golden = 2.39996323f;
    for (int i = 0; i < n; ++i) {
        float u = (i + 0.5f) / float(n);
        float r = std::sqrt(u), a = golden * float(i);
        dirs.push_back({r * std::cos(a), r * std::sin(a), std::sqrt(std::max(0.0f, 1 - u))});
    }
    return dirs;
}

struct Baker {
    explicit Baker(const OcclusionBake& settings) : s(settings), dirs(hemisphere(settings.rays)) {}
    const OcclusionBake& s;
    OccluderGrid grid;
    std::vector<Vec3> dirs;
    std::vector<const Occluder*> near;

    // How much of the sky a point sees past the occluders, 0..1.
    float skyAt(Vec3 p, Vec3 n, std::size_t self) {
        Vec3 from = p + n * 0.02f;
        grid.near(from, from, s.radius, self, near);
        if (near.empty()) return 1;
        Vec3 t = std::abs(n.y) < 0.9f ? normalized(glm::cross(n, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
        Vec3 b = glm::cross(n, t);
        float blocked = 0;
        for (Vec3 d : dirs) {
            Vec3 w = t * d.x + b * d.y + n * d.z;
            float best = -1;
            for (const Occluder* o : near) {
                float h = hitDistance(*o, from, w, best >= 0 ? best : s.radius);
                if (h >= 0 && (best < 0 || h < best)) best = h;
                if (best == 0) break;
            }
            if (best >= 0) {
                float f = best / s.radius;
                blocked += 1 - f * f;
            }
        }
        return std::clamp(1 - blocked / float(dirs.size()) * s.strength, 0.0f, 1.0f);
    }
};

// The grid lines along one side of a face worth keeping: a line goes when the shade along it,
// in every row across it, is what the kept lines either side of it give by interpolation (within
// `tolerance`). Whole lines go, so a face stays a grid without a vertex in the middle of an edge.
// `at(row, line)` is the shade; lines run 0..lines-1 and rows 0..rows-1.
template <class At>
std::vector<int> keptLines(int lines, int rows, float tolerance, At at) {
    std::vector<int> kept{0};
    int from = 0;
    auto spans = [&](int a, int b) {
        for (int c = a + 1; c < b; ++c) {
            float t = float(c - a) / float(b - a);
            for (int r = 0; r < rows; ++r)
                if (std::abs(at(r, c) - (at(r, a) + (at(r, b) - at(r, a)) * t)) > tolerance) return false;
        }
        return true;
    };
    for (int to = from + 2; to < lines; ++to)
        if (!spans(from, to)) kept.push_back(from = to - 1);
    if (lines > 1) kept.push_back(lines - 1);
    return kept;
}

// A box's faces laid as grids of vertices, as fine as its size in the world asks where the shade
// changes (a face that nothing stands near keeps its four corners, a stretch of even shade is one
// cell).
std::unique_ptr<Mesh> gridBox(const Mat4& world, Baker& baker, std::size_t self) {
    auto m = std::make_unique<Mesh>();
    m->name = "Cube (baked)";
    std::vector<float> shade;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 n(0), u(0), v(0);
            n[axis] = sign;
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            const float lu = glm::length(Vec3(world * Vec4(u, 0))), lv = glm::length(Vec3(world * Vec4(v, 0)));
            int nu = std::clamp(int(std::ceil(lu / baker.s.cell)), 1, baker.s.maxCells);
            int nv = std::clamp(int(std::ceil(lv / baker.s.cell)), 1, baker.s.maxCells);
            // The face's world bounds: a face with nothing near it needs no grid.
            Vec3 lo(1e30f), hi(-1e30f);
            for (float a : {-0.5f, 0.5f})
                for (float b : {-0.5f, 0.5f}) {
                    Vec3 w = Vec3(world * Vec4(n * 0.5f + u * a + v * b, 1));
                    lo = glm::min(lo, w), hi = glm::max(hi, w);
                }
            baker.grid.near(lo, hi, baker.s.radius, self, baker.near);
            if (baker.near.empty()) nu = nv = 1;
            Vec3 worldNormal = normalized(glm::transpose(glm::inverse(glm::mat3(world))) * n);
            auto local = [&](int i, int j) {
                return n * 0.5f + u * (float(i) / nu - 0.5f) + v * (float(j) / nv - 0.5f);
            };
            shade.assign(std::size_t((nu + 1) * (nv + 1)), 1.0f);
            for (int j = 0; j <= nv; ++j)
                for (int i = 0; i <= nu; ++i)
                    shade[std::size_t(j * (nu + 1) + i)] =
                        baker.skyAt(Vec3(world * Vec4(local(i, j), 1)), worldNormal, self);
            auto at = [&](int i, int j) { return shade[std::size_t(j * (nu + 1) + i)]; };
            const float tol = baker.s.tolerance;
            std::vector<int> us = keptLines(nu + 1, nv + 1, tol, [&](int row, int line) { return at(line, row); });
            std::vector<int> vs = keptLines(nv + 1, nu + 1, tol, [&](int row, int line) { return at(row, line); });
            auto base = unsigned(m->vertices.size());
            for (int j : vs)
                for (int i : us) {
                    Vertex vx;
                    vx.position = local(i, j);
                    vx.normal = n;
                    vx.uv = {float(i) / nu, float(j) / nv};
                    vx.occlusion = at(i, j);
                    m->vertices.push_back(vx);
                }
            const auto cu = unsigned(us.size());
            for (unsigned j = 0; j + 1 < vs.size(); ++j)
                for (unsigned i = 0; i + 1 < cu; ++i) {
                    unsigned a = base + j * cu + i, b = a + 1, c = a + cu, d = c + 1;
                    // Split along the diagonal whose ends agree more, so a dark corner stays a corner.
                    auto& vx = m->vertices;
                    if (std::abs(vx[a].occlusion - vx[d].occlusion) <= std::abs(vx[b].occlusion - vx[c].occlusion))
                        m->indices.insert(m->indices.end(), {a, b, d, a, d, c});
                    else
                        m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
                }
        }
    m->orientTriangles();
    m->computeBounds();
    return m;
}

// Any other primitive keeps its own vertices, each with what it sees of the sky.
std::unique_ptr<Mesh> bakedCopy(const Mesh& source, const Mat4& world, Baker& baker, std::size_t self) {
    auto m = std::make_unique<Mesh>();
    m->name = source.name + " (baked)";
    m->vertices = source.vertices;
    m->indices = source.indices;
    m->twoSided = source.twoSided;
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(world)));
    for (Vertex& v : m->vertices)
        v.occlusion = baker.skyAt(Vec3(world * Vec4(v.position, 1)), normalized(normals * v.normal), self);
    m->computeBounds();
    return m;
}

// Moves or vanishes: scripted, or pushed about by the physics.
bool mayMove(const GameObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<const Behaviour*>(c.get())) return true;
    return o.getByClassName("Rigidbody") != nullptr;
}

void collectStill(GameObject& o, std::vector<MeshRenderer*>& out) {
    if (!o.activeSelf() || mayMove(o)) return;
    for (auto& c : o.components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->enabled()) out.push_back(r);
    for (GameObject* child : o.children()) collectStill(*child, out);
}

bool solid(const Material* m) {
    return !m || (!m->transparent && m->shader == "Standard");
}

}  // namespace

OcclusionBakeReport bakeStaticOcclusion(GameObject& root, const OcclusionBake& settings) {
    std::vector<MeshRenderer*> renderers;
    collectStill(root, renderers);
    if (!settings.shade) {
        OcclusionBakeReport report;
        for (MeshRenderer* r : renderers) report.renderers += r->markStill() ? 1 : 0;
        return report;
    }
    struct PartRef {
        MeshRenderer* renderer;
        std::size_t part;
        Mat4 world;
        const Mesh* mesh;
    };
    std::vector<PartRef> parts;
    std::vector<Occluder> occluders;
    std::vector<std::size_t> occluderOf;  // per part: its occluder, or SIZE_MAX
    for (MeshRenderer* r : renderers) {
        const Model* model = r->model();
        if (!model) continue;
        const Mat4& toWorld = r->transform().localToWorldMatrix();
        for (std::size_t i = 0; i < model->parts.size(); ++i) {
            const ModelPart& part = model->parts[i];
            if (!part.mesh) continue;
            const Material* mat = r->partMaterial(i);
            Mat4 world = toWorld * part.local;
            parts.push_back({r, i, world, part.mesh});
            const std::string& name = part.mesh->name;
            if (!solid(mat) || name == "Plane" || name == "Quad" || glm::determinant(glm::mat3(world)) == 0) {
                occluderOf.push_back(SIZE_MAX);
                continue;
            }
            Occluder o;
            o.toLocal = glm::inverse(glm::mat3(world));
            o.origin = Vec3(world[3]);
            o.ball = name == "Sphere";
            o.half = (name == "Cylinder" || name == "Capsule") ? Vec3(0.5f, 1, 0.5f) : Vec3(0.5f);
            o.lo = Vec3(1e30f), o.hi = Vec3(-1e30f);
            for (int k = 0; k < 8; ++k) {
                Vec3 c((k & 1) ? o.half.x : -o.half.x, (k & 2) ? o.half.y : -o.half.y, (k & 4) ? o.half.z : -o.half.z);
                Vec3 w = Vec3(world * Vec4(c, 1));
                o.lo = glm::min(o.lo, w), o.hi = glm::max(o.hi, w);
            }
            occluderOf.push_back(occluders.size());
            occluders.push_back(o);
        }
    }
    Baker baker(settings);
    baker.grid.build(std::move(occluders));

    OcclusionBakeReport report;
    std::unordered_map<MeshRenderer*, std::vector<std::shared_ptr<const Mesh>>> baked;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const PartRef& p = parts[k];
        auto& list = baked[p.renderer];
        list.resize(p.renderer->model()->parts.size());
        std::unique_ptr<Mesh> mesh = p.mesh->name == "Cube" ? gridBox(p.world, baker, occluderOf[k])
                                                            : bakedCopy(*p.mesh, p.world, baker, occluderOf[k]);
        report.vertices += mesh->vertices.size();
        list[p.part] = std::move(mesh);
    }
    for (auto& [r, list] : baked) r->setBakedParts(std::move(list));
    report.renderers = baked.size();
    return report;
}

void StaticOcclusion::onEnable() {
    if (baked_) return;
    auto* renderer = engine().service<Renderer>();
    if (!renderer || !renderer->backend().windowed()) return;
    baked_ = true;
    auto begun = std::chrono::steady_clock::now();
    OcclusionBake settings;
    settings.shade = shade;
    OcclusionBakeReport r = bakeStaticOcclusion(gameObject(), settings);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun).count();
    std::string line = (shade ? "render: shade baked for " : "render: kept still for ") + gameObject().path() +
                       ": " + std::to_string(r.renderers) + " renderers";
    if (shade) line += ", " + std::to_string(r.vertices) + " vertices, " + std::to_string(ms) + " ms";
    engine().log(line);
}

}  // namespace gs
