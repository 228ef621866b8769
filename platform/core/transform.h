#pragma once
// Position, rotation and scale of a game object, local to its parent, with world values derived.
#include "platform/core/math.h"

namespace gs {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setPositionAndRotation(Vec3 p, Quat q);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    Pose pose() const { return {position(), rotation()}; }

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;
    void setForward(Vec3 f) { setRotation(lookRotation(f)); }

    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const;  // rotation only
    Vec3 inverseTransformDirection(Vec3 d) const;
    Vec3 transformVector(Vec3 v) const;  // rotation and scale
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    // Turns so that forward points at `target`.
    void lookAt(Vec3 target, Vec3 worldUp = vec3::up);
    // Turns about the vertical axis only, to face `target` seen at this object's own height.
    void lookAtFlat(Vec3 target);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void translate(Vec3 delta, Space space = Space::Self);

private:
    friend class GameObject;
    friend class Scene;
    void markDirty();
    void recompute() const;

    GameObject* owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
};

}  // namespace gs
