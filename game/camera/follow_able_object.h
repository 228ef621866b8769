#pragma once
// One point of the level intro camera's path.
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace gs {

struct FollowAbleObject {
    Ref<GameObject> followObject;  // where to fly and which rotation to take
    Vec3 Offset{0, 0, 0};          // added to the point's position when moving
    float waitAtPoint = 1;         // seconds to stay once reached
    float moveSpeed = 1;
    float rotateSpeed = 1;
    float minDistance = 1;  // at or below this the point counts as reached
    bool isEndPoint = false;

    static void reflect(Reflect<FollowAbleObject>& r) {
        r.field("followObject", &FollowAbleObject::followObject);
        r.field("Offset", &FollowAbleObject::Offset);
        r.field("waitAtPoint", &FollowAbleObject::waitAtPoint);
        r.field("moveSpeed", &FollowAbleObject::moveSpeed);
        r.field("rotateSpeed", &FollowAbleObject::rotateSpeed);
        r.field("minDistance", &FollowAbleObject::minDistance);
        r.field("isEndPoint", &FollowAbleObject::isEndPoint);
    }
};

}  // namespace gs
