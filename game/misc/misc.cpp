/*
 * Enters the small general-purpose behaviours in the global registry, each under its class name,
 * including destroy, which is a class here and not a function.
 */
#include "game/misc/misc.h"

#include "game/misc/destroy.h"
#include "game/misc/hide_obj.h"
#include "game/misc/object_respawn.h"
#include "game/misc/onenable_disable_handler.h"
#include "game/misc/sound.h"
#include "platform/core/reflect.h"

namespace gs {

void registerMiscClasses() {
    auto& r = Registry::global();
    r.add<HideObj>("HideObj");
    r.add<destroy>("destroy");
    r.add<OnenableDisableHandler>("OnenableDisableHandler");
    r.add<Sound>("Sound");
    r.add<ObjectRespawn>("ObjectRespawn");
}

}  // namespace gs
