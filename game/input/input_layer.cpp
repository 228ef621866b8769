/*
 * Puts InputControl into the global registry under its class name.
 */
#include "game/input/input_layer.h"

#include "game/input/input_control.h"

namespace gs {

void registerInputLayerClasses() {
    Registry::global().add<InputControl>("InputControl");
}

}  // namespace gs
