#pragma once
// The bot's sense of the place, as a player builds one by looking around: where one can walk
// (the level's navigation mesh, the one the zombies walk), which ground it has already been
// over, and the way round obstacles to a spot it wants to reach.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/math.h"

namespace gs {

class Engine;

class BotMap {
public:
    explicit BotMap(Engine& engine);

    // Forgets the place (a new level).
    void reset();
    // The ground within `radius` of `at` counts as explored.
    void visit(Vec3 at, float radius);
    // Where to walk next on the way from `from` to `to`: a corner round what is in the way, or
    // `to` itself when the grid knows no better.
    Vec3 nextStop(Vec3 from, Vec3 to);
    // The nearest ground not explored yet that can be walked to; starts over once all is seen.
    std::optional<Vec3> unexplored(Vec3 from);

private:
    static constexpr float kBlock = 4.0f;  // side of an explored block, metres
    bool ready();
    int blockOf(Vec3 p) const;

    Engine& engine_;
    bool baked_ = false;
    std::uint64_t bakedFor_ = 0;  // the level geometry the blocks were laid out for
    Vec3 origin_{0, 0, 0};
    int blocksX_ = 0, blocksZ_ = 0;
    std::vector<char> explored_;
    std::vector<Vec3> spots_;  // the walkable point nearest each block's middle
    std::vector<Vec3> corners_;
    Vec3 pathTo_{1e9f, 0, 1e9f};
    int pathAge_ = 0;
};

}  // namespace gs
