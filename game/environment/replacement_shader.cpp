/*
 * Sets the camera's replacement shader once, in awake; an empty name changes nothing.
 */
#include "game/environment/replacement_shader.h"

#include "platform/render/camera.h"

namespace gs {

void ReplacementShader::awake() {
    if (shader.empty()) return;
    if (auto* camera = gameObject().get<Camera>()) camera->setReplacementShader(shader, "");
}

}  // namespace gs
