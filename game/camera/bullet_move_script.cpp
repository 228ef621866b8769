/*
 * Moves an object along its forward axis in world space, speed times dt per step.
 */
#include "game/camera/bullet_move_script.h"

namespace gs {

void BulletMoveScript::fly(Transform& t, float speed, float dt) {
    t.translate(t.forward() * (speed * dt), Space::World);
}

void BulletMoveScript::update() {
    fly(transform(), bulletTransformSpeed, time().deltaTime);
}

}  // namespace gs
