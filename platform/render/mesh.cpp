/*
 * Builds the primitive shapes as vertex and index lists, assembles named models from them, and
 * caches both. The shape helpers give correct normals but leave the winding open; buildPrimitive
 * then orients the triangles by those normals and computes the bounds. MeshLibrary::model tries a
 * primitive first and otherwise reads a file whose parts may name primitives only, so models do
 * not nest. The library owns all it builds and removes nothing, so the raw pointers it returns
 * stay valid as long as it lives.
 */
#include "platform/render/mesh.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>

#include "platform/render/asset_path.h"

namespace gs {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Corners go around the edge, and the quad is split along a to c. It has four vertices of its own,
// so neighbouring faces keep separate normals and a hard edge.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = static_cast<unsigned>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void buildCube(Mesh& m) {
    const float h = 0.5f;
    // The other two axes span the face. For axis 0 and s = 1, n is (1, 0, 0), u is (0, 0.5, 0) and
    // v is (0, 0, 0.5), so the first corner is (0.5, -0.5, -0.5). Opposite faces come out with the
    // same winding, and orientTriangles later turns the one at s = -1.
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            Vec3 n(0), u(0), v(0);
            n[axis] = s;
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            Vec3 c = n * h;
            addQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
}

// A surface of revolution about Y from a profile of (radius, height, normal) rings.
struct Ring {
    float radius, y;
    Vec2 normal;  // (outward, up)
};
// Needs at least two rings, since v is divided by their count less one, and an empty mesh, since
// indices count from vertex 0. Each ring has segments + 1 vertices: the last repeats the first
// one's position with u = 1 instead of 0, so a texture closes without running backwards across the
// seam.
void revolve(Mesh& m, const std::vector<Ring>& rings, int segments) {
    for (std::size_t r = 0; r < rings.size(); ++r)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            Vec3 dir(std::cos(a), 0, std::sin(a));
            Vec3 n = normalized(dir * rings[r].normal.x + Vec3(0, rings[r].normal.y, 0));
            m.vertices.push_back({dir * rings[r].radius + Vec3(0, rings[r].y, 0),
                                  n,
                                  {float(s) / segments, float(r) / (rings.size() - 1)}});
        }
    auto row = static_cast<unsigned>(segments + 1);
    for (unsigned r = 0; r + 1 < rings.size(); ++r)
        for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
            // With 12 segments a row holds 13 vertices, so ring 1, segment 2 gives a = 15, b = 16,
            // c = 28, d = 29.
            unsigned a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            // A ring of no radius (a pole) folds one triangle of each quad to nothing.
            if (rings[r].radius > 0) m.indices.insert(m.indices.end(), {a, c, b});
            if (rings[r + 1].radius > 0) m.indices.insert(m.indices.end(), {b, c, d});
        }
}

// Starts from the current vertex count, so it can follow other geometry. The rim is duplicated
// from the side wall because its normals point along Y, not outward.
void addCap(Mesh& m, float y, float radius, float up, int segments) {
    auto centre = static_cast<unsigned>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, up, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        m.vertices.push_back({{std::cos(a) * radius, y, std::sin(a) * radius}, {0, up, 0}, {0, 0}});
    }
    // The repeated rim vertex saves a wrap-around: with 12 segments the last triangle uses centre
    // + 12 and centre + 13.
    for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// Rings run from the pole to the equator for both halves, so callers reverse the bottom one to get
// a continuous profile. With radius 0.5 and rings = 2 the radii are 0, about 0.354 and 0.5.
std::vector<Ring> hemisphere(float radius, float centreY, bool top, int rings) {
    std::vector<Ring> out;
    for (int i = 0; i <= rings; ++i) {
        float t = float(i) / rings;  // 0 at the pole
        float phi = t * kPi / 2;
        float y = std::cos(phi) * (top ? 1.0f : -1.0f);
        // Exactly 0 at the pole, where phi is 0; revolve relies on that to drop the folded
        // triangles.
        float r = std::sin(phi);
        out.push_back({r * radius, centreY + y * radius, {r, y}});
    }
    return out;
}
}  // namespace

// An empty mesh keeps the bounds it had.
void Mesh::computeBounds() {
    if (vertices.empty()) return;
    Vec3 lo = vertices[0].position, hi = lo;
    for (auto& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    boundsCenter = (lo + hi) * 0.5f;
    boundsRadius = 0;
    // Measured to the vertices, not taken from the box's diagonal, which would be too large for
    // round shapes: the unit sphere gets about 0.5 instead of 0.866.
    for (auto& v : vertices) boundsRadius = std::max(boundsRadius, glm::length(v.position - boundsCenter));
}

void Mesh::orientTriangles() {
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Only the sign counts, so the normals' sum needs no scaling. Triangles without area give
        // 0 and stay as they are.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(indices[t + 1], indices[t + 2]);
    }
}

bool isPrimitive(std::string_view n) {
    return n == "Cube" || n == "Sphere" || n == "Capsule" || n == "Cylinder" || n == "Plane" || n == "Quad";
}

std::unique_ptr<Mesh> buildPrimitive(std::string_view name, bool coarse) {
    if (!isPrimitive(name)) return nullptr;
    auto m = std::make_unique<Mesh>();
    m->name = std::string(name);
    // Coarse on purpose: software renderers pay per triangle, and models are made of many parts.
    const int seg = coarse ? 8 : 12;
    // The sphere's extra ring per half makes 3 coarse or 5 fine steps from pole to equator.
    const int cap = coarse ? 2 : 4;  // rings of a capsule's hemisphere; a sphere's have one more
    if (name == "Cube") {
        buildCube(*m);
    } else if (name == "Sphere") {
        auto top = hemisphere(0.5f, 0, true, cap + 1);
        auto bottom = hemisphere(0.5f, 0, false, cap + 1);
        // Both halves end on the same equator at y = 0, so one copy goes. The fine sphere then has
        // 6 + 5 = 11 rings.
        bottom.pop_back();
        std::vector<Ring> rings(top.begin(), top.end());
        for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) rings.push_back(*it);
        revolve(*m, rings, seg);
    } else if (name == "Capsule") {
        // Here both equators stay: they lie at y = 0.5 and -0.5, and the quads between them form
        // the straight wall. With the half spheres the height is 2.
        auto top = hemisphere(0.5f, 0.5f, true, cap);
        auto bottom = hemisphere(0.5f, -0.5f, false, cap);
        std::vector<Ring> rings(top.begin(), top.end());
        for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) rings.push_back(*it);
        revolve(*m, rings, seg);
    } else if (name == "Cylinder") {
        // The wall must come first, because revolve numbers its vertices from 0, while the caps
        // append.
        revolve(*m, {{0.5f, 1, {1, 0}}, {0.5f, -1, {1, 0}}}, seg);
        addCap(*m, 1, 0.5f, 1, seg);
        addCap(*m, -1, 0.5f, -1, seg);
    } else if (name == "Plane") {
        addQuad(*m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    } else {  // Quad
        addQuad(*m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    }
    m->twoSided = name == "Plane" || name == "Quad";
    // Both calls need the finished geometry; the helpers above leave winding and bounds unset.
    m->orientTriangles();
    m->computeBounds();
    return m;
}

MeshLibrary& MeshLibrary::global() {
    static MeshLibrary lib;
    return lib;
}

const Mesh* MeshLibrary::primitive(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
    auto m = buildPrimitive(name);
    if (!m) return nullptr;
    if (name == "Sphere" || name == "Capsule" || name == "Cylinder") {
        // coarse_ owns the simpler mesh. Growing the vector moves the owning pointers, not the
        // meshes, so the link stays valid.
        coarse_.push_back(buildPrimitive(name, true));
        m->coarse = coarse_.back().get();
    }
    // Taken before the move, which leaves m empty.
    auto* raw = m.get();
    meshes_.emplace(std::string(name), std::move(m));
    return raw;
}

namespace {
// The fallback covers a missing key only; a present but malformed value, such as "scale": 2, is an
// error.
Vec3 vec3Of(const nlohmann::json& j, const char* key, Vec3 fallback) {
    if (!j.contains(key)) return fallback;
    auto& a = j[key];
    if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number())
        throw std::runtime_error(std::string("\"") + key + "\" needs [x, y, z]");
    return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

// Stricter than for material names: no dot at all, so "tree.v2" is refused.
bool safeName(std::string_view n) {
    if (n.empty() || n.size() > 128 || n.find("..") != std::string_view::npos) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
    return true;
}
}  // namespace

const Model* MeshLibrary::model(std::string_view name, std::string* error) {
    if (auto it = models_.find(name); it != models_.end()) return it->second.get();
    auto fail = [&](std::string why) -> const Model* {
        if (error) *error = std::move(why);
        return nullptr;
    };
    auto model = std::make_unique<Model>();
    model->name = std::string(name);
    // Primitives come first, so a model file named like one, such as Cube, is not reached. The
    // single part gets an identity transform and no material.
    if (const Mesh* p = primitive(name)) {
        model->parts.push_back({p, Mat4(1.0f), Color{}, nullptr});
    } else {
        if (!safeName(name)) return fail("bad mesh name \"" + std::string(name) + "\"");
        auto folder = findRenderAssetFolder("models");
        auto path = folder / (std::string(name) + ".json");
        std::ifstream in(path);
        // The folder is tested as well as the stream: with an empty folder the path is relative to
        // the working directory, and a file found there must not count.
        if (folder.empty() || !in) return fail("no mesh or model \"" + std::string(name) + "\"");
        try {
            auto j = nlohmann::json::parse(in);
            if (!j.is_object() || !j.contains("parts") || !j["parts"].is_array() || j["parts"].empty())
                throw std::runtime_error("a model needs a non-empty \"parts\" array");
            for (auto& pj : j["parts"]) {
                if (!pj.is_object() || !pj.contains("mesh") || !pj["mesh"].is_string())
                    throw std::runtime_error("each part needs \"mesh\", a primitive name");
                auto meshName = pj["mesh"].get<std::string>();
                // Resolved through primitive, not model, so a file cannot refer to itself or to
                // another model.
                const Mesh* mesh = primitive(meshName);
                if (!mesh) throw std::runtime_error("part mesh \"" + meshName + "\" is not a primitive");
                for (auto& [k, _] : pj.items())
                    if (k != "mesh" && k != "position" && k != "rotation" && k != "scale" && k != "color" &&
                        k != "material")
                        throw std::runtime_error("unknown part key \"" + k + "\"");
                ModelPart part;
                part.mesh = mesh;
                // Missing values fall back to zero position, zero rotation and unit scale.
                part.local =
                    trs(vec3Of(pj, "position", vec3::zero), quatFromEuler(vec3Of(pj, "rotation", vec3::zero)),
                        vec3Of(pj, "scale", vec3::one));
                if (pj.contains("color")) {
                    auto& c = pj["color"];
                    if (!c.is_array() || c.size() < 3 || c.size() > 4)
                        throw std::runtime_error("\"color\" needs [r, g, b(, a)]");
                    // A component that is not a number makes get throw, which the handler below
                    // reports with the file's path.
                    part.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                                  c.size() == 4 ? c[3].get<float>() : 1.0f};
                }
                if (pj.contains("material")) {
                    if (!pj["material"].is_string())
                        throw std::runtime_error("\"material\" needs a material name");
                    std::string why;
                    part.material = MaterialLibrary::global().load(pj["material"].get<std::string>(), &why);
                    if (!part.material) throw std::runtime_error("part material: " + why);
                }
                model->parts.push_back(part);
            }
        } catch (const std::exception& e) {
            // The half-built model is dropped and not cached, so a later call reads the file
            // again.
            return fail(path.string() + ": " + e.what());
        }
    }
    // Bounds of the whole model: a sphere around every part's sphere.
    Vec3 lo(1e30f), hi(-1e30f);
    // The limits start inverted so that the first part sets both. There is at least one part, as
    // empty "parts" arrays were refused.
    for (auto& p : model->parts) {
        Vec3 c = Vec3(p.local * Vec4(p.mesh->boundsCenter, 1));
        // The matrix columns' lengths are the scales along the axes. Taking the largest keeps the
        // sphere around the part under uneven scaling: a cube's 0.866 scaled by (1, 3, 2) becomes
        // about 2.6.
        float s = std::max(
            {glm::length(Vec3(p.local[0])), glm::length(Vec3(p.local[1])), glm::length(Vec3(p.local[2]))});
        lo = glm::min(lo, c - Vec3(p.mesh->boundsRadius * s));
        hi = glm::max(hi, c + Vec3(p.mesh->boundsRadius * s));
    }
    model->boundsCenter = (lo + hi) * 0.5f;
    // Half the diagonal of the box around the spheres, so it is looser than a mesh's own bounds: a
    // lone unit cube gets 1.5 rather than 0.866.
    model->boundsRadius = glm::length(hi - lo) * 0.5f;
    auto* raw = model.get();
    models_.emplace(std::string(name), std::move(model));
    return raw;
}

std::vector<std::string> MeshLibrary::shippedModels() {
    std::vector<std::string> out;
    auto folder = findRenderAssetFolder("models");
    std::error_code ec;
    if (folder.empty()) return out;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. Files are listed by extension and not parsed, so a name here can still fail in
    // model.
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting makes the list repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace gs
