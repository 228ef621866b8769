/*
 * Bakes walkable meshes from the level's triangles with Recast and moves agents over them with
 * Detour. State is held per agent body in NavCrowdKind, and refresh has to run for a body before
 * its mesh is used: it compares a hash of geometry, body and settings with that of the mesh at
 * hand and, if they differ, takes a kept, stored or new bake. In a frame stepCrowds first lets the
 * agents hand in targets and speeds through beforeCrowd, then updates the crowds, then copies the
 * results back through afterCrowd. Replacing or enlarging a crowd voids its slots, so its agents
 * join again and ask for their paths anew.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <list>
#include <string>

#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_shared.h"
#include "platform/physics/physics_world.h"

namespace gs {

namespace {

constexpr unsigned short kWalk = 1;  // the one polygon flag: floor
// A route through more polygons than this comes back cut off; its last polygon is then not the
// goal, and findPath reports it as incomplete.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;

// Detour allocates these objects with its own functions, so they go back through the matching free
// call and not through delete.
struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
using MeshPtr = std::shared_ptr<dtNavMesh>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, QueryDeleter>;
using CrowdPtr = std::unique_ptr<dtCrowd, CrowdDeleter>;


// Recast's working data, freed whatever way the bake ends.
struct BakeData {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // bake can return after any stage; the fields it has not reached are still null, which
    // Recast's free functions accept.
    ~BakeData() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// The level's extent across is where something stands up from its floor (walls, props), and
// 10 m more: a floor slab that runs on far beyond the walls (an apron under the whole compound
// for the supply drops) would cost a bake most of its time for ground nobody reaches.
void clipToLevel(const std::vector<float>& verts, const std::vector<int>& tris, const NavAgentKind& kind,
                 float bmin[3], float bmax[3]) {
    constexpr float kMargin = 10.0f;
    auto at = [&](int i) { return &verts[static_cast<std::size_t>(i) * 3]; };
    // The upward part of the triangle's unit normal: 1 for a floor, 0 for a wall, -1 for a
    // ceiling, and 0 for a triangle without area. Winding decides the sign: (0,0,0), (0,0,1),
    // (1,0,0) gives 1, the reverse order -1.
    auto normalY = [&](const float* a, const float* b, const float* c) {
        float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
              e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                      e0[0] * e1[1] - e0[1] * e1[0]};
        float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        return len > 0 ? n[1] / len : 0.0f;
    };
    // The lowest floor: the lowest triangle facing up.
    float floor = std::numeric_limits<float>::max();
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const float *a = at(tris[t]), *b = at(tris[t + 1]), *c = at(tris[t + 2]);
        if (normalY(a, b, c) > 0.7f) floor = std::min({floor, a[1], b[1], c[1]});
    }
    // Nothing faces up, so there is no floor to measure from and the bounds stay as they came.
    if (floor == std::numeric_limits<float>::max()) return;
    float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    float hi[2] = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const float* v[3] = {at(tris[t]), at(tris[t + 1]), at(tris[t + 2])};
        if (std::abs(normalY(v[0], v[1], v[2])) > 0.5f) continue;                      // not a side
        // With the floor at 0 and a climb of 0.4, a side that tops out at 0.3 can be stepped over
        // and is ignored, while one reaching 2 widens the extent.
        if (std::max({v[0][1], v[1][1], v[2][1]}) <= floor + kind.maxClimb) continue;  // a slab's edge
        for (const float* p : v) {
            lo[0] = std::min(lo[0], p[0]);
            lo[1] = std::min(lo[1], p[2]);
            hi[0] = std::max(hi[0], p[0]);
            hi[1] = std::max(hi[1], p[2]);
        }
    }
    if (lo[0] > hi[0]) return;  // flat ground and nothing on it: all of it
    // The bounds can only shrink, and only across: a slab from -200 to 200 with walls from -20 to
    // 30 is cut to -30 to 40. Heights are left alone.
    bmin[0] = std::max(bmin[0], lo[0] - kMargin);
    bmin[2] = std::max(bmin[2], lo[1] - kMargin);
    bmax[0] = std::min(bmax[0], hi[0] + kMargin);
    bmax[2] = std::min(bmax[2], hi[1] + kMargin);
}

// Turns triangles into voxels, voxels into regions, contours and polygons, and packs those into a
// single Detour tile. Each stage reads what the one before left behind, so the order is fixed. The
// result is null when there is no geometry, the grid is too large, a stage fails or nothing
// walkable remains.
MeshPtr bake(const std::vector<float>& verts, const std::vector<int>& tris, const std::vector<NavLink>& links,
             const NavAgentKind& kind, const NavMeshSettings& s) {
    if (verts.size() < 9 || tris.size() < 3) return nullptr;
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so in whole cells the body is never
    // smaller or more able than the real one. With cells 0.2 high, a height of 1.7 is 8.5 and
    // becomes 9, a climb of 0.5 is 2.5 and becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(kind.height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(kind.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(kind.radius / cfg.cs));
    // Recast wants this in cells: 12 m at a cell size of 0.25 is 48.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Counted in cells: at a cell size of 0.25, 64 cells are 4 square metres. Smaller islands,
    // such as the tops of crates, are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const int nverts = static_cast<int>(verts.size() / 3), ntris = static_cast<int>(tris.size() / 3);
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    clipToLevel(verts, tris, kind, cfg.bmin, cfg.bmax);
    // Room above the highest floor for an agent to stand on it.
    cfg.bmax[1] += kind.height;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // At most 67,108,864 cells, for example 8192 by 8192, which at a cell size of 0.25 is 2048 m a
    // side. This bounds the memory and time of a bake.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long>(cfg.width) * cfg.height > 64l << 20)
        return nullptr;

    BakeData d;
    d.solid = rcAllocHeightfield();
    if (!d.solid ||
        !rcCreateHeightfield(&ctx, *d.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // 0 is Recast's area for ground that cannot be walked; the next call marks only triangles
    // within the slope limit. The rest are still rasterized, as they are the obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *d.solid,
                              cfg.walkableClimb))
        return nullptr;
    // This filter makes low obstacles walkable, the two after it take away ledges and places
    // without headroom. Run last, it could give back spans they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *d.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *d.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *d.solid);
    d.chf = rcAllocCompactHeightfield();
    if (!d.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *d.solid, *d.chf))
        return nullptr;
    // Pulls the walkable area in from walls by the body's radius, so that paths can treat the
    // agent as a point. It has to come before the distance field and regions, which are built on
    // the area that is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *d.chf)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *d.chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *d.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    d.cset = rcAllocContourSet();
    if (!d.cset || !rcBuildContours(&ctx, *d.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *d.cset))
        return nullptr;
    d.pmesh = rcAllocPolyMesh();
    if (!d.pmesh || !rcBuildPolyMesh(&ctx, *d.cset, cfg.maxVertsPerPoly, *d.pmesh)) return nullptr;
    d.dmesh = rcAllocPolyMeshDetail();
    if (!d.dmesh || !rcBuildPolyMeshDetail(&ctx, *d.pmesh, *d.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *d.dmesh))
        return nullptr;
    if (d.pmesh->npolys == 0) return nullptr;
    // Queries pick polygons by flag, and the filter from kindFor demands kWalk. A polygon left at
    // 0 would never be found.
    for (int i = 0; i < d.pmesh->npolys; ++i)
        d.pmesh->flags[i] = d.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalk : 0;

    std::vector<float> linkVerts, linkRadii;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned char> linkAreas, linkDirs;
    std::vector<unsigned int> linkIds;
    // The arrays run in parallel, one entry per link and six floats for its two ends. They must
    // stay alive until dtCreateNavMeshData has copied them, as `p` only points at them.
    for (const NavLink& l : links) {
        linkVerts.insert(linkVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        linkRadii.push_back(l.radius);
        linkFlags.push_back(kWalk);
        linkAreas.push_back(RC_WALKABLE_AREA);
        linkDirs.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        linkIds.push_back(static_cast<unsigned int>(linkIds.size()));
    }

    dtNavMeshCreateParams p{};
    p.verts = d.pmesh->verts;
    p.vertCount = d.pmesh->nverts;
    p.polys = d.pmesh->polys;
    p.polyAreas = d.pmesh->areas;
    p.polyFlags = d.pmesh->flags;
    p.polyCount = d.pmesh->npolys;
    p.nvp = d.pmesh->nvp;
    p.detailMeshes = d.dmesh->meshes;
    p.detailVerts = d.dmesh->verts;
    p.detailVertsCount = d.dmesh->nverts;
    p.detailTris = d.dmesh->tris;
    p.detailTriCount = d.dmesh->ntris;
    p.offMeshConVerts = linkVerts.data();
    p.offMeshConRad = linkRadii.data();
    p.offMeshConFlags = linkFlags.data();
    p.offMeshConAreas = linkAreas.data();
    p.offMeshConDir = linkDirs.data();
    p.offMeshConUserID = linkIds.data();
    p.offMeshConCount = static_cast<int>(links.size());
    // In world units here, unlike the cell counts in cfg.
    p.walkableHeight = kind.height;
    p.walkableRadius = kind.radius;
    p.walkableClimb = kind.maxClimb;
    rcVcopy(p.bmin, d.pmesh->bmin);
    rcVcopy(p.bmax, d.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // The tree lets nearest-polygon searches skip most of the tile instead of testing each
    // polygon.
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return nullptr;
    MeshPtr mesh(dtAllocNavMesh(), MeshDeleter());
    // DT_TILE_FREE_DATA hands the block to the mesh, which frees it along with the tile. When
    // there is no mesh to take it, it is freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        if (!mesh) dtFree(data);
        return nullptr;
    }
    return mesh;
}

// A bake on disk: a header that says what it is and what it was baked from, then the mesh data.
constexpr NavCacheKind kCacheKind{{'G', 'S', 'N', 'A', 'V', 'M', 'S', '1'}, ".navmesh"};

// The mesh from a file written by `writeCached`, or none when the file is missing, of another
// bake or damaged.
MeshPtr readCached(const std::string& dir, std::uint64_t key) {
    auto bytes = readNavCache(dir, key, kCacheKind, 256u << 20);
    if (!bytes) return nullptr;
    // The mesh will release this block with dtFree, so it has to come from dtAlloc; the vector's
    // own memory could not be handed over.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes->size()), DT_ALLOC_PERM));
    if (!data) return nullptr;
    std::memcpy(data, bytes->data(), bytes->size());
    MeshPtr mesh(dtAllocNavMesh(), MeshDeleter());
    if (!mesh) {
        dtFree(data);
        return nullptr;
    }
    if (dtStatusFailed(mesh->init(data, static_cast<int>(bytes->size()), DT_TILE_FREE_DATA))) return nullptr;
    return mesh;
}

void writeCached(const std::string& dir, std::uint64_t key, const dtNavMesh& mesh) {
    // A bake makes a single tile, so the data of tile 0 is the whole mesh, and readCached can pass
    // the same bytes to init.
    const dtMeshTile* tile = mesh.getTile(0);
    if (tile && tile->data && tile->dataSize > 0)
        writeNavCache(dir, key, kCacheKind, tile->data, static_cast<std::size_t>(tile->dataSize));
}

}  // namespace

// One kind of agent: its mesh, the queries on it and the crowd that walks it.
struct NavCrowdKind {
    NavAgentKind body;
    std::uint64_t key = 0;  // the geometry and body the mesh was baked for
    // The query and the crowd hold plain pointers to this mesh. Members are destroyed in reverse
    // order, so keeping it declared before them lets it outlive both.
    MeshPtr mesh;
    QueryPtr query;
    CrowdPtr crowd;
    // How many agents the crowd was built for and the size of `slots`; 0 while there is no crowd.
    int capacity = 0;
    std::vector<NavMeshAgent*> slots;  // crowd slot -> agent
    dtQueryFilter filter;
    int members = 0;      // slots taken
    long checkedOn = -1;  // the crowd step that last made sure the mesh is current
    // What refresh answered in step `checkedOn`, for the other agents of this kind to reuse.
    bool ready = false;
};

struct NavMesh::Impl {
    NavLevelGeometry geometry;
    // Each kind is its own allocation, so the kind_ pointers held by agents stay valid while this
    // vector grows.
    std::vector<std::unique_ptr<NavCrowdKind>> kinds;
    NavRecentBakes<MeshPtr> recent;
    long step = 0;
    // Scratch space that each findPath overwrites, so two searches must not run on one NavMesh at
    // the same time.
    dtPolyRef path[kMaxPathPolys];
    float straight[kMaxCorners * 3];
};

NavMesh::NavMesh(Engine* engine, NavMeshSettings settings)
    : engine_(engine), settings_(settings), impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
    // The kinds are freed along with impl_. Agents that live on must not keep a pointer to them,
    // and with listed_ at -1 their onDestroy does not call back into this object.
    for (NavMeshAgent* a : agents_) a->crowdSlot_ = -1, a->kind_ = nullptr, a->listed_ = -1;
}

void NavMesh::setGeometry(std::vector<float> vertices, std::vector<int> triangles,
                          std::vector<NavLink> links) {
    // Only stored here; the new geometry changes the hash, and the next refresh swaps the mesh.
    impl_->geometry.set(std::move(vertices), std::move(triangles), std::move(links));
}

void NavMesh::setLinks(std::vector<NavLink> links) {
    impl_->geometry.setLinks(std::move(links));
}

namespace {
// Never null: a body not seen before gets an empty kind, whose mesh stays unset until refresh runs
// for it.
NavCrowdKind* kindFor(NavMesh::Impl& impl, const NavAgentKind& body) {
    for (auto& k : impl.kinds)
        if (k->body == body) return k.get();
    auto k = std::make_unique<NavCrowdKind>();
    k->body = body;
    k->filter.setIncludeFlags(kWalk);
    k->filter.setExcludeFlags(0);
    impl.kinds.push_back(std::move(k));
    return impl.kinds.back().get();
}

dtCrowdAgentParams crowdParams(const NavAgentKind& body) {
    dtCrowdAgentParams p{};
    // A hair more than the body, so agents pushed together settle apart, not exactly touching.
    p.radius = body.radius + 0.02f;
    p.height = body.height;
    // Starting values only; joinCrowd puts in the agent's own speed and acceleration before adding
    // it.
    p.maxAcceleration = 8;
    p.maxSpeed = 3.5f;
    // The neighbours that matter at a run; a wider look costs a horde dear.
    p.collisionQueryRange = body.radius * 3.5f;
    // For a radius of 0.4 this looks 12 m ahead, against 1.4 m for neighbours.
    p.pathOptimizationRange = body.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Entry 0 is the avoidance set that joinCrowd tunes, and filter 0 the one it replaces with the
    // kind's own.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}
}  // namespace


bool NavMesh::refresh(const NavAgentKind& body) {
    impl_->geometry.reread(engine_, hash_);
    NavCrowdKind& k = *kindFor(*impl_, body);
    NavHasher h;
    // The key must cover whatever changes a bake: a new setting that bake reads belongs here too,
    // or an outdated mesh would be taken for a current one. The constants inside bake are not part
    // of it, so changing those calls for a new magic in kCacheKind to leave old files behind.
    h.value(hash_);
    h.value(body);
    h.value(settings_.cellSize);
    h.value(settings_.cellHeight);
    h.value(settings_.maxSlope);
    const std::uint64_t key = hash_ ? h.h : 0;
    // Nothing changed, or there is still no geometry. This is the usual way out, as beforeCrowd
    // comes here for each kind in use once a step.
    if (key == k.key && (k.mesh || key == 0)) return k.mesh != nullptr;
    k.key = key;
    MeshPtr mesh;
    if (key) {
        if (MeshPtr* kept = impl_->recent.find(key)) {
            mesh = *kept;
        } else {
            if (!settings_.cacheDir.empty() && (mesh = readCached(settings_.cacheDir, key))) {
                ++bakesRead_;
            } else {
                auto t0 = std::chrono::steady_clock::now();
                mesh = bake(impl_->geometry.verts, impl_->geometry.tris, impl_->geometry.links, body, settings_);
                bakeMs_ =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                ++bakes_;
                if (mesh && !settings_.cacheDir.empty()) writeCached(settings_.cacheDir, key, *mesh);
            }
            // A failed bake is kept as well, as null, so the same geometry is not baked again
            // while it is remembered.
            impl_->recent.keep(key, mesh, settings_.maxCached);
        }
    }
    // The crowd walks the new mesh: everyone joins it again where they stand.
    std::vector<NavMeshAgent*> walkers;
    for (NavMeshAgent* a : k.slots)
        if (a) walkers.push_back(a);
    // Slot numbers mean nothing outside the crowd that gave them out. At -1, beforeCrowd makes the
    // agent join the new one.
    for (NavMeshAgent* a : walkers) a->crowdSlot_ = -1;
    k.slots.clear();
    // The crowd points into the old mesh, so it goes before the mesh is replaced.
    k.crowd.reset();
    k.capacity = 0;
    k.members = 0;
    k.mesh = mesh;
    k.query.reset();
    if (mesh) {
        k.query.reset(dtAllocNavMeshQuery());
        // 4096 is the number of search nodes; a search that runs out of them ends with the best
        // path it has so far.
        if (!k.query || dtStatusFailed(k.query->init(mesh.get(), 4096))) k.query.reset();
    }
    // Paths are lists of polygons of the old mesh, so an agent that had one has to ask for it
    // again.
    for (NavMeshAgent* a : walkers) a->pending_ = a->pending_ || a->hasPath_;
    return k.mesh && k.query;
}

namespace {
Vec3 toVec(const float* p) {
    return {p[0], p[1], p[2]};
}

// The polygon nearest to `p`, searched within `reach` across and a storey or so up and down.
dtPolyRef nearestPoly(NavCrowdKind& k, Vec3 p, float reach, float out[3]) {
    if (!k.query || !navFinite(p)) return 0;
    // Half the size of the search box: with a reach of 1 and a body 1.8 high it goes 1 m to each
    // side and 3.6 m up and down.
    const float half[3] = {reach, std::max(reach, k.body.height * 2), reach};
    const float at[3] = {p.x, p.y, p.z};
    dtPolyRef ref = 0;
    if (dtStatusFailed(k.query->findNearestPoly(at, half, &k.filter, &ref, out))) return 0;
    // The box has corners and reach is a radius: a point 1 m off in both x and z is 1.41 m away
    // and is refused for a reach of 1.
    if (ref && std::hypot(out[0] - p.x, out[2] - p.z) > reach) return 0;
    return ref;
}
}  // namespace

bool NavMesh::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* complete,
                       const NavAgentKind& body) {
    corners.clear();
    if (complete) *complete = false;
    if (!navFinite(from) || !navFinite(to) || !refresh(body)) return false;
    NavCrowdKind& k = *kindFor(*impl_, body);
    float a[3], b[3];
    dtPolyRef start = nearestPoly(k, from, settings_.reach, a);
    dtPolyRef goal = nearestPoly(k, to, settings_.reach, b);
    if (!start || !goal) return false;
    int n = 0;
    dtStatus st = k.query->findPath(start, goal, a, b, &k.filter, impl_->path, &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    // Both tests are needed to call the goal reached, since a search that fails to get there still
    // succeeds with a path to the nearest polygon it found.
    bool reached = impl_->path[n - 1] == goal && !(st & DT_PARTIAL_RESULT);
    float end[3];
    if (reached) {
        dtVcopy(end, b);
    } else if (dtStatusFailed(k.query->closestPointOnPoly(impl_->path[n - 1], b, end, nullptr))) {
        return false;
    }
    int count = 0;
    // Pulls the chain of polygons taut into the corners where the walk has to turn.
    if (dtStatusFailed(k.query->findStraightPath(a, end, impl_->path, n, impl_->straight, nullptr, nullptr,
                                                 &count, kMaxCorners)))
        return false;
    // The first corner is where the walk starts.
    for (int i = 1; i < count; ++i) corners.push_back(toVec(&impl_->straight[i * 3]));
    // When start and end coincide there may be no corner beyond the first, yet callers still get
    // one point to walk to.
    if (corners.empty()) corners.push_back(toVec(end));
    // A goal within its polygon but off the floor's exact height is still the goal asked for.
    if (reached) corners.back() = {to.x, corners.back().y, to.z};
    if (complete) *complete = reached;
    return true;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p, float reach, const NavAgentKind& body) {
    if (!refresh(body)) return std::nullopt;
    float out[3];
    if (!nearestPoly(*kindFor(*impl_, body), p, reach, out)) return std::nullopt;
    return toVec(out);
}

bool NavMesh::bounds(Vec3& lo, Vec3& hi, const NavAgentKind& body) {
    if (!refresh(body)) return false;
    // A true refresh means that the mesh is there, so it can be dereferenced without a test.
    const dtNavMesh& mesh = *kindFor(*impl_, body)->mesh;
    const dtMeshTile* tile = mesh.getTile(0);
    if (!tile || !tile->header) return false;
    lo = toVec(tile->header->bmin);
    hi = toVec(tile->header->bmax);
    return true;
}

void NavMesh::outlines(std::vector<std::vector<Vec3>>& lines, const NavAgentKind& body) {
    lines.clear();
    if (!refresh(body)) return;
    const dtNavMesh& mesh = *kindFor(*impl_, body)->mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            std::vector<Vec3>& line = lines.emplace_back();
            for (int j = 0; j < poly.vertCount; ++j) line.push_back(toVec(&tile->verts[poly.verts[j] * 3]));
            // The first point again closes the ring, so a triangle gives four points. A link is no
            // area and stays an open line.
            if (poly.getType() != DT_POLYTYPE_OFFMESH_CONNECTION) line.push_back(line.front());
        }
    }
}

void NavMesh::stepCrowds(float dt) {
    // Without time passing nothing moves, and walkStraight divides by dt.
    if (dt <= 0 || agents_.empty()) return;
    ++impl_->step;
    // Each agent brings its wishes into its crowd; agents without a mesh walk straight.
    for (NavMeshAgent* a : agents_) a->beforeCrowd(*this, dt);
    // The update moves a whole crowd at once, so it waits until all agents have handed in their
    // wishes.
    for (auto& kp : impl_->kinds)
        if (kp->crowd) kp->crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) a->afterCrowd(dt);
}

// ---- the agent's side of the crowd ----------------------------------------------------------


bool NavMeshAgent::joinCrowd(NavMesh& nav) {
    NavMesh::Impl& impl = *nav.impl_;
    NavCrowdKind& k = *kindFor(impl, body());
    if (!k.mesh || !k.query) return false;
    float at[3];
    // An agent standing further from the mesh than the reach cannot join, and beforeCrowd then
    // drops its path.
    if (!nearestPoly(k, transform().position(), nav.settings().reach, at)) return false;
    if (!k.crowd || k.members >= k.capacity) {
        // A bigger crowd: everyone in it joins again where they stand.
        std::vector<NavMeshAgent*> walkers;
        for (NavMeshAgent* s : k.slots)
            if (s) walkers.push_back(s);
        // A Detour crowd has a fixed size, so growing means building another: 64, then 128, then
        // 256.
        k.capacity = std::max(64, k.capacity * 2);
        k.crowd.reset(dtAllocCrowd());
        k.slots.assign(static_cast<std::size_t>(k.capacity), nullptr);
        k.members = 0;
        if (!k.crowd || !k.crowd->init(k.capacity, k.body.radius, k.mesh.get())) {
            k.crowd.reset();
            k.capacity = 0;
            k.slots.clear();
            // Without a crowd nobody has a slot. These agents try to join again in their next
            // beforeCrowd.
            for (NavMeshAgent* s : walkers) s->crowdSlot_ = -1;
            return false;
        }
        // Cheap avoidance: a crowd of hundreds has to fit in a phone's frame.
        dtObstacleAvoidanceParams oa = *k.crowd->getObstacleAvoidanceParams(0);
        oa.adaptiveDivs = 5;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 1;
        k.crowd->setObstacleAvoidanceParams(0, &oa);
        *k.crowd->getEditableFilter(0) = k.filter;
        // The new crowd has room for all of them, so these nested calls do not build it again.
        // Their paths went with the old crowd, hence pending_.
        for (NavMeshAgent* s : walkers) {
            s->crowdSlot_ = -1;
            s->pending_ = s->pending_ || s->hasPath_;
            s->joinCrowd(nav);
        }
    }
    dtCrowdAgentParams p = crowdParams(k.body);
    p.maxSpeed = topSpeed();
    // No acceleration means no limit: at 1000 a speed of 3.5 is reached in 0.0035 s, much like the
    // jump to top speed in walkStraight.
    p.maxAcceleration = acceleration > 0 ? acceleration : 1000.0f;
    p.userData = this;
    int slot = k.crowd->addAgent(at, &p);
    if (slot < 0) return false;
    k.slots[static_cast<std::size_t>(slot)] = this;
    ++k.members;
    crowdSlot_ = slot;
    kind_ = &k;
    // The agent is snapped to the mesh. Noting where keeps beforeCrowd from taking the shift for a
    // move made by the game.
    written_ = toVec(at);
    transform().setPosition(written_);
    return true;
}

void NavMeshAgent::resetPath() {
    // The agent keeps its slot and goes on being steered round by the others; it only loses its
    // target.
    if (crowdSlot_ >= 0 && kind_ && kind_->crowd) kind_->crowd->resetMoveTarget(crowdSlot_);
    corners_.clear();
    next_ = 0;
    hasPath_ = false;
    pending_ = false;
    requested_ = false;
    partial_ = false;
    currentSpeed_ = 0;
    velocity_ = Vec3(0);
}

void NavMeshAgent::leaveCrowd() {
    if (crowdSlot_ >= 0 && kind_ && kind_->crowd) {
        kind_->crowd->removeAgent(crowdSlot_);
        kind_->slots[static_cast<std::size_t>(crowdSlot_)] = nullptr;
        --kind_->members;
    }
    crowdSlot_ = -1;
    // The route lived in the crowd and is gone with the slot, so it is planned again after the
    // next join.
    if (hasPath_) pending_ = true;
    velocity_ = Vec3(0);
}

void NavMeshAgent::beforeCrowd(NavMesh& nav, float dt) {
    nav_ = &nav;
    // An agent joins from its second frame: what it stands in came with it (a zombie's body
    // turns kinematic at the end of its first frame) and is no wall to bake round.
    if (fresh_) {
        fresh_ = false;
        return;
    }
    NavCrowdKind* k = kindFor(*nav.impl_, body());
    // Once a step per kind is enough to know the level did not change.
    if (k->checkedOn != nav.impl_->step) {
        k->checkedOn = nav.impl_->step;
        k->ready = nav.refresh(k->body);
    }
    if (!k->ready) {
        // No level to walk on: open ground, straight there.
        leaveCrowd();
        // currentSpeed_ survives leaveCrowd, so the agent goes on gathering speed although this
        // branch is taken each step.
        walkStraight(dt);
        return;
    }
    // The game put the agent somewhere else (a warp, a respawn): it joins again from there.
    if (crowdSlot_ >= 0 && distance(transform().position(), written_) > 1e-3f) leaveCrowd();
    if (crowdSlot_ < 0 && !joinCrowd(nav)) {
        // The request is dropped and not kept for later: once the agent is back within reach of
        // the mesh, the game has to set a destination again.
        hasPath_ = false;
        pending_ = false;
        velocity_ = Vec3(0);
        return;
    }
    dtCrowd& crowd = *kind_->crowd;
    dtCrowdAgent* ag = crowd.getEditableAgent(crowdSlot_);
    if (pending_) {
        pending_ = false;
        float at[3];
        dtPolyRef ref = nearestPoly(*kind_, destination_, nav.settings().reach, at);
        if (!ref) {
            crowd.resetMoveTarget(crowdSlot_);
            hasPath_ = false;
            partial_ = false;
            corners_.clear();
        } else if (hasPath_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ref == ag->targetRef &&
                   !ag->partial) {
            // Chasing a target that moves within its polygon needs no new search.
            ag->corridor.moveTargetPosition(at, kind_->query.get(), &kind_->filter);
            // Kept in step with the corridor, because afterCrowd uses targetPos as the last
            // corner.
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
        } else {
            // This only files the request; the crowd searches in its updates. Until afterCrowd
            // sees a valid target, requested_ keeps pathPending true.
            crowd.requestMoveTarget(crowdSlot_, ref, at);
            hasPath_ = true;
            requested_ = true;
        }
        offMesh_ = std::hypot(at[0] - destination_.x, at[2] - destination_.z) > 0.5f;
    }
    dtCrowdAgentParams p = ag->params;
    // Measured on the corners that the last afterCrowd left, or straight to the destination while
    // the path is pending. With a stopping distance of 2 and 2.005 m to go, 0.005 is left and the
    // agent halts.
    float left = remainingDistance() - std::max(stoppingDistance, 0.0f);
    float top = topSpeed();
    // The end of a path that falls short lies on the mesh's rim, which the crowd steers clear
    // of: within a body's width of it is as close as it gets.
    bool halt = isStopped || top <= 0 || !hasPath_ || left <= (partial_ ? body().radius : 0.01f);
    if (!halt && autoBraking && acceleration > 0) top = std::min(top, std::sqrt(2 * acceleration * left));
    p.maxSpeed = halt ? 0.0f : top;
    p.maxAcceleration = acceleration > 0 ? acceleration : 1000.0f;
    if (p.maxSpeed != ag->params.maxSpeed || p.maxAcceleration != ag->params.maxAcceleration)
        crowd.updateAgentParameters(crowdSlot_, &p);
    if (halt) {
        // Halts at once; the others still push it aside.
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
    }
}

void NavMeshAgent::afterCrowd(float dt) {
    if (crowdSlot_ < 0 || !kind_ || !kind_->crowd) return;
    const dtCrowdAgent* ag = kind_->crowd->getAgent(crowdSlot_);
    Transform& t = transform();
    Vec3 pos = toVec(ag->npos);
    // Taken before the object is moved, as it tells the turn below whether the agent got anywhere.
    Vec3 moved = pos - t.position();
    t.setPosition(pos);
    written_ = pos;
    // A halted agent reports no velocity, even while its neighbours push it along.
    velocity_ = ag->params.maxSpeed <= 0 ? Vec3(0) : toVec(ag->vel);
    if (hasPath_ && requested_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID) requested_ = false;
    // The crowd found no way, so the path is given up and the next beforeCrowd halts the agent.
    if (hasPath_ && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        hasPath_ = false;
        requested_ = false;
    }
    // The crowd may well reach its own target and still be short of what was asked: with the
    // destination at x = 10 and the mesh ending at x = 9, offMesh_ makes the path partial.
    partial_ = hasPath_ && !requested_ && (ag->partial || offMesh_);
    corners_.clear();
    if (hasPath_) {
        for (int i = 0; i < ag->ncorners; ++i) corners_.push_back(toVec(&ag->cornerVerts[i * 3]));
        bool ends = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
        // The crowd knows only the next few corners. When the last of them is not the end, the
        // target is added, and the rest of the way counts as a straight line in remainingDistance.
        if (!ends) corners_.push_back(toVec(ag->targetPos));
        // Across, the last corner is the exact point asked for; its height stays that of the mesh.
        if (!partial_) corners_.back() = {destination_.x, corners_.back().y, destination_.z};
        next_ = 0;
    }
    Vec3 flat{velocity_.x, 0, velocity_.z};
    // An agent that is held in place can still have a velocity, and must not turn on the spot
    // because of it.
    if (moved == Vec3(0)) flat = Vec3(0);
    // At 120 degrees per second and a frame of 1/60 s the turn is at most 2 degrees.
    if (updateRotation && length(flat) > 1e-3f)
        t.setRotation(rotateTowards(t.rotation(), lookRotation(flat), std::max(angularSpeed, 0.0f) * dt));
}

}  // namespace gs
