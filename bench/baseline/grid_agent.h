#pragma once
// The navigation agent as it was before the nav mesh: it walks its object along A* paths on a
// walkable grid, one at a time with no crowd. Kept as the benchmarks' baseline only.
#include <vector>

#include "platform/nav/nav_grid.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace gs {

class GridAgent : public Component {
public:
    float speed = 3.5f;             // authored: top speed, units per second
    float angularSpeed = 120.0f;    // authored: degrees per second
    float acceleration = 8.0f;      // authored: units per second squared
    float stoppingDistance = 0.0f;  // authored
    bool autoBraking = true;        // authored: slow down so as to stop at the destination
    bool updateRotation = true;     // authored: turn toward the motion
    bool isStopped = false;         // halts at once, keeping the path

    NavGrid* grid_ = nullptr;  // the grid it plans on
    NavGrid* grid() const { return grid_; }

    static void reflect(Reflect<GridAgent>& r) {
        r.field("speed", &GridAgent::speed);
        r.field("angularSpeed", &GridAgent::angularSpeed);
        r.field("acceleration", &GridAgent::acceleration);
        r.field("stoppingDistance", &GridAgent::stoppingDistance);
        r.field("autoBraking", &GridAgent::autoBraking);
        r.field("updateRotation", &GridAgent::updateRotation);
        r.field("isStopped", &GridAgent::isStopped);
    }

    // Asks for a path; it is planned before the agent's next move. False for an agent that is
    // switched off or a destination that is not a finite point.
    bool setDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    // Distance left along the path (straight-line while the path is still pending).
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pending_; }
    // True when the last path stops short of the destination (it could not be reached).
    bool pathPartial() const { return partial_; }
    void resetPath();
    // Moves the agent to `position` at once; a path it had is planned again from there.
    bool warp(Vec3 position);
    Vec3 velocity() const { return velocity_; }
    const std::vector<Vec3>& corners() const { return corners_; }

    void update() override;
    void onDisable() override;

private:
    void plan();

    Vec3 destination_{0, 0, 0};
    std::vector<Vec3> corners_;
    std::size_t next_ = 0;
    bool hasPath_ = false;
    bool pending_ = false;
    bool partial_ = false;
    long plannedOn_ = -1;  // the grid bake the path was planned on
    float currentSpeed_ = 0;
    Vec3 velocity_{0, 0, 0};
};

}  // namespace gs
