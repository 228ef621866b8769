#pragma once
// The physics service: owns the simulated world, steps it on the engine's fixed step, keeps
// bodies and transforms in step both ways, answers queries and delivers contacts.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"

namespace gs {

class Collider;
class Rigidbody;
class CharacterController;
class Joint;

inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// Contacts: after each step, trigger enter and exit and collision enter go to the enabled
// components of both colliders' objects (and of the body's object, for a body's child collider).
// A pair reports only when one side moves: a body, kinematic or not, or the player's controller.
// A collider switched off, or on a hidden object, leaves the world at once; the partners of a
// trigger it was touching hear an exit after the next step (a destroyed one is no longer named).
class PhysicsWorld : public Subsystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    Engine& engine() const { return *engine_; }

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    // The layer collision matrix: whether colliders on layers a and b touch at all.
    void setLayerCollision(int a, int b, bool enabled);
    bool layersCollide(int a, int b) const;
    // Keeps two colliders from touching each other (queries still see both).
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);

    // Queries. Directions need not be unit length; an unlimited distance reaches past any level.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                      LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Use);
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimited,
                                      LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Use) {
        return raycast(ray.origin, ray.direction, maxDistance, mask, triggers);
    }
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                       LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Use);
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction,
                                         float maxDistance = kUnlimited, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Use);
    std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Use);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Use);
    std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = identityQuat(),
                                      LayerMask mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Use);

    // Level geometry (solid colliders without a moving body), for the nav mesh.
    // The version changes whenever that set changes; moving one of them does not change it
    // (a train without a body would otherwise have the mesh baked every frame).
    std::uint64_t staticVersion();
    bool staticBounds(Vec3& lo, Vec3& hi);
    std::optional<RaycastHit> raycastStatic(Vec3 origin, Vec3 direction, float maxDistance);
    bool checkStaticBox(Vec3 center, Vec3 halfExtents);
    // The same geometry as world-space triangles (x, y, z per vertex; three indices per
    // triangle), each facing out of its solid, or up where a mesh does not say which side is out.
    // Spheres and capsules come as their bounding boxes.
    void staticTriangles(std::vector<float>& vertices, std::vector<int>& triangles);

    // One step of `step` seconds: follow transforms, simulate, write bodies back, deliver contacts.
    void fixedStep(float step) override;
    // Brings pending additions and changed fields into the world (queries do it themselves).
    void flush();
    std::size_t colliderCount() const;

    // Called by the components.
    void colliderEnabled(Collider& c);
    void colliderDisabled(Collider& c);
    void bodyEnabled(Rigidbody& rb);
    void bodyDisabled(Rigidbody& rb);
    Vec3 bodyVelocity(const Rigidbody& rb, bool angular) const;
    void setBodyVelocity(Rigidbody& rb, Vec3 v, bool angular);
    void applyToBody(Rigidbody& rb, Vec3 value, Vec3 point, bool atPoint, bool torque, ForceMode mode);
    bool bodySleeping(const Rigidbody& rb) const;
    void wakeBody(Rigidbody& rb);
    std::uint8_t moveCharacter(CharacterController& cc, Vec3 motion);
    void jointEnabled(Joint& j);
    void jointDisabled(Joint& j);
    bool jointConnected(const Joint& j) const;

    struct Impl;

private:
    Engine* engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gs
