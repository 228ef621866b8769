/*
 * Turns static colliders, or cells handed in directly, into a grid of floor heights and finds
 * paths over it. A query refreshes the grid, snaps both ends to walkable cells, tries the straight
 * line, and only then runs A* and straightens the result. Blocked cells hold NaN in floor_, and
 * moves between cells are judged by step, so the climb limit applies alike to the search and the
 * line checks. Queries write to shared buffers and may bake, so one grid must not run two findPath
 * calls at once.
 */
#include "platform/nav/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace gs {

namespace {
constexpr float kBlocked = std::numeric_limits<float>::quiet_NaN();
constexpr float kDiagonal = 1.41421356f;
}  // namespace

NavGrid::NavGrid(Engine* engine, NavGridSettings settings) : engine_(engine), settings_(settings) {}

// A grid from setCells is not baked again, but step reads maxClimb from the settings, so a new
// climb limit applies to it at once.
void NavGrid::setSettings(NavGridSettings s) {
    settings_ = s;
    bakedVersion_ = 0;  // bake again with them
}

bool NavGrid::walkable(int x, int z) const {
    return x >= 0 && z >= 0 && x < width_ && z < depth_ && !std::isnan(floor_[index(x, z)]);
}

float NavGrid::floorAt(int x, int z) const {
    return walkable(x, z) ? floor_[index(x, z)] : kBlocked;
}

bool NavGrid::cellOf(Vec3 p, int& x, int& z) const {
    // Clamped before the cast: a point far off the grid must not overflow the cell index.
    auto along = [&](float v, float o) {
        return static_cast<int>(std::clamp(std::floor((v - o) / cell_), -1e6f, 1e6f));
    };
    x = along(p.x, origin_.x);
    z = along(p.z, origin_.z);
    return x >= 0 && z >= 0 && x < width_ && z < depth_;
}

Vec3 NavGrid::cellCenter(int x, int z) const {
    float y = walkable(x, z) ? floor_[index(x, z)] : origin_.y;
    return {origin_.x + (x + 0.5f) * cell_, y, origin_.z + (z + 0.5f) * cell_};
}

void NavGrid::setCells(Vec3 origin, int width, int depth, float cellSize, std::vector<float> floor) {
    manual_ = true;
    origin_ = origin;
    cell_ = cellSize > 0 ? cellSize : settings_.cellSize;
    // A size that disagrees with the floor data leaves an empty grid, so a cell within width_ and
    // depth_ has an entry in floor_.
    if (width <= 0 || depth <= 0 || floor.size() != static_cast<std::size_t>(width) * depth) {
        width_ = depth_ = 0;
        floor_.clear();
        return;
    }
    width_ = width;
    depth_ = depth;
    floor_ = std::move(floor);
    ++bakes_;
}

bool NavGrid::refresh() {
    if (manual_) return !empty();
    PhysicsWorld* world = engine_ ? engine_->service<PhysicsWorld>() : nullptr;
    if (!world) return false;
    std::uint64_t version = world->staticVersion();
    if (version != bakedVersion_) {
        bake(*world);
        bakedVersion_ = version;
    }
    return !empty();
}

void NavGrid::bake(PhysicsWorld& world) {
    ++bakes_;
    width_ = depth_ = 0;
    floor_.clear();
    Vec3 lo, hi;
    if (!world.staticBounds(lo, hi)) return;
    cell_ = std::max(settings_.cellSize, 0.05f);
    auto count = [&](float c, float extent) { return std::max(1, static_cast<int>(std::ceil(extent / c))); };
    // Doubles the cell until the count fits: 1000 by 1000 at 0.5 needs 4,000,000 cells, over the
    // default 1,048,576, so the size becomes 1.0 with 1,000,000 cells.
    while (static_cast<long>(count(cell_, hi.x - lo.x)) * count(cell_, hi.z - lo.z) > settings_.maxCells)
        cell_ *= 2;
    origin_ = {lo.x, lo.y, lo.z};
    width_ = count(cell_, hi.x - lo.x);
    depth_ = count(cell_, hi.z - lo.z);
    floor_.assign(static_cast<std::size_t>(width_) * depth_, kBlocked);
    const float top = hi.y + 1.0f, reach = hi.y - lo.y + 2.0f;
    // The clearance box starts maxClimb above the floor, so steps low enough to walk up do not
    // block a cell. With the defaults room is 1.35 and the box spans 0.45 to 1.8 above the floor.
    const float room = std::max(settings_.agentHeight - settings_.maxClimb, 0.1f);
    // Half a cell plus the radius keeps clearance from anywhere in the cell, not just its centre:
    // 0.25 + 0.3 = 0.55 by default.
    const float half = cell_ * 0.5f + settings_.agentRadius;
    for (int z = 0; z < depth_; ++z)
        for (int x = 0; x < width_; ++x) {
            Vec3 c = cellCenter(x, z);
            auto hit = world.raycastStatic({c.x, top, c.z}, vec3::down, reach);
            if (!hit || hit->normal.y < 0.5f) continue;  // no floor, or too steep to stand on
            float y = hit->point.y;
            Vec3 body{c.x, y + settings_.maxClimb + room * 0.5f, c.z};
            if (world.checkStaticBox(body, {half, room * 0.5f, half})) continue;
            floor_[index(x, z)] = y;
        }
}

// Both indices must lie inside the grid. A blocked `from` fails too, since a comparison with NaN
// is false.
bool NavGrid::step(int from, int to) const {
    float a = floor_[from], b = floor_[to];
    return !std::isnan(b) && std::abs(a - b) <= settings_.maxClimb;
}

// Clamps a point a little off the grid to its edge, then searches square rings outward. The first
// ring with a walkable cell wins; squared distance decides only within that ring. The grid must
// not be empty, or the clamp has no valid range.
bool NavGrid::nearestWalkable(int& x, int& z, int radius) const {
    if (x < -radius || z < -radius || x >= width_ + radius || z >= depth_ + radius) return false;
    x = std::clamp(x, 0, width_ - 1);
    z = std::clamp(z, 0, depth_ - 1);
    if (walkable(x, z)) return true;
    for (int r = 1; r <= radius; ++r) {
        int bestX = -1, bestZ = -1, best = std::numeric_limits<int>::max();
        for (int dz = -r; dz <= r; ++dz)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != r || !walkable(x + dx, z + dz)) continue;
                int d = dx * dx + dz * dz;
                if (d < best) best = d, bestX = x + dx, bestZ = z + dz;
            }
        if (bestX >= 0) {
            x = bestX;
            z = bestZ;
            return true;
        }
    }
    return false;
}

// Walks the cells under the segment between two cell centers (touching corners included).
bool NavGrid::clearLine(int ax, int az, int bx, int bz) const {
    int x = ax, z = az;
    int dx = std::abs(bx - ax), dz = std::abs(bz - az);
    int sx = bx > ax ? 1 : -1, sz = bz > az ? 1 : -1;
    int error = dx - dz;
    int prev = index(x, z);
    // n counts the single-axis moves left; a diagonal move covers both axes and so uses up two.
    // For dx 3 and dz 3, n starts at 6 and three diagonal moves finish the line.
    for (int n = dx + dz; n > 0; --n) {
        int e2 = 2 * error;
        if (e2 > -dz && e2 < dx) {
            // The line passes exactly through a corner: both cells beside it must be open.
            if (!step(prev, index(x + sx, z)) || !step(prev, index(x, z + sz))) return false;
            error += -dz + dx;
            x += sx;
            z += sz;
            --n;
        } else if (e2 > -dz) {
            error -= dz;
            x += sx;
        } else {
            error += dx;
            z += sz;
        }
        int here = index(x, z);
        if (!step(prev, here)) return false;
        prev = here;
    }
    return true;
}

bool NavGrid::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* complete) {
    corners.clear();
    if (complete) *complete = false;
    auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!finite(from) || !finite(to) || !refresh()) return false;
    int sx, sz, gx, gz;
    cellOf(from, sx, sz);
    bool toOnGrid = cellOf(to, gx, gz);
    const int askedX = gx, askedZ = gz;
    const int reach = std::max(2, static_cast<int>(std::ceil(2.0f / cell_)));
    if (!nearestWalkable(sx, sz, reach) || !nearestWalkable(gx, gz, reach)) return false;
    // The exact target is used only if its own cell was walkable. A snapped goal ends at the cell
    // centre instead, since `to` may lie in a blocked cell.
    const bool exactGoal = toOnGrid && gx == askedX && gz == askedZ;
    // In sight along walkable cells: the straight line is the path, and no search is needed
    // (most of a crowd chasing the player across open ground).
    if (clearLine(sx, sz, gx, gz)) {
        Vec3 last = cellCenter(gx, gz);
        if (exactGoal) last = {to.x, last.y, to.z};
        corners.push_back(last);
        if (complete) *complete = true;
        return true;
    }

    const std::size_t n = floor_.size();
    if (g_.size() != n) {
        g_.assign(n, 0);
        parent_.assign(n, -1);
        seen_.assign(n, 0);
        closed_.assign(n, 0);
        stamp_ = 0;
    }
    // A cell counts as seen or closed only if its mark equals the current stamp, so raising the
    // stamp resets the whole grid without clearing it.
    if (++stamp_ == 0) {  // wrapped: start the stamps afresh
        std::fill(seen_.begin(), seen_.end(), 0);
        std::fill(closed_.begin(), closed_.end(), 0);
        stamp_ = 1;
    }
    auto heuristic = [&](int x, int z) {
        int dx = std::abs(x - gx), dz = std::abs(z - gz);
        // Octile distance, nudged up a hair so ties go to the cell nearer the goal.
        return (static_cast<float>(std::max(dx, dz) - std::min(dx, dz)) + kDiagonal * std::min(dx, dz)) *
               1.001f;
    };
    // The standard heap keeps the greatest on top, so this reversed comparison brings up the
    // lowest f.
    auto less = [](const Open& a, const Open& b) { return a.f > b.f; };
    heap_.clear();
    const int start = index(sx, sz), goal = index(gx, gz);
    g_[start] = 0;
    parent_[start] = -1;
    seen_[start] = stamp_;
    heap_.push_back({heuristic(sx, sz), start});
    int best = start;
    float bestH = heuristic(sx, sz);
    static constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), less);
        int cur = heap_.back().cell;
        heap_.pop_back();
        if (closed_[cur] == stamp_) continue;  // an outdated entry
        closed_[cur] = stamp_;
        int cx = cur % width_, cz = cur / width_;
        float h = heuristic(cx, cz);
        // Keeps the closed cell with the lowest heuristic, where the path ends if the goal is
        // never closed.
        if (h < bestH) bestH = h, best = cur;
        if (cur == goal) break;
        for (int k = 0; k < 8; ++k) {
            int nx = cx + kDx[k], nz = cz + kDz[k];
            if (nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) continue;
            int next = index(nx, nz);
            if (closed_[next] == stamp_ || !step(cur, next)) continue;
            // No cutting corners past a blocked cell.
            if (k >= 4 && (!step(cur, index(nx, cz)) || !step(cur, index(cx, nz)))) continue;
            float cost = g_[cur] + (k >= 4 ? kDiagonal : 1.0f);
            // A cheaper route pushes a second entry instead of changing the old one, which the
            // closed check above later skips.
            if (seen_[next] == stamp_ && cost >= g_[next]) continue;
            seen_[next] = stamp_;
            g_[next] = cost;
            parent_[next] = cur;
            heap_.push_back({cost + heuristic(nx, nz), next});
            std::push_heap(heap_.begin(), heap_.end(), less);
        }
    }
    bool reached = closed_[goal] == stamp_;
    int end = reached ? goal : best;
    // A partial path still returns true, so only `complete` tells a caller that the goal was not
    // reached.
    if (complete) *complete = reached;

    cells_.clear();
    for (int c = end; c >= 0; c = parent_[c]) cells_.push_back(c);
    std::reverse(cells_.begin(), cells_.end());
    // Pull the path straight: from each kept cell, skip ahead while the line stays clear.
    std::size_t anchor = 0;
    while (anchor + 1 < cells_.size()) {
        std::size_t next = anchor + 1;
        int ax = cells_[anchor] % width_, az = cells_[anchor] / width_;
        // The adjacent cell needs no check, as the search already stepped to it. Skipping stops at
        // the first cell out of sight, even if a later one would be visible.
        while (next + 1 < cells_.size() &&
               clearLine(ax, az, cells_[next + 1] % width_, cells_[next + 1] / width_))
            ++next;
        corners.push_back(cellCenter(cells_[next] % width_, cells_[next] / width_));
        anchor = next;
    }
    Vec3 last = cellCenter(end % width_, end / width_);
    if (reached && exactGoal) last = {to.x, last.y, to.z};
    // No corners exist when the path is the start cell alone, as when the start is walled in; that
    // cell's centre then becomes the only corner.
    if (corners.empty())
        corners.push_back(last);
    else
        corners.back() = last;
    return true;
}

}  // namespace gs
