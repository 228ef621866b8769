#pragma once
// The level's chain of waypoints and the guide arrow pointing at the next one. Sits on the
// player; each waypoint volume reached arms the next.
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

class CheckPoints : public Behaviour {
public:
    std::vector<Ref<GameObject>> WayPoints;  // per level, the parent of its waypoints
    std::vector<Ref<GameObject>> tempWay;    // that parent and all its descendants
    std::vector<Ref<GameObject>> Waypoint;   // the waypoints in order (the parent left out)
    Ref<GameObject> Arrow;
    int selectedLevel = 0;
    int currentWayPoint = 0;
    int length = 0;

    static void reflect(Reflect<CheckPoints>& r);

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace gs
