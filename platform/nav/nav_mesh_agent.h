#pragma once
// An agent that walks its object to a destination along a path on the level's navigation mesh,
// in a crowd with the other agents of its kind (they steer round and keep apart from each
// other), turning toward where it goes, and stops `stoppingDistance` short of it. Its radius
// and height say which mesh it walks: one is baked per body.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace gs {

class NavMesh;
struct NavAgentKind;
struct NavCrowdKind;

class NavMeshAgent : public Component {
public:
    float radius = 0.4f;            // authored: room kept from walls and other agents
    float height = 1.8f;            // authored: room needed above the floor
    float speed = 3.5f;             // authored: top speed, units per second
    float angularSpeed = 120.0f;    // authored: degrees per second
    float acceleration = 8.0f;      // authored: units per second squared
    float stoppingDistance = 0.0f;  // authored
    bool autoBraking = true;        // authored: slow down so as to stop at the destination
    bool updateRotation = true;     // authored: turn toward the motion
    bool isStopped = false;         // halts at once, keeping the path

    static void reflect(Reflect<NavMeshAgent>& r) {
        r.field("radius", &NavMeshAgent::radius);
        r.field("height", &NavMeshAgent::height);
        r.field("speed", &NavMeshAgent::speed);
        r.field("angularSpeed", &NavMeshAgent::angularSpeed);
        r.field("acceleration", &NavMeshAgent::acceleration);
        r.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
        r.field("autoBraking", &NavMeshAgent::autoBraking);
        r.field("updateRotation", &NavMeshAgent::updateRotation);
        r.field("isStopped", &NavMeshAgent::isStopped);
    }

    // Asks for a path; it is planned before the agent's next move. False for an agent that is
    // switched off or a destination that is not a finite point.
    bool setDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    // Distance left along the path (straight-line while the path is still pending).
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pending_ || requested_; }
    // True when the last path stops short of the destination (it could not be reached).
    bool pathPartial() const { return partial_; }
    void resetPath();
    // Moves the agent to `position` at once; a path it had is planned again from there.
    bool warp(Vec3 position);
    Vec3 velocity() const { return velocity_; }
    const std::vector<Vec3>& corners() const { return corners_; }

    void onDisable() override;
    void onDestroy() override;

private:
    friend class NavMesh;
    NavAgentKind body() const;  // radius and height as a mesh can be baked for
    float topSpeed() const;
    bool joinCrowd(NavMesh& nav);
    void leaveCrowd();
    void beforeCrowd(NavMesh& nav, float dt);
    void afterCrowd(float dt);
    void walkStraight(float dt);

    Vec3 destination_{0, 0, 0};
    std::vector<Vec3> corners_;
    std::size_t next_ = 0;
    bool hasPath_ = false;
    bool pending_ = false;
    bool partial_ = false;
    bool requested_ = false;  // the crowd is still planning the path asked for
    bool offMesh_ = false;    // the destination lies off the mesh: the path ends short of it
    float currentSpeed_ = 0;
    Vec3 velocity_{0, 0, 0};
    // In the crowd: its slot and kind, and where it last put the object.
    NavMesh* nav_ = nullptr;
    NavCrowdKind* kind_ = nullptr;
    int crowdSlot_ = -1;
    int listed_ = -1;
    bool fresh_ = false;  // switched on this frame
    Vec3 written_{0, 0, 0};
};

}  // namespace gs
