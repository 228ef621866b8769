/*
 * Runs the delayed hiding as a routine, choosing which object to hide after the wait.
 */
#include "game/objectives/auto_disable.h"

namespace gs {

Routine AutoDisable::AutoDisabler() {
    co_await seconds(disableDelay);
    GameObject* target = disablObject.get();
    (target ? *target : gameObject()).setActive(false);
}

}  // namespace gs
