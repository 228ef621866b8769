#pragma once
// What a collider is made of, as bullets and feet meet it. `Auto` leaves it to the kit's
// classification (platform/kit/surface.h), which reads the tag and the look of the object.
#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace gs {

enum class Surface { Auto, Stone, Metal, Wood, Water, Flesh, Dirt, Grass, Gravel, Soft };
GS_ENUM_NAMES(Surface, "Auto", "Stone", "Metal", "Wood", "Water", "Flesh", "Dirt", "Grass", "Gravel",
              "Soft");

}  // namespace gs
