/*
 * Stores position, rotation and scale relative to the parent and derives the world matrix and
 * rotation from them on demand. Every setter ends in one of the three local setters, which mark
 * this transform and its descendants dirty; the next world read recomputes, pulling in dirty
 * ancestors first. A clean transform therefore implies clean ancestors, and markDirty relies on
 * that to stop early.
 */
#include "platform/core/transform.h"

#include "platform/core/game_object.h"

namespace gs {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::markDirty() {
    if (dirty_) return;  // children are already dirty when we are
    dirty_ = true;
    for (auto* c : owner_->children()) c->transform().markDirty();
}

// Asking the parent for its matrix refreshes it if needed. With an unrotated parent at (10,0,0)
// and scale 2, a child at local (1,0,0) lands at world (12,0,0).
void Transform::recompute() const {
    Mat4 local = trs(localPosition_, localRotation_, localScale_);
    if (Transform* p = parent()) {
        world_ = p->localToWorldMatrix() * local;
        // Rotation is cached apart from the matrix, which also carries scale; normalizing keeps
        // rounding errors from building up down the chain.
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) recompute();
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    // Clearing the flag gets markDirty past its early return, so the children are visited even if
    // this transform was already dirty.
    dirty_ = false;
    markDirty();
}
void Transform::setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    dirty_ = false;
    markDirty();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    dirty_ = false;
    markDirty();
}

Vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(Vec3 d) { setLocalRotation(quatFromEuler(d)); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
    if (dirty_) recompute();
    return worldRotation_;
}

// Multiplies scales per axis and ignores rotations between levels, so it is exact only when those
// do not mix the axes. Scale (2,2,2) under (1,3,1) gives (2,6,2).
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale();
    return s;
}

void Transform::setPosition(Vec3 p) {
    if (Transform* par = parent())
        setLocalPosition(Vec3(par->worldToLocalMatrix() * Vec4(p, 1.0f)));
    else
        setLocalPosition(p);
}

// Removes the parent's rotation first: under a parent turned 90 degrees about an axis, a world
// turn of 120 about it is stored as 30.
void Transform::setRotation(Quat q) {
    if (Transform* par = parent())
        setLocalRotation(glm::inverse(par->rotation()) * q);
    else
        setLocalRotation(q);
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(Vec3 d) { setRotation(quatFromEuler(d)); }

Vec3 Transform::forward() const { return rotation() * vec3::forward; }
Vec3 Transform::right() const { return rotation() * vec3::right; }
Vec3 Transform::up() const { return rotation() * vec3::up; }

Vec3 Transform::transformPoint(Vec3 p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::inverseTransformPoint(Vec3 p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }
// Rotation only, so length is kept; transformVector also applies scale, and its w of 0 leaves out
// the translation.
Vec3 Transform::transformDirection(Vec3 d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
Vec3 Transform::transformVector(Vec3 v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    // A target at this very position gives no direction, so the rotation stays unchanged.
    if (length(d) < 1e-6f) return;
    setRotation(lookRotation(d, worldUp));
}

// Uses its own height for the target, so a target straight above or below changes nothing.
void Transform::lookAtFlat(Vec3 target) {
    Vec3 p = position();
    lookAt({target.x, p.y, target.z});
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = quatFromEuler(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    Quat q = angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = angleAxis(degrees, axis);
    Vec3 p = position();
    // Swings the offset from the pivot: about y by 180 degrees around (5,0,0), position (7,0,0)
    // becomes (3,0,0).
    setPosition(point + q * (p - point));
    setRotation(q * rotation());
}

// In Self space the delta is rotated but not scaled, so its length is in world units.
void Transform::translate(Vec3 delta, Space space) {
    if (space == Space::Self)
        setPosition(position() + transformDirection(delta));
    else
        setPosition(position() + delta);
}

}  // namespace gs
