#include "game/camera/bullet_move_script.h"

namespace gs {

void BulletMoveScript::update() {
    transform().translate(transform().forward() * (bulletTransformSpeed * time().deltaTime), Space::World);
}

}  // namespace gs
