/*
 * Walks an object along a list of corners planned on a NavGrid. A new destination or a warp
 * usually just marks the path as pending; the next update with time to spend plans it, ramps the
 * speed and spends the frame's travel corner by corner. The corners, the next_ index and the path
 * flags are shared by these steps and must change together, since update and remainingDistance
 * read them as one state.
 */
#include "bench/baseline/grid_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/nav_grid.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace gs {

namespace {
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

bool GridAgent::setDestination(Vec3 target) {
    if (!isActiveAndEnabled() || !finite(target)) return false;
    // Chasing a target that moves within its cell needs no new search: move the last corner.
    if (hasPath_ && !pending_ && !partial_ && !corners_.empty()) {
        auto* grid = grid_;
        int ax, az, bx, bz;
        if (grid && !grid->empty() && grid->cellOf(destination_, ax, az) && grid->cellOf(target, bx, bz) &&
            ax == bx && az == bz) {
            // Only x and z follow the target; the corner keeps the height the search gave it.
            // Pending and partial paths never get here, because their last corner need not belong
            // to the current destination.
            corners_.back() = {target.x, corners_.back().y, target.z};
            destination_ = target;
            return true;
        }
    }
    destination_ = target;
    pending_ = true;
    return true;
}

void GridAgent::plan() {
    pending_ = false;
    corners_.clear();
    next_ = 0;
    partial_ = false;
    // -1 means no bake stands behind the path, so update skips its check for a changed grid.
    plannedOn_ = -1;
    auto* grid = grid_;
    Vec3 from = transform().position();
    if (!grid || !grid->refresh()) {
        // No level to plan on: open ground, straight there.
        corners_.push_back(destination_);
        hasPath_ = true;
        return;
    }
    bool complete = false;
    hasPath_ = grid->findPath(from, destination_, corners_, &complete);
    plannedOn_ = grid->bakes();
    partial_ = hasPath_ && !complete;
}

float GridAgent::remainingDistance() const {
    Vec3 pos = transform().position();
    if (pending_) return distance(pos, destination_);
    if (!hasPath_) return 0;
    float d = 0;
    // Sums the leg to the next corner, then each leg between corners: from (0,0,0) through (3,0,0)
    // to (3,0,4) gives 3 + 4 = 7.
    for (std::size_t i = next_; i < corners_.size(); ++i) {
        d += distance(pos, corners_[i]);
        pos = corners_[i];
    }
    return d;
}

void GridAgent::resetPath() {
    corners_.clear();
    next_ = 0;
    hasPath_ = false;
    pending_ = false;
    partial_ = false;
    currentSpeed_ = 0;
    velocity_ = Vec3(0);
}

bool GridAgent::warp(Vec3 position) {
    if (!finite(position)) return false;
    transform().setPosition(position);
    if (hasPath_ || pending_) pending_ = true;
    currentSpeed_ = 0;
    velocity_ = Vec3(0);
    return true;
}

void GridAgent::onDisable() {
    currentSpeed_ = 0;
    velocity_ = Vec3(0);
}

void GridAgent::update() {
    float dt = engine().clock().deltaTime;
    // Returning here also keeps moved / dt below from dividing by zero; a pending path waits for a
    // later frame.
    if (dt <= 0) return;
    // A level that changed under the path (a door shut, a wall gone) means planning again.
    if (hasPath_ && !pending_ && plannedOn_ >= 0)
        if (auto* grid = grid_; grid && (grid->refresh(), grid->bakes() != plannedOn_)) pending_ = true;
    if (pending_) plan();
    if (!hasPath_ || isStopped || next_ >= corners_.size()) {
        currentSpeed_ = 0;
        velocity_ = Vec3(0);
        return;
    }
    Transform& t = transform();
    float left = remainingDistance() - std::max(stoppingDistance, 0.0f);
    if (left <= 1e-4f) {
        currentSpeed_ = 0;
        velocity_ = Vec3(0);
        return;
    }
    float top = std::max(speed, 0.0f);
    // sqrt(2 * a * d) is the highest speed that can still brake to zero within d: at acceleration
    // 8 with 0.25 left, the cap is 2 units per second.
    if (autoBraking && acceleration > 0) top = std::min(top, std::sqrt(2 * acceleration * left));
    currentSpeed_ = acceleration > 0 ? moveTowards(currentSpeed_, top, acceleration * dt) : top;
    // Walk the path by this frame's distance, never past the stopping point.
    float travel = std::min(currentSpeed_ * dt, left);
    Vec3 pos = t.position(), start = pos;
    while (travel > 1e-6f && next_ < corners_.size()) {
        Vec3 to = corners_[next_];
        float d = distance(pos, to);
        // A corner at zero distance is consumed here, so the division by d below sees only d >
        // travel > 0.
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
    Vec3 moved = pos - start;
    velocity_ = moved / dt;
    // Height is dropped so that a slope does not tilt the agent, and a near-zero vector gives no
    // direction to turn to.
    Vec3 flat{moved.x, 0, moved.z};
    if (updateRotation && length(flat) > 1e-5f)
        t.setRotation(rotateTowards(t.rotation(), lookRotation(flat), std::max(angularSpeed, 0.0f) * dt));
}

}  // namespace gs
