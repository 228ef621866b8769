#include "platform/nav/nav_mesh.h"

// NavMesh on the walkable grid, for builds without the nav mesh library. The level's triangles
// are laid on a grid per agent kind (a cell is floor where an upward face lies under its center
// and nothing stands within the agent's room above it); paths are the grid's A*, and each
// agent walks its path alone, pushed apart from its neighbours after every step.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <list>

#include "platform/core/game_object.h"
#include "platform/nav/nav_grid.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_shared.h"
#include "platform/physics/physics_world.h"

namespace gs {

namespace {

constexpr float kCell = 0.25f;  // across: fine enough for a doorway a little wider than a body
constexpr int kMaxCells = 1 << 20;
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();


using GridPtr = std::shared_ptr<NavGrid>;

// What a bake gives: the grid's corner, size and floor heights (NaN: no floor).
struct Cells {
    Vec3 origin{0, 0, 0};
    int width = 0, depth = 0;
    float cell = kCell;
    std::vector<float> floor;
};

// Does the triangle's shadow on the ground (x, z) touch the square round (cx, cz)?
bool shadowTouches(const float* a, const float* b, const float* c, float cx, float cz, float half) {
    const float* v[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const float* p = v[i];
        const float* q = v[(i + 1) % 3];
        float nx = q[2] - p[2], nz = p[0] - q[0];  // the edge's normal on the ground
        float r = half * (std::abs(nx) + std::abs(nz));
        float s = nx * (cx - p[0]) + nz * (cz - p[2]);
        const float* o = v[(i + 2) % 3];
        float side = nx * (o[0] - p[0]) + nz * (o[2] - p[2]);
        // The square lies wholly beyond this edge, away from the third corner.
        if (side >= 0 ? s < -r : s > r) {
            if (side != 0) return false;
        }
    }
    return true;
}

Cells lay(const std::vector<float>& verts, const std::vector<int>& tris, const NavAgentKind& kind) {
    Cells g;
    if (verts.size() < 9 || tris.size() < 3) return g;
    float lo[3] = {std::numeric_limits<float>::max(), 0, std::numeric_limits<float>::max()};
    float hi[3] = {-std::numeric_limits<float>::max(), 0, -std::numeric_limits<float>::max()};
    lo[1] = std::numeric_limits<float>::max();
    hi[1] = -std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 2 < verts.size(); i += 3)
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], verts[i + k]), hi[k] = std::max(hi[k], verts[i + k]);
    g.cell = kCell;
    auto count = [](float extent, float c) { return std::max(1, static_cast<int>(std::ceil(extent / c))); };
    while (static_cast<long>(count(hi[0] - lo[0], g.cell)) * count(hi[2] - lo[2], g.cell) > kMaxCells) g.cell *= 2;
    g.origin = {lo[0], lo[1], lo[2]};
    g.width = count(hi[0] - lo[0], g.cell);
    g.depth = count(hi[2] - lo[2], g.cell);
    g.floor.assign(static_cast<std::size_t>(g.width) * g.depth, kNone);
    auto at = [&](int i) { return &verts[static_cast<std::size_t>(i) * 3]; };
    auto span = [&](float a, float b, float o, int n, int& from, int& to) {
        from = std::max(0, static_cast<int>(std::floor((a - o) / g.cell)));
        to = std::min(n - 1, static_cast<int>(std::floor((b - o) / g.cell)));
    };
    auto center = [&](int x, int z) {
        return std::pair{g.origin.x + (x + 0.5f) * g.cell, g.origin.z + (z + 0.5f) * g.cell};
    };
    struct Face {
        const float *a, *b, *c;
        float ny;
    };
    std::vector<Face> faces;
    faces.reserve(tris.size() / 3);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const float *a = at(tris[t]), *b = at(tris[t + 1]), *c = at(tris[t + 2]);
        float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
        float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (len > 0) faces.push_back({a, b, c, n[1] / len});
    }
    // The floor: the highest face under each cell's center that is level enough to stand on.
    for (const Face& f : faces) {
        if (f.ny < 0.7f) continue;
        float det = (f.b[0] - f.a[0]) * (f.c[2] - f.a[2]) - (f.c[0] - f.a[0]) * (f.b[2] - f.a[2]);
        if (std::abs(det) < 1e-12f) continue;
        int x0, x1, z0, z1;
        span(std::min({f.a[0], f.b[0], f.c[0]}), std::max({f.a[0], f.b[0], f.c[0]}), g.origin.x, g.width, x0, x1);
        span(std::min({f.a[2], f.b[2], f.c[2]}), std::max({f.a[2], f.b[2], f.c[2]}), g.origin.z, g.depth, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                auto [px, pz] = center(x, z);
                float u = ((px - f.a[0]) * (f.c[2] - f.a[2]) - (f.c[0] - f.a[0]) * (pz - f.a[2])) / det;
                float v = ((f.b[0] - f.a[0]) * (pz - f.a[2]) - (px - f.a[0]) * (f.b[2] - f.a[2])) / det;
                if (u < -1e-4f || v < -1e-4f || u + v > 1 + 1e-4f) continue;
                float y = f.a[1] + u * (f.b[1] - f.a[1]) + v * (f.c[1] - f.a[1]);
                float& cell = g.floor[static_cast<std::size_t>(z) * g.width + x];
                if (std::isnan(cell) || y > cell) cell = y;
            }
    }
    // Then what stands on it: anything within the agent's room above a cell's floor, nearer
    // its center than the agent's radius, takes the cell.
    const float half = std::max(kind.radius, g.cell * 0.5f);
    for (const Face& f : faces) {
        float ylo = std::min({f.a[1], f.b[1], f.c[1]}), yhi = std::max({f.a[1], f.b[1], f.c[1]});
        int x0, x1, z0, z1;
        span(std::min({f.a[0], f.b[0], f.c[0]}) - half, std::max({f.a[0], f.b[0], f.c[0]}) + half, g.origin.x,
             g.width, x0, x1);
        span(std::min({f.a[2], f.b[2], f.c[2]}) - half, std::max({f.a[2], f.b[2], f.c[2]}) + half, g.origin.z,
             g.depth, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                float& cell = g.floor[static_cast<std::size_t>(z) * g.width + x];
                if (std::isnan(cell) || yhi <= cell + kind.maxClimb || ylo >= cell + kind.height) continue;
                auto [px, pz] = center(x, z);
                if (f.ny >= 0.7f && std::abs(yhi - ylo) < 1e-4f && yhi <= cell + kind.maxClimb) continue;
                if (shadowTouches(f.a, f.b, f.c, px, pz, half - 1e-3f)) cell = kNone;
            }
    }
    return g;
}

// A bake on disk: where the grid lies and its size, then the floor height of every cell.
struct CachedGrid {
    float origin[3] = {0, 0, 0};
    float cell = 0;
    std::int32_t width = 0, depth = 0;
};
constexpr NavCacheKind kCacheKind{{'G', 'S', 'N', 'A', 'V', 'G', 'D', '2'}, ".navgrid"};

bool readCached(const std::string& dir, std::uint64_t key, Cells& g) {
    auto bytes = readNavCache(dir, key, kCacheKind, sizeof(CachedGrid) + std::size_t(kMaxCells) * sizeof(float));
    if (!bytes || bytes->size() < sizeof(CachedGrid)) return false;
    CachedGrid h;
    std::memcpy(&h, bytes->data(), sizeof h);
    if (h.width <= 0 || h.depth <= 0 || static_cast<long>(h.width) * h.depth > kMaxCells || !(h.cell > 0) ||
        bytes->size() != sizeof h + static_cast<std::size_t>(h.width) * h.depth * sizeof(float))
        return false;
    g.floor.resize(static_cast<std::size_t>(h.width) * h.depth);
    std::memcpy(g.floor.data(), bytes->data() + sizeof h, g.floor.size() * sizeof(float));
    g.origin = {h.origin[0], h.origin[1], h.origin[2]};
    g.cell = h.cell;
    g.width = h.width;
    g.depth = h.depth;
    return true;
}

void writeCached(const std::string& dir, std::uint64_t key, const Cells& g) {
    CachedGrid h;
    h.origin[0] = g.origin.x, h.origin[1] = g.origin.y, h.origin[2] = g.origin.z;
    h.cell = g.cell;
    h.width = g.width;
    h.depth = g.depth;
    std::vector<unsigned char> bytes(sizeof h + g.floor.size() * sizeof(float));
    std::memcpy(bytes.data(), &h, sizeof h);
    std::memcpy(bytes.data() + sizeof h, g.floor.data(), g.floor.size() * sizeof(float));
    writeNavCache(dir, key, kCacheKind, bytes.data(), bytes.size());
}

}  // namespace

// One kind of agent: its grid.
struct NavCrowdKind {
    NavAgentKind body;
    std::uint64_t key = 0;
    GridPtr grid;
    int generation = 0;   // counts the grids it walked, so a path planned on an old one is planned again
    long checkedOn = -1;  // the step that last made sure the grid is current
    bool ready = false;
};

struct NavMesh::Impl {
    NavLevelGeometry geometry;
    std::vector<std::unique_ptr<NavCrowdKind>> kinds;
    NavRecentBakes<GridPtr> recent;
    long step = 0;
};

NavMesh::NavMesh(Engine* engine, NavMeshSettings settings)
    : engine_(engine), settings_(settings), impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
    for (NavMeshAgent* a : agents_) a->crowdSlot_ = -1, a->kind_ = nullptr, a->listed_ = -1;
}

void NavMesh::setGeometry(std::vector<float> vertices, std::vector<int> triangles, std::vector<NavLink> links) {
    impl_->geometry.set(std::move(vertices), std::move(triangles), std::move(links));
}

void NavMesh::setLinks(std::vector<NavLink> links) {
    impl_->geometry.setLinks(std::move(links));
}

namespace {
NavCrowdKind* kindFor(NavMesh::Impl& impl, const NavAgentKind& body) {
    for (auto& k : impl.kinds)
        if (k->body == body) return k.get();
    auto k = std::make_unique<NavCrowdKind>();
    k->body = body;
    impl.kinds.push_back(std::move(k));
    return impl.kinds.back().get();
}


GridPtr gridOf(Cells c) {
    if (c.width == 0) return nullptr;
    if (std::none_of(c.floor.begin(), c.floor.end(), [](float y) { return !std::isnan(y); })) return nullptr;
    NavGridSettings s;
    s.cellSize = c.cell;
    auto g = std::make_shared<NavGrid>(nullptr, s);
    g->setCells(c.origin, c.width, c.depth, c.cell, std::move(c.floor));
    return g;
}
}  // namespace

bool NavMesh::refresh(const NavAgentKind& body) {
    impl_->geometry.reread(engine_, hash_);
    NavCrowdKind& k = *kindFor(*impl_, body);
    NavHasher h;
    h.value(hash_);
    h.value(body);
    h.value(kCell);
    const std::uint64_t key = hash_ ? h.h : 0;
    if (key == k.key && (k.grid || key == 0)) return k.grid != nullptr;
    k.key = key;
    GridPtr grid;
    if (key) {
        if (GridPtr* kept = impl_->recent.find(key)) {
            grid = *kept;
        } else {
            Cells cells;
            if (!settings_.cacheDir.empty() && readCached(settings_.cacheDir, key, cells)) {
                ++bakesRead_;
            } else {
                auto t0 = std::chrono::steady_clock::now();
                cells = lay(impl_->geometry.verts, impl_->geometry.tris, body);
                bakeMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                ++bakes_;
                if (cells.width && !settings_.cacheDir.empty()) writeCached(settings_.cacheDir, key, cells);
            }
            grid = gridOf(std::move(cells));
            impl_->recent.keep(key, grid, settings_.maxCached);
        }
    }
    k.grid = grid;
    ++k.generation;
    return k.grid != nullptr;
}

bool NavMesh::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* complete, const NavAgentKind& body) {
    corners.clear();
    if (complete) *complete = false;
    if (!navFinite(from) || !navFinite(to) || !refresh(body)) return false;
    return kindFor(*impl_, body)->grid->findPath(from, to, corners, complete);
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p, float reach, const NavAgentKind& body) {
    if (!navFinite(p) || !refresh(body)) return std::nullopt;
    const NavGrid& g = *kindFor(*impl_, body)->grid;
    int cx, cz;
    g.cellOf(p, cx, cz);
    const int r = static_cast<int>(std::ceil(std::max(reach, 0.0f) / g.cellSize())) + 1;
    std::optional<Vec3> best;
    float bestD = std::numeric_limits<float>::max();
    for (int z = std::max(cz - r, 0); z <= std::min(cz + r, g.depth() - 1); ++z)
        for (int x = std::max(cx - r, 0); x <= std::min(cx + r, g.width() - 1); ++x) {
            if (!g.walkable(x, z)) continue;
            Vec3 c = g.cellCenter(x, z);
            // The point itself where it stands on the cell, else the cell's nearest point.
            float half = g.cellSize() * 0.5f;
            Vec3 q{std::clamp(p.x, c.x - half, c.x + half), c.y, std::clamp(p.z, c.z - half, c.z + half)};
            float across = std::hypot(q.x - p.x, q.z - p.z);
            if (across > reach || std::abs(q.y - p.y) > std::max(reach, body.height * 2)) continue;
            float d = across + std::abs(q.y - p.y) * 0.5f;
            if (d < bestD) bestD = d, best = q;
        }
    return best;
}

bool NavMesh::bounds(Vec3& lo, Vec3& hi, const NavAgentKind& body) {
    if (!refresh(body)) return false;
    const NavGrid& g = *kindFor(*impl_, body)->grid;
    bool any = false;
    const float half = g.cellSize() * 0.5f;
    for (int z = 0; z < g.depth(); ++z)
        for (int x = 0; x < g.width(); ++x) {
            if (!g.walkable(x, z)) continue;
            Vec3 c = g.cellCenter(x, z), a{c.x - half, c.y, c.z - half}, b{c.x + half, c.y, c.z + half};
            lo = any ? min(lo, a) : a;
            hi = any ? max(hi, b) : b;
            any = true;
        }
    return any;
}

void NavMesh::outlines(std::vector<std::vector<Vec3>>& lines, const NavAgentKind& body) {
    lines.clear();
    if (!refresh(body)) return;
    const NavGrid& g = *kindFor(*impl_, body)->grid;
    const float c = g.cellSize();
    // One strip per run of floor cells along a row at one height.
    for (int z = 0; z < g.depth(); ++z)
        for (int x = 0; x < g.width();) {
            if (!g.walkable(x, z)) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < g.width() && g.walkable(end, z) && std::abs(g.floorAt(end, z) - g.floorAt(x, z)) < 0.05f)
                ++end;
            Vec3 a = g.cellCenter(x, z);
            float x0 = a.x - c * 0.5f, x1 = x0 + (end - x) * c, z0 = a.z - c * 0.5f, z1 = z0 + c;
            lines.push_back({{x0, a.y, z0}, {x1, a.y, z0}, {x1, a.y, z1}, {x0, a.y, z1}, {x0, a.y, z0}});
            x = end;
        }
    for (const NavLink& l : impl_->geometry.links) lines.push_back({l.start, l.end});
}

void NavMesh::stepCrowds(float dt) {
    if (dt <= 0 || agents_.empty()) return;
    ++impl_->step;
    for (NavMeshAgent* a : agents_) a->beforeCrowd(*this, dt);
    // Separation: two agents of a kind that overlap are pushed apart, half the overlap each,
    // onto floor only. Sorted along x, so only neighbours within reach are compared.
    std::vector<NavMeshAgent*> walking;
    for (NavMeshAgent* a : agents_)
        if (a->kind_ && a->kind_->grid && a->crowdSlot_ >= 0) walking.push_back(a);
    std::vector<Vec3> pos(walking.size());
    for (std::size_t i = 0; i < walking.size(); ++i) pos[i] = walking[i]->transform().position();
    std::vector<std::size_t> order(walking.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return pos[a].x < pos[b].x; });
    float widest = 0;
    for (NavMeshAgent* a : walking) widest = std::max(widest, a->body().radius);
    // A few rounds, so a crowd packed round one point settles apart within the frame.
    for (int round = 0; round < 4; ++round) {
        std::vector<Vec3> push(walking.size(), Vec3(0));
        bool any = false;
        for (std::size_t oi = 0; oi < order.size(); ++oi) {
            std::size_t i = order[oi];
            for (std::size_t oj = oi + 1; oj < order.size(); ++oj) {
                std::size_t j = order[oj];
                if (pos[j].x - pos[i].x > 2 * widest + 0.25f) break;
                if (walking[i]->kind_ != walking[j]->kind_ || std::abs(pos[i].y - pos[j].y) > walking[i]->height)
                    continue;
                // A hair more than the bodies, so agents pushed together settle apart.
                float want = walking[i]->body().radius + walking[j]->body().radius + 0.02f;
                Vec3 d{pos[i].x - pos[j].x, 0, pos[i].z - pos[j].z};
                float len = length(d);
                if (len >= want) continue;
                // Two on one spot part along a direction of their own.
                float turn = static_cast<float>(i) * 2.39996f;
                Vec3 dir = len > 1e-5f ? d / len : Vec3{std::cos(turn), 0, std::sin(turn)};
                Vec3 shove = dir * ((want - len) * 0.5f);
                push[i] += shove;
                push[j] -= shove;
                any = true;
            }
        }
        if (!any) break;
        for (std::size_t i = 0; i < walking.size(); ++i) {
            if (push[i] == Vec3(0)) continue;
            const NavGrid& g = *walking[i]->kind_->grid;
            Vec3 to = pos[i] + push[i];
            int x, z;
            if (!g.cellOf(to, x, z) || !g.walkable(x, z) || std::abs(g.floorAt(x, z) - pos[i].y) > 0.5f) continue;
            pos[i] = {to.x, g.floorAt(x, z), to.z};
        }
        // The x order changes little in a round; sorted again for the next.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return pos[a].x < pos[b].x; });
    }
    for (std::size_t i = 0; i < walking.size(); ++i)
        if (pos[i] != walking[i]->transform().position()) walking[i]->transform().setPosition(pos[i]);
    for (NavMeshAgent* a : agents_) a->afterCrowd(dt);
}

// ---- the agent's side --------------------------------------------------------------------


bool NavMeshAgent::joinCrowd(NavMesh& nav) {
    // On the grid the agent joins where it stands, set down on the floor nearest to it.
    auto at = nav.nearestPoint(transform().position(), nav.settings().reach, body());
    if (!at) return false;
    kind_ = kindFor(*nav.impl_, body());
    crowdSlot_ = kind_->generation;
    written_ = *at;
    transform().setPosition(written_);
    return true;
}

void NavMeshAgent::leaveCrowd() {
    crowdSlot_ = -1;
    if (hasPath_) pending_ = true;
    corners_.clear();
    velocity_ = Vec3(0);
}

void NavMeshAgent::resetPath() {
    corners_.clear();
    next_ = 0;
    hasPath_ = false;
    pending_ = false;
    requested_ = false;
    partial_ = false;
    currentSpeed_ = 0;
    velocity_ = Vec3(0);
}

void NavMeshAgent::beforeCrowd(NavMesh& nav, float dt) {
    nav_ = &nav;
    // From its second frame, as on the mesh: what it stands in came with it.
    if (fresh_) {
        fresh_ = false;
        return;
    }
    NavCrowdKind* k = kindFor(*nav.impl_, body());
    if (k->checkedOn != nav.impl_->step) {
        k->checkedOn = nav.impl_->step;
        k->ready = nav.refresh(k->body);
    }
    if (!k->ready) {
        leaveCrowd();
        walkStraight(dt);
        return;
    }
    Transform& t = transform();
    // The game put the agent somewhere else, or the level changed under it: it starts again.
    if (crowdSlot_ >= 0 && (kind_ != k || distance(t.position(), written_) > 1e-3f)) leaveCrowd();
    if (crowdSlot_ >= 0 && crowdSlot_ != k->generation) {
        crowdSlot_ = k->generation;
        if (hasPath_) pending_ = true;
        corners_.clear();  // searched again in full, not just its end moved
    }
    if (crowdSlot_ < 0 && !joinCrowd(nav)) {
        hasPath_ = false;
        pending_ = false;
        velocity_ = Vec3(0);
        return;
    }
    const NavGrid& grid = *k->grid;
    if (pending_) {
        pending_ = false;
        int ax, az, bx, bz;
        // Chasing a target that moves within its cell needs no new search: the last corner moves.
        if (hasPath_ && !partial_ && !corners_.empty() && grid.cellOf(plannedFor_, ax, az) &&
            grid.cellOf(destination_, bx, bz) && ax == bx && az == bz) {
            corners_.back() = {destination_.x, corners_.back().y, destination_.z};
        } else {
            bool complete = false;
            hasPath_ = k->grid->findPath(t.position(), destination_, corners_, &complete);
            partial_ = hasPath_ && !complete;
            next_ = 0;
            if (!hasPath_) corners_.clear();
        }
        plannedFor_ = destination_;
    }
    float left = remainingDistance() - std::max(stoppingDistance, 0.0f);
    float top = topSpeed();
    bool halt = isStopped || top <= 0 || !hasPath_ || next_ >= corners_.size() || left <= 1e-3f;
    if (halt) {
        currentSpeed_ = 0;
        velocity_ = Vec3(0);
        return;
    }
    if (autoBraking && acceleration > 0) top = std::min(top, std::sqrt(2 * acceleration * left));
    currentSpeed_ = acceleration > 0 ? moveTowards(currentSpeed_, top, acceleration * dt) : top;
    float travel = std::min(currentSpeed_ * dt, left);
    Vec3 pos = t.position(), start = pos;
    while (travel > 1e-6f && next_ < corners_.size()) {
        Vec3 to = corners_[next_];
        float d = distance(pos, to);
        if (d <= travel) {
            pos = to;
            travel -= d;
            ++next_;
        } else {
            pos += (to - pos) * (travel / d);
            travel = 0;
        }
    }
    // The last corner stays, so the remaining distance keeps its meaning at the end.
    if (next_ >= corners_.size()) next_ = corners_.size() - 1;
    t.setPosition(pos);
    velocity_ = (pos - start) / dt;
}

void NavMeshAgent::afterCrowd(float dt) {
    if (crowdSlot_ < 0 || !kind_) return;
    Transform& t = transform();
    Vec3 moved = t.position() - written_;
    written_ = t.position();
    Vec3 flat{moved.x, 0, moved.z};
    if (updateRotation && length(flat) > 1e-5f)
        t.setRotation(rotateTowards(t.rotation(), lookRotation(flat), std::max(angularSpeed, 0.0f) * dt));
}

}  // namespace gs
