#pragma once
// A joint holds the body on its object to `connectedBody` at `anchor`: a ball with a swing cone
// and a twist limit about `axis` (shoulders, hips, necks), or a hinge about `axis` between two
// angles (knees, elbows). Both bodies must be moving ones; until they are, the joint waits.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/physics/rigidbody.h"

namespace gs {

enum class JointKind { Ball, Hinge };
GS_ENUM_NAMES(JointKind, "Ball", "Hinge");

class Joint : public Component {
public:
    // Authored.
    Ref<Rigidbody> connectedBody;
    JointKind kind = JointKind::Ball;
    Vec3 anchor{0, 0, 0};   // in this object's space
    Vec3 axis{0, 1, 0};     // ball: the twist axis; hinge: the turning axis (this object's space)
    float swingLimit = 45;  // degrees either way off the axis (ball)
    float twistLimit = 20;  // degrees either way about the axis (ball)
    float lowLimit = -45;   // degrees (hinge)
    float highLimit = 45;   // degrees (hinge)
    // Limits count from this object's rest pose under its parent (its local position, no local
    // turn) when the connected body is the parent's, not from the pose it has when the joint is
    // made: a limb that dies bent still straightens as far as a limb at rest would.
    bool limitsFromRest = false;

    static void reflect(Reflect<Joint>& r) {
        r.field("connectedBody", &Joint::connectedBody);
        r.field("kind", &Joint::kind);
        r.field("anchor", &Joint::anchor);
        r.field("axis", &Joint::axis);
        r.field("swingLimit", &Joint::swingLimit);
        r.field("twistLimit", &Joint::twistLimit);
        r.field("lowLimit", &Joint::lowLimit);
        r.field("highLimit", &Joint::highLimit);
        r.field("limitsFromRest", &Joint::limitsFromRest);
    }

    // Whether the world holds the two bodies together just now.
    bool isConnected() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace gs
