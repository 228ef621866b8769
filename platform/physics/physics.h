#pragma once
// The physics module: colliders, bodies, the player's controller and the world that runs them.
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/joint.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace gs {

class Engine;

void registerPhysicsClasses();
// Installs the world. Bullet needs no device, so headless and windowed runs share one world.
void installPhysics(Engine& engine, bool headless = true);

}  // namespace gs
