#pragma once
// The bot's sense of the place, as a player builds one by looking around: where one can walk
// (a walkable grid baked from the level's solid geometry), which ground it has already been
// over, and the way round obstacles to a spot it wants to reach.
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_grid.h"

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
    static constexpr int kBlock = 8;  // grid cells per explored block side (4 m)
    bool ready();
    int blockOf(Vec3 p) const;

    NavGrid grid_;
    bool baked_ = false;
    int blocksX_ = 0, blocksZ_ = 0;
    std::vector<char> explored_;
    std::vector<Vec3> corners_;
    Vec3 pathTo_{1e9f, 0, 1e9f};
    int pathAge_ = 0;
};

}  // namespace gs
