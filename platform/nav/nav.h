#pragma once
// Navigation: a mesh baked from the level's colliders, and agents that walk it as a crowd.
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"

namespace gs {

class Engine;

void registerNavClasses();
// Installs the navigation mesh (baked from the physics world on first use). Headless runs share it.
void installNav(Engine& engine, bool headless = true);

}  // namespace gs
