#pragma once
// What a shot or a foot meets. One answer serves the impact effects, the bullet marks and the
// footsteps, so a crate that splinters under fire also sounds like boards underfoot.
//
// In order: the collider's authored `surface`; the tags ("Flesh" and "HitBox" bleed, "Water"
// splashes, "Metal" rings), read on the collider's object and then its body's; the zombie layer
// (13) and the water layer (18); then the material of the model part nearest the point (or the
// biggest part when there is no point): wood and bark are Wood, concrete, brick, plaster and
// asphalt Stone, metal, rust and paint Metal, and so on. Anything else is Stone.
#include <optional>
#include <string_view>

#include "platform/core/math.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/surface_kind.h"

namespace gs {

class Collider;
class Engine;
class GameObject;

// Never `Auto`. `point` is in world space.
Surface surfaceOf(const Collider& collider, std::optional<Vec3> point = std::nullopt);
// For an object without a collider of its own (a renderer's object, a zombie's bone): its own
// collider's answer when it has one, else its tag, layer and look.
Surface surfaceOf(const GameObject& object, std::optional<Vec3> point = std::nullopt);
// The surface of a material by its name ("Wood", "Concrete"); Auto when the name says nothing.
Surface surfaceOfMaterial(std::string_view materialName);

// The ground under a point: the first solid collider straight below within `reach` metres, or a
// water trigger above it (wading). Nothing below: Dirt.
Surface surfaceBelow(Engine& engine, Vec3 point, float reach = 2.0f, LayerMask mask = kAllLayers);

std::string_view surfaceName(Surface s);

}  // namespace gs
