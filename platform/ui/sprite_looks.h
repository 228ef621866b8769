#pragma once
// How a named sprite is drawn: its colour, from assets/ui/sprites.json, so a selected tab, an
// open level tile and a locked one each look like what they are, and a restyle changes only
// that file.
#include <optional>
#include <string_view>

#include "platform/core/math.h"

namespace gs {

// The colour of the sprite of that name; nullopt for an empty or unlisted name (the Image then
// keeps its own colour). The file is read once; a missing or broken one lists nothing.
std::optional<Color> spriteLook(std::string_view name);

}  // namespace gs
