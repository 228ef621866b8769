/*
 * Keeps a camera at a fixed offset from the player and aims it from there. It leaves its parent at
 * the start, so a parent's movement no longer carries it.
 */
#include "game/camera/camera_follow_rotate.h"

namespace gs {

void CameraFollowRotate::reflect(Reflect<CameraFollowRotate>& r) {
    r.field("RotateObject", &CameraFollowRotate::RotateObject);
    r.field("speed", &CameraFollowRotate::speed);
    r.field("RotateAxis", &CameraFollowRotate::RotateAxis);
    r.field("player", &CameraFollowRotate::player);
    r.field("offset", &CameraFollowRotate::offset);
}

void CameraFollowRotate::start() {
    gameObject().setParent(nullptr, true);
    if (GameObject* p = player.get()) transform().setPosition(p->transform().position() + offset);
}

void CameraFollowRotate::update() {
    GameObject* p = player.get();
    if (!p) return;
    Vec3 centre = p->transform().position();
    if (RotateObject) transform().rotateAround(centre, RotateAxis, speed * time().deltaTime);
    transform().lookAt(centre);
    // Resetting the position last undoes the orbit's shift but keeps the aim taken from it, so the
    // turn does not build up over frames.
    transform().setPosition(centre + offset);
}

}  // namespace gs
