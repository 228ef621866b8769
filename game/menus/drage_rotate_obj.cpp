/*
 * Drag handlers store the latest pointer step in eventData and set isDrag, and update turns that
 * state into motion once a frame. While isDrag holds, the step is scaled by rotationMultiPlayer
 * and the frame time around the axis from axisOf. Otherwise the model is slerped toward the
 * rotation captured in start, which therefore has to run before the first update.
 */
#include "game/menus/drage_rotate_obj.h"

namespace gs {

Vec3 axisOf(DirectionType direction) {
    switch (direction) {
        case DirectionType::None:
            return vec3::zero;
        case DirectionType::Up:
            return vec3::up;
        case DirectionType::Down:
            return vec3::down;
        case DirectionType::Left:
            return vec3::left;
        case DirectionType::Right:
            return vec3::right;
        default:
            return vec3::right + vec3::left + vec3::up + vec3::down;
    }
}

void Drage_RotateObj::reflect(Reflect<Drage_RotateObj>& r) {
    r.field("isDrag", &Drage_RotateObj::isDrag);
    r.field("useUnwardRotation", &Drage_RotateObj::useUnwardRotation);
    r.field("dragType", &Drage_RotateObj::dragType);
    r.field("directionType", &Drage_RotateObj::directionType);
    r.field("objectToRotate", &Drage_RotateObj::objectToRotate);
    r.field("rotationAxis", &Drage_RotateObj::rotationAxis);
    r.field("rotaTionDivider", &Drage_RotateObj::rotaTionDivider);
    r.field("rotationMultiPlayer", &Drage_RotateObj::rotationMultiPlayer);
}

void Drage_RotateObj::start() {
    if (auto* o = objectToRotate.get()) {
        startRotation = o->transform().rotation();
        startPosition = o->transform().position();
    }
}

bool Drage_RotateObj::onBeginDrag(const PointerEvent& e) {
    eventData = {e.delta.x, e.delta.y, 0};
    isDrag = true;
    return true;
}

bool Drage_RotateObj::onDrag(const PointerEvent& e) {
    eventData = {e.delta.x, e.delta.y, 0};
    isDrag = true;
    return true;
}

bool Drage_RotateObj::onEndDrag(const PointerEvent& e) {
    eventData = {e.delta.x, e.delta.y, 0};
    isDrag = false;
    return true;
}

// The last drag step keeps turning the model every frame until the next drag event.
void Drage_RotateObj::update() {
    auto* o = objectToRotate.get();
    if (!o) return;
    Transform& t = o->transform();
    float dt = time().deltaTime;
    if (!isDrag) {
        // Each frame covers dt / rotaTionDivider of the remaining angle: with 5 and a 0.02 s frame
        // that is 0.4 percent, so the return slows as it nears the start. A divider of zero skips
        // the return and leaves the model as it was turned.
        if (rotaTionDivider != 0) t.setRotation(slerp(t.rotation(), startRotation, dt / rotaTionDivider));
        return;
    }
    Vec3 a = axisOf(directionType);
    float m = rotationMultiPlayer;
    switch (dragType) {
        case DragType::Both:
            // Both turns share one axis, so they add up to x minus y: a step of (10, 4) at
            // multiplier 5 and dt 0.02 gives 1 minus 0.4, a net 0.6 degrees.
            t.rotate(a * eventData.x * m * dt, Space::Self);
            t.rotate(-a * eventData.y * m * dt, Space::Self);
            break;
        case DragType::LeftRight:
            t.rotate(a * eventData.x * m * dt, Space::Self);
            break;
        case DragType::UpDown:
            t.rotate(a * eventData.y * m * dt, Space::Self);
            break;
        case DragType::None:
            break;
    }
}

}  // namespace gs
