#pragma once
// A moving body. Dynamic bodies are moved by the world and write their transform; kinematic
// bodies follow their transform. Colliders on the body's object and on children without a body
// of their own make up its shape.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace gs {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };
GS_ENUM_NAMES(ForceMode, "Force", "Impulse", "VelocityChange", "Acceleration");

class Rigidbody : public Component {
public:
    float mass = 1.0f;                // authored
    float drag = 0.0f;                // authored: linear damping per second
    float angularDrag = 0.05f;        // authored
    bool useGravity = true;           // authored
    bool isKinematic = false;         // authored; may change at run time
    float maxAngularVelocity = 7.0f;  // radians per second
    Vec3 centerOfMass{0, 0, 0};       // authored: in the object's space; read when the body is made

    static void reflect(Reflect<Rigidbody>& r) {
        r.field("mass", &Rigidbody::mass);
        r.field("drag", &Rigidbody::drag);
        r.field("angularDrag", &Rigidbody::angularDrag);
        r.field("useGravity", &Rigidbody::useGravity);
        r.field("isKinematic", &Rigidbody::isKinematic);
        r.field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
        r.field("centerOfMass", &Rigidbody::centerOfMass);
    }

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second, world space
    void setAngularVelocity(Vec3 w);

    // Forces and torques take effect in the next physics step; impulses and velocity changes at
    // once. Kinematic bodies ignore them.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

private:
    Vec3 velocity_{0, 0, 0};  // kept while the body is kinematic or not in a world
    Vec3 angularVelocity_{0, 0, 0};
    friend class PhysicsWorld;
};

}  // namespace gs
