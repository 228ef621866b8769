#pragma once
// Headless helpers for tests, input scripts and the bot: clicks and drags by object path, through
// the same event system a finger goes through.
#include <string_view>

#include "platform/core/math.h"

namespace gs {

class Engine;

// Presses and releases the object at `path` ("Canvas/Panel/PlayButton"). Does nothing when the
// object is missing or inactive, its button is not interactable, or no event system is active.
// Returns whether a click happened.
bool click(Engine& engine, std::string_view path);

// Presses the object at `path` at screen point `from`, moves in `steps` even steps to `to` and
// releases there. With `frameTime` above 0 the engine steps one frame of that length after the
// press and after each move. Returns whether anything took the drag.
bool drag(Engine& engine, std::string_view path, Vec2 from, Vec2 to, int steps = 4, float frameTime = 0);

}  // namespace gs
