#pragma once
// One short line over whatever screen is up, for what the player must know wherever they are
// (progress that cannot be saved, then saved again). The renderer draws it above everything.
#include <limits>
#include <string>

namespace gs {

struct ScreenNotice {
    static constexpr double kUntilCleared = std::numeric_limits<double>::infinity();

    // Shows `line` until the real time `until` (seconds since start), replacing any other.
    void show(std::string line, double until) {
        text = std::move(line);
        this->until = until;
    }
    void clear() { text.clear(); }
    bool showing(double now) const { return !text.empty() && now < until; }

    std::string text;
    double until = 0;
};

}  // namespace gs
