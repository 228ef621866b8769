#pragma once
// The level intro camera: flies along authored points, waits at each, and fires its end event
// once at the last one. Its skip button starts play.
#include <vector>

#include "game/camera/follow_able_object.h"
#include "platform/core/behaviour.h"

namespace gs {

class GamePlay;

class CameraAnimation : public Behaviour {
public:
    bool isEndFunction = false;
    EventList onEndSccen;  // fired once when the end point's wait is over
    bool isLookAt = false;
    bool isMoveable = true;
    std::vector<FollowAbleObject> followObjects;
    int currentPoint = 0;
    float timeCounter = 0;
    bool isReached = false;
    bool iscalled = false;  // the end event has fired
    Quat rotation{1, 0, 0, 0};
    Ref<GamePlay> GP;

    static void reflect(Reflect<CameraAnimation>& r);

    void start() override;
    void update() override;
    void Skip();
    // Distance to the current point (its offset left out); 0 without one.
    float GetAgentDistanceFromTarget() const;

private:
    const FollowAbleObject* point() const;
};

}  // namespace gs
