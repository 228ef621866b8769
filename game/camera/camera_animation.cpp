/*
 * Flies the camera through a list of points, one at a time. Each frame first runs the wait at a
 * reached point, which may advance to the next one or fire the end event, and then moves and turns
 * towards the current point. isReached separates the two phases, and currentPoint and timeCounter
 * carry the progress between frames.
 */
#include "game/camera/camera_animation.h"

#include <algorithm>

#include "game/level/game_play.h"
#include "game/objectives/level_controllers.h"

namespace gs {

void CameraAnimation::reflect(Reflect<CameraAnimation>& r) {
    r.field("isEndFunction", &CameraAnimation::isEndFunction);
    r.field("onEndSccen", &CameraAnimation::onEndSccen);
    r.field("isLookAt", &CameraAnimation::isLookAt);
    r.field("isMoveable", &CameraAnimation::isMoveable);
    r.field("followObjects", &CameraAnimation::followObjects);
    r.field("currentPoint", &CameraAnimation::currentPoint);
    r.field("timeCounter", &CameraAnimation::timeCounter);
    r.field("isReached", &CameraAnimation::isReached);
    r.field("iscalled", &CameraAnimation::iscalled);
    r.field("rotation", &CameraAnimation::rotation);
    r.field("GP", &CameraAnimation::GP);
    r.operation("Skip", &CameraAnimation::Skip);
}

// Gives null for an index outside the list, which covers both an empty path and one that has run
// past its last point.
const FollowAbleObject* CameraAnimation::point() const {
    if (currentPoint < 0 || currentPoint >= static_cast<int>(followObjects.size())) return nullptr;
    return &followObjects[static_cast<std::size_t>(currentPoint)];
}

// The camera is placed on the first point outright, so the flight begins from there and not from
// its authored place.
void CameraAnimation::start() {
    iscalled = false;
    GP = dayController(engine());
    if (const FollowAbleObject* p = point())
        if (GameObject* o = p->followObject.get())
            transform().setPositionAndRotation(o->transform().position(), o->transform().rotation());
}

void CameraAnimation::update() {
    float dt = time().deltaTime;
    const FollowAbleObject* p = point();
    if (!p) return;
    if (isReached) {
        timeCounter += dt;
        if (timeCounter >= p->waitAtPoint) {
            if (!p->isEndPoint) {
                // The timer and the reached flag must be reset together with the index, or the
                // next point would count as already reached and its wait as partly served.
                currentPoint += 1;
                timeCounter = 0;
                isReached = false;
            } else if (!iscalled) {
                onEndSccen.invoke();
                iscalled = true;
            }
        }
    }
    // A path whose last point is not marked as the end stops there.
    p = point();
    if (!p) return;
    GameObject* target = p->followObject.get();
    if (!target) return;
    if (GetAgentDistanceFromTarget() <= p->minDistance) {
        isReached = true;
        return;
    }
    // Once reached, a point holds the camera even if its object moves away again during the wait.
    if (isReached) return;
    Transform& t = transform();
    // Each frame covers a fraction of what remains, so the camera slows as it nears: moveSpeed 1
    // and a 0.02 second frame give 2 percent.
    if (isMoveable)
        t.setPosition(
            slerpVectors(t.position(), target->transform().position() + p->Offset, p->moveSpeed * dt));
    if (isLookAt) t.lookAt(target->transform().position());
    // The blend grows with the running clock, not the frame time: at rotateSpeed 0.1 it is 0.5
    // after 5 seconds and stays 1 from 10 seconds on, where the point's rotation fully replaces
    // the look-at above.
    float blend = std::min(1.0f, static_cast<float>(time().time) * p->rotateSpeed);
    t.setRotation(slerp(t.rotation(), target->transform().rotation(), blend));
}

// The night scene has no day controller: its own controller starts play there, or the intro's
// skip button would do nothing at night.
void CameraAnimation::Skip() {
    if (GamePlay* day = GP.get())
        day->StartGame();
    else if (auto* night = dynamic_cast<LevelController*>(nightController(engine())))
        night->StartGame();
}

float CameraAnimation::GetAgentDistanceFromTarget() const {
    const FollowAbleObject* p = point();
    GameObject* target = p ? p->followObject.get() : nullptr;
    return target ? distance(transform().position(), target->transform().position()) : 0.0f;
}

}  // namespace gs
