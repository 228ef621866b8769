/*
 * Takes an agent's requests for a destination and, when there is no mesh to walk on, moves it
 * there in a straight line. Requests only raise pending_; the path itself is made in a later crowd
 * step, by walkStraight here or by beforeCrowd through the crowd. Positions that are not finite
 * are refused before they reach either.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_shared.h"

// The crowd's side of the agent lives with the crowd, in nav_mesh.cpp.

namespace gs {

bool NavMeshAgent::setDestination(Vec3 target) {
    if (!isActiveAndEnabled() || !navFinite(target)) return false;
    destination_ = target;
    pending_ = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    Vec3 pos = transform().position();
    // Until the new path is in, corners_ may still hold the old one, so a straight line stands in.
    // Otherwise the legs add up: from (0,0,0), corners (3,0,0) and (3,0,4) give 3 + 4 = 7.
    if (pathPending()) return distance(pos, destination_);
    if (!hasPath_) return 0;
    float d = 0;
    for (std::size_t i = next_; i < corners_.size(); ++i) {
        d += distance(pos, corners_[i]);
        pos = corners_[i];
    }
    return d;
}

bool NavMeshAgent::warp(Vec3 position) {
    if (!navFinite(position)) return false;
    transform().setPosition(position);
    if (hasPath_ || pending_) pending_ = true;
    currentSpeed_ = 0;
    velocity_ = Vec3(0);
    return true;
}

void NavMeshAgent::onDisable() {
    currentSpeed_ = 0;
    velocity_ = Vec3(0);
}

void NavMeshAgent::onDestroy() {
    if (nav_ && listed_ >= 0) nav_->onComponentDisabled(*this);
}

// Where there is no mesh to walk (no level loaded), open ground: straight to the destination.
void NavMeshAgent::walkStraight(float dt) {
    if (pending_) {
        pending_ = false;
        corners_.assign(1, destination_);
        next_ = 0;
        hasPath_ = true;
        partial_ = false;
    }
    if (!hasPath_ || isStopped || corners_.empty()) {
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
    // The speed from which braking at `acceleration` comes to rest within the distance left: with
    // 8 and 1 m left it is sqrt(16) = 4, with 0.25 m left it is 2.
    if (autoBraking && acceleration > 0) top = std::min(top, std::sqrt(2 * acceleration * left));
    currentSpeed_ = acceleration > 0 ? moveTowards(currentSpeed_, top, acceleration * dt) : top;
    Vec3 pos = t.position(), start = pos;
    // Capped by `left`, so a long frame cannot carry the agent past its stopping distance.
    pos = moveTowards(pos, corners_.back(), std::min(currentSpeed_ * dt, left));
    t.setPosition(pos);
    written_ = pos;
    Vec3 moved = pos - start;
    velocity_ = moved / dt;
    Vec3 flat{moved.x, 0, moved.z};
    if (updateRotation && length(flat) > 1e-5f)
        t.setRotation(rotateTowards(t.rotation(), lookRotation(flat), std::max(angularSpeed, 0.0f) * dt));
}

}  // namespace gs
