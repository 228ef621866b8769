#include "game/bot/bot_map.h"

#include <cmath>

#include "platform/core/engine.h"

namespace gs {

namespace {
constexpr int kRepathFrames = 30;  // calls between two plans toward the same spot
constexpr float kCornerReached = 0.7f;

float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

BotMap::BotMap(Engine& engine) : grid_(&engine) {}

void BotMap::reset() {
    baked_ = false;
    blocksX_ = blocksZ_ = 0;
    explored_.clear();
    corners_.clear();
    pathTo_ = {1e9f, 0, 1e9f};
}

bool BotMap::ready() {
    if (!grid_.refresh()) return false;
    int bx = (grid_.width() + kBlock - 1) / kBlock, bz = (grid_.depth() + kBlock - 1) / kBlock;
    if (!baked_ || bx != blocksX_ || bz != blocksZ_) {
        baked_ = true;
        blocksX_ = bx;
        blocksZ_ = bz;
        explored_.assign(static_cast<std::size_t>(bx * bz), 0);
        // Blocks without a walkable cell hold nothing to go and see.
        for (int z = 0; z < bz; ++z)
            for (int x = 0; x < bx; ++x) {
                bool any = false;
                for (int cz = z * kBlock; cz < (z + 1) * kBlock && !any; ++cz)
                    for (int cx = x * kBlock; cx < (x + 1) * kBlock && !any; ++cx)
                        any = grid_.walkable(cx, cz);
                if (!any) explored_[static_cast<std::size_t>(z * bx + x)] = 1;
            }
    }
    return true;
}

int BotMap::blockOf(Vec3 p) const {
    int x = 0, z = 0;
    if (!grid_.cellOf(p, x, z)) return -1;
    return (z / kBlock) * blocksX_ + x / kBlock;
}

void BotMap::visit(Vec3 at, float radius) {
    if (!ready()) return;
    const float step = grid_.cellSize() * kBlock;
    for (float dz = -radius; dz <= radius; dz += step * 0.5f)
        for (float dx = -radius; dx <= radius; dx += step * 0.5f) {
            if (dx * dx + dz * dz > radius * radius) continue;
            int b = blockOf(at + Vec3{dx, 0, dz});
            if (b >= 0) explored_[static_cast<std::size_t>(b)] = 1;
        }
}

Vec3 BotMap::nextStop(Vec3 from, Vec3 to) {
    if (!ready()) return to;
    if (flatDistance(to, pathTo_) > 1.0f || ++pathAge_ > kRepathFrames || corners_.empty()) {
        pathAge_ = 0;
        pathTo_ = to;
        corners_.clear();
        if (!grid_.findPath(from, to, corners_)) corners_.clear();
    }
    while (!corners_.empty() && flatDistance(corners_.front(), from) < kCornerReached)
        corners_.erase(corners_.begin());
    return corners_.empty() ? to : corners_.front();
}

std::optional<Vec3> BotMap::unexplored(Vec3 from) {
    if (!ready()) return std::nullopt;
    bool startedOver = false;
    for (int tries = 0; tries < 64; ++tries) {
        float best = 1e30f;
        std::optional<Vec3> pick;
        int pickIndex = -1;
        for (int z = 0; z < blocksZ_; ++z)
            for (int x = 0; x < blocksX_; ++x) {
                const int b = z * blocksX_ + x;
                if (explored_[static_cast<std::size_t>(b)]) continue;
                // The walkable cell nearest the block's middle stands for it.
                std::optional<Vec3> c;
                float nearest = 1e30f;
                for (int cz = z * kBlock; cz < std::min((z + 1) * kBlock, grid_.depth()); ++cz)
                    for (int cx = x * kBlock; cx < std::min((x + 1) * kBlock, grid_.width()); ++cx) {
                        if (!grid_.walkable(cx, cz)) continue;
                        float m = std::abs(cx - (x * kBlock + kBlock / 2)) +
                                  std::abs(cz - (z * kBlock + kBlock / 2));
                        if (m < nearest) {
                            nearest = m;
                            c = grid_.cellCenter(cx, cz);
                        }
                    }
                if (!c) continue;
                float d = flatDistance(*c, from);
                if (d < best) {
                    best = d;
                    pick = c;
                    pickIndex = b;
                }
            }
        if (!pick) {
            // All seen: start over once, the zombies may have moved.
            if (startedOver) return std::nullopt;
            startedOver = true;
            baked_ = false;
            if (!ready()) return std::nullopt;
            continue;
        }
        std::vector<Vec3> corners;
        bool complete = false;
        if (!grid_.findPath(from, *pick, corners, &complete)) return std::nullopt;  // we are off the grid
        if (complete) return pick;
        // Out of reach from here: nothing to see there.
        explored_[static_cast<std::size_t>(pickIndex)] = 1;
    }
    return std::nullopt;
}

}  // namespace gs
