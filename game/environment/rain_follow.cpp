#include "game/environment/rain_follow.h"

namespace gs {

void RainFollow::update() {
    if (GameObject* root = rainRoot.get()) root->transform().setPosition(transform().transformPoint(offset));
}

}  // namespace gs
