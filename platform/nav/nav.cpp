/*
 * Registers the agent class and installs the mesh service, plus the line view unless headless; a
 * service already present is kept, so calling again adds no second one.
 */
#include "platform/nav/nav.h"

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/nav/nav_debug_view.h"

namespace gs {

void registerNavClasses() {
    Registry::global().add<NavMeshAgent>("NavMeshAgent");
}

void installNav(Engine& engine, bool headless) {
    registerNavClasses();
    if (!engine.service<NavMesh>()) engine.install(std::make_unique<NavMesh>(&engine));
    if (!headless && !engine.service<NavDebugView>()) engine.install(std::make_unique<NavDebugView>(engine));
}

}  // namespace gs
