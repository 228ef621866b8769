/*
 * Divides the level's ground into square blocks, remembers which ones have been covered and plans
 * walks over the navigation mesh. ready() lays the blocks out from the mesh's bounds and runs
 * first in the other public queries, so changed geometry brings a fresh layout. visit() ticks
 * blocks off, unexplored() offers the nearest one left with a complete path, and nextStop() turns
 * a goal into the next corner, keeping its path between calls.
 */
#include "game/bot/bot_map.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/nav/nav_mesh.h"

namespace gs {

namespace {
constexpr int kRepathFrames = 30;  // calls between two plans toward the same spot
constexpr float kCornerReached = 0.7f;

float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

BotMap::BotMap(Engine& engine) : engine_(engine) {}

void BotMap::reset() {
    baked_ = false;
    blocksX_ = blocksZ_ = 0;
    explored_.clear();
    spots_.clear();
    corners_.clear();
    // Far from any real goal, so the next nextStop() plans anew.
    pathTo_ = {1e9f, 0, 1e9f};
}

// False while there is no mesh or it has no bounds. A changed geometry hash lays the blocks out
// again and drops what was explored.
bool BotMap::ready() {
    auto* nav = engine_.service<NavMesh>();
    Vec3 lo, hi;
    if (!nav || !nav->bounds(lo, hi)) return false;
    if (baked_ && bakedFor_ == nav->geometryHash()) return true;
    baked_ = true;
    bakedFor_ = nav->geometryHash();
    origin_ = lo;
    blocksX_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / kBlock)));
    blocksZ_ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / kBlock)));
    explored_.assign(static_cast<std::size_t>(blocksX_ * blocksZ_), 0);
    spots_.assign(explored_.size(), Vec3(0));
    // Blocks without walkable ground hold nothing to go and see. The ground counts, not a roof
    // or a crate top above it.
    for (int z = 0; z < blocksZ_; ++z)
        for (int x = 0; x < blocksX_; ++x) {
            const std::size_t b = static_cast<std::size_t>(z * blocksX_ + x);
            Vec3 middle{lo.x + (x + 0.5f) * kBlock, lo.y, lo.z + (z + 0.5f) * kBlock};
            auto spot = nav->nearestPoint(middle, kBlock * 0.5f);
            // The nearest point may lie over the border in a neighbouring block; it then counts
            // for that block, not this one.
            if (spot && blockOf(*spot) == static_cast<int>(b))
                spots_[b] = *spot;
            else
                explored_[b] = 1;
        }
    return true;
}

int BotMap::blockOf(Vec3 p) const {
    int x = static_cast<int>(std::floor((p.x - origin_.x) / kBlock));
    int z = static_cast<int>(std::floor((p.z - origin_.z) / kBlock));
    if (x < 0 || z < 0 || x >= blocksX_ || z >= blocksZ_) return -1;
    return z * blocksX_ + x;
}

void BotMap::visit(Vec3 at, float radius) {
    if (!ready()) return;
    // Samples half a block apart, so no block well inside the circle is stepped over.
    const float step = kBlock * 0.5f;
    for (float dz = -radius; dz <= radius; dz += step)
        for (float dx = -radius; dx <= radius; dx += step) {
            if (dx * dx + dz * dz > radius * radius) continue;
            int b = blockOf(at + Vec3{dx, 0, dz});
            if (b >= 0) explored_[static_cast<std::size_t>(b)] = 1;
        }
}

Vec3 BotMap::nextStop(Vec3 from, Vec3 to) {
    auto* nav = engine_.service<NavMesh>();
    if (!nav || !ready()) return to;
    // A kept path serves 30 calls; the 31st plans again, as does a goal moved by more than a metre
    // or a path used up.
    if (flatDistance(to, pathTo_) > 1.0f || ++pathAge_ > kRepathFrames || corners_.empty()) {
        pathAge_ = 0;
        pathTo_ = to;
        corners_.clear();
        if (!nav->findPath(from, to, corners_)) corners_.clear();
    }
    // Drops corners already reached, or the bot would turn back to them.
    while (!corners_.empty() && flatDistance(corners_.front(), from) < kCornerReached)
        corners_.erase(corners_.begin());
    return corners_.empty() ? to : corners_.front();
}

std::optional<Vec3> BotMap::unexplored(Vec3 from) {
    auto* nav = engine_.service<NavMesh>();
    if (!nav || !ready()) return std::nullopt;
    bool startedOver = false;
    // Each round returns, rules out one unreachable block or starts over, so the cap bounds the
    // number of path searches in one call.
    for (int tries = 0; tries < 64; ++tries) {
        float best = 1e30f;
        int pick = -1;
        for (std::size_t b = 0; b < explored_.size(); ++b) {
            if (explored_[b]) continue;
            float d = flatDistance(spots_[b], from);
            if (d < best) best = d, pick = static_cast<int>(b);
        }
        if (pick < 0) {
            // All seen: start over once, the zombies may have moved.
            if (startedOver) return std::nullopt;
            startedOver = true;
            // Forces ready() to lay the blocks out again, which clears explored_.
            baked_ = false;
            if (!ready()) return std::nullopt;
            continue;
        }
        std::vector<Vec3> corners;
        bool complete = false;
        Vec3 spot = spots_[static_cast<std::size_t>(pick)];
        if (!nav->findPath(from, spot, corners, &complete)) return std::nullopt;  // we are off the mesh
        if (complete) return spot;
        // Out of reach from here: nothing to see there.
        explored_[static_cast<std::size_t>(pick)] = 1;
    }
    return std::nullopt;
}

}  // namespace gs
