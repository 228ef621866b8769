#include "platform/nav/nav.h"

#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace gs {

void registerNavClasses() {
    Registry::global().add<NavMeshAgent>("NavMeshAgent");
}

void installNav(Engine& engine, bool headless) {
    (void)headless;
    registerNavClasses();
    if (!engine.service<NavMesh>()) engine.install(std::make_unique<NavMesh>(&engine));
}

}  // namespace gs
