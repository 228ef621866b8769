#pragma once

namespace gs {
class Registry;
// Registers every game behaviour class with the reflection registry.
void registerGameClasses(Registry& registry);
}  // namespace gs
