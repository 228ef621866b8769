#pragma once
// A body of jointed parts. While it lives the parts are posed by other code and cost the physics
// world nothing; `goLimp` gives every part a body, a collider and a joint to the part it hangs
// from, so it falls as the world decides. Once it has lain still for `settleSeconds` (or after
// `maxSeconds`) it is frozen where it came to rest: bodies, colliders and joints go again.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/physics/joint.h"

namespace gs {

class Rigidbody;

struct RagdollPart {
    enum class Shape { Capsule, Sphere, Box };
    Ref<GameObject> bone;
    int parent = -1;  // index of the part it hangs from; -1 for the root part
    Shape shape = Shape::Capsule;
    Vec3 center{0, 0, 0};         // in the bone's space
    Vec3 size{0.2f, 0.2f, 0.2f};  // box: full size
    float radius = 0.08f;         // capsule, sphere
    float height = 0.4f;          // capsule, along the bone's y
    float mass = 3;
    JointKind joint = JointKind::Ball;
    Vec3 axis{0, 1, 0};            // in the bone's space
    float swing = 40, twist = 15;  // ball, degrees
    float low = 0, high = 120;     // hinge, degrees
};

class Ragdoll : public Behaviour {
public:
    // Authored.
    float settleSpeed = 0.15f;   // units per second every part stays under to count as still
    float settleSeconds = 0.6f;  // how long it lies still before it is frozen
    float maxSeconds = 6;        // frozen by then whatever it does
    float drag = 0.1f, angularDrag = 1.5f;

    static void reflect(Reflect<Ragdoll>& r);

    // The parts, root first, each after the part it hangs from.
    void setParts(std::vector<RagdollPart> parts) { parts_ = std::move(parts); }
    const std::vector<RagdollPart>& parts() const { return parts_; }

    // Lets go: every part starts with `velocity`, and the part nearest `point` takes `impulse`
    // there. The bodies are made at the end of the frame, outside the engine's walk over
    // components. Nothing happens a second time.
    void goLimp(Vec3 velocity, Vec3 impulse, Vec3 point);
    bool limp() const { return limp_; }
    bool settled() const { return settled_; }
    // The body of part i while it is limp and not yet frozen.
    Rigidbody* body(std::size_t i) const;

    void update() override;

private:
    void build();
    void freeze();

    std::vector<RagdollPart> parts_;
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Ref<Component>> added_;  // everything goLimp added, to take away again
    Vec3 velocity_{0, 0, 0}, impulse_{0, 0, 0}, point_{0, 0, 0};
    float limpFor_ = 0, stillFor_ = 0;
    bool limp_ = false, built_ = false, settled_ = false;
};

}  // namespace gs
