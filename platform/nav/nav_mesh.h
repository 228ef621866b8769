#pragma once
// The level's navigation mesh and the crowd that walks it. The mesh is baked from the level's
// static solid colliders, one per kind of agent (its radius and height), and baked again when
// that geometry changes; a level seen before comes back from the cache of bakes without a new
// bake (the trains of the rail yard come and go all the time). Each kind's agents walk as one
// crowd: they steer round each other and keep apart, each at its own speed.
//
// A game that names a cache folder keeps every bake there, so a level it has seen on an earlier
// run loads without one.
//
// Nothing outside this module sees the library underneath; everything here is in world space.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace gs {

class NavMeshAgent;

// The body an agent kind stands for: how far from walls it keeps, how much room it needs above
// the floor and the largest step it walks up.
struct NavAgentKind {
    float radius = 0.4f;
    float height = 1.8f;
    float maxClimb = 0.45f;
    bool operator==(const NavAgentKind&) const = default;
};

struct NavMeshSettings {
    float cellSize = 0.2f;     // across; the mesh follows walls to this
    float cellHeight = 0.02f;  // up; agents stand this close to the true floor
    float maxSlope = 45.0f;    // degrees
    float reach = 2.0f;        // how far off the mesh a query's end may lie and still be taken
    int maxCached = 8;         // bakes kept for geometry that comes back
    std::string cacheDir;      // where bakes are kept between runs, by the hash of what they were
                               // baked from; empty: none kept
};

// A way between two points that the floor does not join (a jump down, a ladder), walked
// straight from `start` to `end` (and back when `bidirectional`).
struct NavLink {
    Vec3 start{0, 0, 0};
    Vec3 end{0, 0, 0};
    float radius = 0.5f;  // how near its ends an agent must be to take it
    bool bidirectional = true;
};

class NavMesh : public Subsystem {
public:
    explicit NavMesh(Engine* engine = nullptr, NavMeshSettings settings = {});
    ~NavMesh() override;

    const NavMeshSettings& settings() const { return settings_; }
    void setCacheDir(std::string dir) { settings_.cacheDir = std::move(dir); }

    // Bakes again if the level geometry changed since the last bake. False when there is none.
    bool refresh(const NavAgentKind& kind = {});
    // A level given as triangles (x, y, z per vertex; three indices per triangle, facing up
    // where they are floor) instead of the physics world's colliders, with its links.
    void setGeometry(std::vector<float> vertices, std::vector<int> triangles,
                     std::vector<NavLink> links = {});
    // Links added to what the colliders give; set before the next bake.
    void setLinks(std::vector<NavLink> links);

    // Corners from `from` to `to` (the first corner is the next one to walk to; the last is
    // `to` on the mesh, or the reachable point nearest to it when `to` cannot be reached).
    // False when either end is farther than the settings' reach from the mesh.
    bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* complete = nullptr,
                  const NavAgentKind& kind = {});
    // The point of the mesh nearest to `p` within `reach` across (and a little more up and down).
    std::optional<Vec3> nearestPoint(Vec3 p, float reach, const NavAgentKind& kind = {});
    // The box round the walkable mesh. False when there is none.
    bool bounds(Vec3& lo, Vec3& hi, const NavAgentKind& kind = {});
    // The outline of every polygon of the mesh (closed: the first point comes again at the end)
    // and every link (its two ends), for drawing.
    void outlines(std::vector<std::vector<Vec3>>& lines, const NavAgentKind& kind = {});
    // The agents switched on, in the order the crowd steps them.
    const std::vector<NavMeshAgent*>& agents() const;

    long bakes() const { return bakes_; }          // bakes done (a cached bake brought back is none)
    long bakesRead() const { return bakesRead_; }  // bakes read from the cache folder
    double lastBakeMs() const { return bakeMs_; }  // how long the last bake took
    std::uint64_t geometryHash() const { return hash_; }

    // The crowd's step, once a frame after the behaviours' updates.
    void afterUpdate() override;
    void onComponentEnabled(Component& c) override;
    void onComponentDisabled(Component& c) override;
    // Steps every agent's crowd by `dt` seconds (what afterUpdate does with the frame time).
    void stepCrowds(float dt);

    struct Impl;

private:
    friend class NavMeshAgent;
    Engine* engine_;
    NavMeshSettings settings_;
    std::unique_ptr<Impl> impl_;
    std::vector<NavMeshAgent*> agents_;  // switched on, in the order they came
    long bakes_ = 0;
    long bakesRead_ = 0;
    double bakeMs_ = 0;
    std::uint64_t hash_ = 0;
};

}  // namespace gs
