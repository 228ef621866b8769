#pragma once
// A walkable grid: what NavMesh walks on in builds without the nav mesh library (the browser
// build), and the benchmarks' baseline for the nav mesh. It is baked from the level's static solid
// colliders (downward rays find the floor; a cell is blocked where something stands within the
// agent's height above it) and baked again, lazily, when that geometry changes. Paths are A* over
// eight neighbours, then pulled straight where the line between two cells is clear.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace gs {

class Engine;
class PhysicsWorld;

struct NavGridSettings {
    float cellSize = 0.5f;
    float agentRadius = 0.3f;  // clearance kept from walls
    float agentHeight = 1.8f;  // room needed above the floor
    float maxClimb = 0.45f;    // largest floor step between neighbouring cells
    int maxCells = 1 << 20;    // a larger level is baked at a coarser cell size
};

class NavGrid {
public:
    explicit NavGrid(Engine* engine = nullptr, NavGridSettings settings = {});

    const NavGridSettings& settings() const { return settings_; }
    void setSettings(NavGridSettings s);

    // Bakes again if the level geometry changed since the last bake. False when there is none.
    bool refresh();
    // A grid given cell by cell: `floor` holds a height per cell (row after row along x), NaN
    // where the cell is blocked. `origin` is the corner of cell (0, 0) at the lowest x and z.
    void setCells(Vec3 origin, int width, int depth, float cellSize, std::vector<float> floor);

    // Corners from `from` to `to` (the first corner is the next one to walk to; the last is
    // `to` on the floor, or the reachable cell nearest to it when `to` cannot be reached).
    // False when either end is off the walkable grid.
    bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* complete = nullptr);

    bool empty() const { return width_ == 0 || depth_ == 0; }
    int width() const { return width_; }
    int depth() const { return depth_; }
    float cellSize() const { return cell_; }
    bool walkable(int x, int z) const;
    float floorAt(int x, int z) const;
    bool cellOf(Vec3 p, int& x, int& z) const;
    Vec3 cellCenter(int x, int z) const;
    long bakes() const { return bakes_; }

private:
    int index(int x, int z) const { return z * width_ + x; }
    bool step(int from, int to) const;  // walkable neighbour within the climb limit
    bool nearestWalkable(int& x, int& z, int radius) const;
    bool clearLine(int ax, int az, int bx, int bz) const;
    void bake(PhysicsWorld& world);

    Engine* engine_;
    NavGridSettings settings_;
    Vec3 origin_{0, 0, 0};
    int width_ = 0, depth_ = 0;
    float cell_ = 0.5f;
    std::vector<float> floor_;
    std::uint64_t bakedVersion_ = 0;
    bool manual_ = false;
    long bakes_ = 0;

    // Search buffers, kept between queries so a search allocates nothing per node.
    struct Open {
        float f;
        int cell;
    };
    std::vector<Open> heap_;
    std::vector<float> g_;
    std::vector<int> parent_;
    std::vector<std::uint32_t> seen_, closed_;
    std::uint32_t stamp_ = 0;
    std::vector<int> cells_;
};

}  // namespace gs
