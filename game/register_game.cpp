#include "game/register_game.h"

namespace gs {
void registerGameClasses(Registry&) {}
}  // namespace gs
