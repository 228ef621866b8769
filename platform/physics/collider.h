#pragma once
// The base of every collider: its shape description, trigger flag and offset. The physics world
// builds the real shapes from `shape()` and follows changes to these fields on its next step.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/physics/surface_kind.h"

namespace gs {

class Rigidbody;
class PhysicsWorld;

// A shape in the collider's own space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};                           // box: full size
    float radius = 0.5f;                          // sphere, capsule
    float height = 2.0f;                          // capsule: end to end, caps included
    int direction = 1;                            // capsule axis: 0 x, 1 y, 2 z
    const std::vector<Vec3>* vertices = nullptr;  // mesh
    const std::vector<int>* triangles = nullptr;  // mesh, three indices per triangle
    std::uint64_t meshVersion = 0;

    bool sameAs(const ColliderShape& o) const {
        return kind == o.kind && size == o.size && radius == o.radius && height == o.height &&
               direction == o.direction && vertices == o.vertices && triangles == o.triangles &&
               meshVersion == o.meshVersion;
    }
};

class Collider : public Component {
public:
    bool isTrigger = false;  // authored; may change at run time
    Vec3 center{0, 0, 0};    // authored: offset of the shape in the object's space
    Surface surface = Surface::Auto;  // authored where the look of the object would mislead

    static void reflect(Reflect<Collider>& r) {
        r.field("isTrigger", &Collider::isTrigger);
        r.field("center", &Collider::center);
        r.field("surface", &Collider::surface);
    }

    virtual ColliderShape shape() const = 0;

    // The enabled body on this object or the nearest parent, if any.
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace gs
