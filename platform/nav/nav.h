#pragma once
// Navigation: agents that walk the level's walkable grid.
#include "platform/nav/nav_grid.h"
#include "platform/nav/nav_mesh_agent.h"

namespace gs {

class Engine;

void registerNavClasses();
// Installs the grid (baked from the physics world on first use). Headless runs share it.
void installNav(Engine& engine, bool headless = true);

}  // namespace gs
