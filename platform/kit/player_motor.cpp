/*
 * Splits the player's movement over two steps. update copies the move commands, latches jump and
 * reload presses, and sets stance and camera; fixedUpdate uses those values to move the capsule,
 * then works out ground contact, falling distance and water state from where it ended up. The
 * latches keep a press from being lost in a frame that has no fixed step. The trigger callbacks
 * hold inWater between steps. awake has to run first, since it records the standing capsule and
 * camera heights that the stance sums start from.
 */
#include "platform/kit/player_motor.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/camera_rig.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/interface_ref.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/player_arsenal.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace gs {

void PlayerMotor::reflect(Reflect<PlayerMotor>& r) {
    r.field("walkSpeed", &PlayerMotor::walkSpeed);
    r.field("sprintSpeed", &PlayerMotor::sprintSpeed);
    r.field("crouchSpeed", &PlayerMotor::crouchSpeed);
    r.field("proneSpeed", &PlayerMotor::proneSpeed);
    r.field("zoomWalkSpeed", &PlayerMotor::zoomWalkSpeed);
    r.field("jumpSpeed", &PlayerMotor::jumpSpeed);
    r.field("gravity", &PlayerMotor::gravity);
    r.field("crouchHeight", &PlayerMotor::crouchHeight);
    r.field("proneHeight", &PlayerMotor::proneHeight);
    r.field("stanceSpeed", &PlayerMotor::stanceSpeed);
    r.field("camSmoothSpeed", &PlayerMotor::camSmoothSpeed);
    r.field("leanDistance", &PlayerMotor::leanDistance);
    r.field("leanSpeed", &PlayerMotor::leanSpeed);
    r.field("forwardOnlySprint", &PlayerMotor::forwardOnlySprint);
    r.field("sprintReload", &PlayerMotor::sprintReload);
    r.field("controller", &PlayerMotor::controller);
    r.field("cameraObj", &PlayerMotor::cameraObj);
    r.field("inputComponent", &PlayerMotor::inputComponent);
    r.field("arsenal", &PlayerMotor::arsenal);
    r.field("player", &PlayerMotor::player);
    r.field("hideWeapon", &PlayerMotor::hideWeapon);
    r.field("lowerForClimb", &PlayerMotor::lowerForClimb);
    r.field("holdingObject", &PlayerMotor::holdingObject);
}

namespace {
// Looks at the direct children before going deeper, so a camera right under the player wins over
// one nested in an earlier sibling. Returns null when there is none.
GameObject* cameraChild(const GameObject& o) {
    for (auto* c : o.children())
        if (c->get<Camera>()) return c;
    for (auto* c : o.children())
        if (auto* deep = cameraChild(*c)) return deep;
    return nullptr;
}
}  // namespace

void PlayerMotor::awake() {
    if (!controller) controller = gameObject().get<CharacterController>();
    if (!cameraObj) cameraObj = cameraChild(gameObject());
    if (!inputComponent) inputComponent = findInterfaceInChildren<PlayerCommands>(gameObject());
    if (!arsenal) arsenal = gameObject().getInChildren<PlayerArsenal>(true);
    if (!player) player = gameObject().get<FirstPersonPlayer>();
    // The capsule as authored counts as the standing pose, and later stances are measured from it.
    if (auto* cc = controller.get()) {
        standingHeight_ = cc->height;
        height_ = cc->height;
        centerY_ = cc->center.y;
    }
    if (auto* cam = cameraObj.get()) {
        standingCamHeight = cam->transform().localPosition().y;
        camZ_ = cam->transform().localPosition().z;
    }
    camHeight_ = standingCamHeight;
}

PlayerCommands* PlayerMotor::commands() const {
    return asInterface<PlayerCommands>(inputComponent);
}

float PlayerMotor::horizontalSpeed() const {
    auto* cc = controller.get();
    if (!cc) return 0;
    Vec3 v = cc->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

bool PlayerMotor::headroomFor(float targetHeight) const {
    auto* world = engine().service<PhysicsWorld>();
    auto* cc = controller.get();
    // Without physics or a capsule, or when the target is no taller than now, nothing can block
    // the change and no ray is cast.
    if (!world || !cc || targetHeight <= height_) return true;
    // Cast from just above the capsule's current top, so the capsule itself is not in the way.
    Vec3 top = transform().position() + Vec3(0, cc->center.y + height_ * 0.5f + 0.02f, 0);
    auto hit = world->raycast(top, vec3::up, targetHeight - height_, kAllLayers, QueryTriggers::Ignore);
    return !hit;
}

void PlayerMotor::updateStance(float dt) {
    PlayerCommands* in = commands();
    bool wantProne = in && in->proneHold;
    bool wantCrouch = in && in->crouchHold && !wantProne;
    auto* cc = controller.get();
    // A capsule cannot be lower than its two round ends: with a radius of 0.4, the default
    // proneHeight of 0.6 gives way to 0.8.
    float minHeight = cc ? cc->radius * 2 : 0;
    auto heightOf = [&](bool p, bool c) {
        return std::max(minHeight, p ? proneHeight : c ? crouchHeight : standingHeight_);
    };
    // Rising needs room above: under a low ceiling the player stays down, though a prone player
    // may still get up to a crouch.
    if (!headroomFor(heightOf(wantProne, wantCrouch))) {
        if (prone && !wantProne && headroomFor(heightOf(false, true))) {
            wantCrouch = true;
        } else {
            // Otherwise the stance of the last frame holds until there is room.
            wantProne = prone;
            wantCrouch = crouched;
        }
    }
    if (prone && !wantProne) {
        // Stays set for half a second after leaving prone; the timer check below clears it.
        proneRisen = true;
        proneRiseUntil_ = static_cast<float>(time().time) + 0.5f;
    }
    prone = wantProne;
    crouched = wantCrouch;
    if (proneRisen && time().time >= proneRiseUntil_) proneRisen = false;

    float target = heightOf(prone, crouched);
    // The height changes at a steady rate: going from 2 to 1.2 at the default stanceSpeed of 4
    // takes 0.2 seconds.
    height_ = moveTowards(height_, target, stanceSpeed * dt);
    // The centre moves by half the height lost, so shrinking from 2 to 1.2 lowers it by 0.4.
    if (cc && cc->height != height_) {
        cc->height = height_;
        // Keep the feet where they are: the capsule shrinks toward the ground.
        cc->center.y = centerY_ - (standingHeight_ - height_) * 0.5f;
    }
    // The camera goes down by the full height lost, as the capsule's top does: a standing 1.7 less
    // 0.8 gives a target of 0.9. The cap of 1 on the blend below makes a long frame land on the
    // target instead of passing it.
    float camTarget = standingCamHeight - (standingHeight_ - height_);
    camHeight_ = lerp(camHeight_, camTarget, std::min(1.0f, camSmoothSpeed * dt));

    // Holding both lean keys cancels out, and sprinting or lying prone brings the player back
    // upright.
    float leanTarget = 0;
    if (in && in->leanLeftHold && !in->leanRightHold) leanTarget = -1;
    if (in && in->leanRightHold && !in->leanLeftHold) leanTarget = 1;
    if (sprintActive || prone) leanTarget = 0;
    leanAmount = moveTowards(leanAmount, leanTarget, leanSpeed * dt);
}

void PlayerMotor::placeCamera() {
    GameObject* cam = cameraObj.get();
    // A camera rig places its own camera (it adds the third-person offset).
    if (!cam || cam->get<CameraRig>()) return;
    cam->transform().setLocalPosition({leanAmount * leanDistance, camHeight_, camZ_});
}

void PlayerMotor::update() {
    float dt = time().deltaTime;
    PlayerCommands* in = commands();
    inputX = in ? std::clamp(in->moveX, -1.0f, 1.0f) : 0;
    inputY = in ? std::clamp(in->moveY, -1.0f, 1.0f) : 0;
    if (in && in->jumpPress) jumpRequested_ = true;
    if (in && in->reloadPress) reloadRequested = true;
    if (auto* p = player.get()) zoomSpeed = p->zoomed;
    // With dt at zero the stance is frozen, but the camera is still placed.
    if (dt > 0) updateStance(dt);
    placeCamera();
}

void PlayerMotor::fixedUpdate() {
    auto* cc = controller.get();
    if (!cc || !cc->isActiveAndEnabled()) return;
    float dt = time().frameDelta();
    PlayerCommands* in = commands();

    bool sprintHeld = in && in->sprintHold;
    // The cancel lasts until the sprint key is let go, so a sprint broken off by a reload does not
    // resume while the key is still down.
    if (cancelSprint && !sprintHeld) cancelSprint = false;
    float inputAmount = std::sqrt(inputX * inputX + inputY * inputY);
    // grounded is still the result of the last move here, so a sprint ends on the step after
    // take-off, not on the jump itself.
    sprintActive = sprintHeld && !cancelSprint && grounded && !crouched && !prone && !zoomSpeed &&
                   inputAmount > 0.1f && (!forwardOnlySprint || inputY > 0.1f);

    float speed = prone          ? proneSpeed
                  : crouched     ? crouchSpeed
                  : zoomSpeed    ? zoomWalkSpeed
                  : sprintActive ? sprintSpeed
                                 : walkSpeed;
    Vec3 forward = transform().forward(), right = transform().right();
    forward.y = 0;
    right.y = 0;
    Vec3 dir = normalized(forward) * inputY + normalized(right) * inputX;
    // Full forward plus full right is about 1.41 long and would move the player that much faster,
    // so it is cut to 1. Shorter input is left alone, and half a push gives half the speed.
    if (length(dir) > 1) dir = normalized(dir);
    Vec3 horizontal = dir * speed;

    if (grounded) {
        if (verticalVelocity < 0) verticalVelocity = -2;  // keeps the capsule pressed to slopes and steps
        jumping = false;
        if (jumpRequested_ && !crouched && !prone) {
            // Replaces the downward press set above, so the jump starts at its full speed.
            verticalVelocity = jumpSpeed;
            jumping = true;
        }
    } else {
        verticalVelocity -= gravity * dt;
    }
    // A jump asked for in the air is dropped, not kept for the landing.
    jumpRequested_ = false;

    std::uint8_t flags = cc->move((horizontal + Vec3(0, verticalVelocity, 0)) * dt);
    grounded = cc->isGrounded();
    // Hitting a ceiling ends the rise at once; otherwise the player would hang there until gravity
    // had used up the remaining speed.
    if ((flags & kCollidedAbove) && verticalVelocity > 0) verticalVelocity = 0;
    // The speed test keeps jumping set if the controller still reports ground on the step of
    // take-off.
    if (grounded && verticalVelocity < 0) jumping = false;
    // Taken from the controller's own velocity, not from the input.
    moving = horizontalSpeed() > 0.1f;

    float y = transform().position().y;
    if (grounded) {
        fallingDistance = 0;
        airPeak_ = y;
    } else {
        // The fall is measured from the highest point in the air, not from take-off: leaving at 3,
        // peaking at 3.7 and now at 1 gives 2.7.
        airPeak_ = std::max(airPeak_, y);
        fallingDistance = airPeak_ - y;
    }

    // Water: the capsule is in it when inside a "Water" trigger; breath is held once the camera
    // is under the surface too.
    holdingBreath = false;
    if (inWater) {
        // A tiny sphere at the camera tests whether the view itself is in water. Triggers have to
        // be included, because the water volumes are triggers.
        auto* world = engine().service<PhysicsWorld>();
        GameObject* cam = cameraObj.get();
        if (world && cam)
            for (Collider* c :
                 world->overlapSphere(cam->transform().position(), 0.05f, kAllLayers, QueryTriggers::Use))
                if (c->gameObject().compareTag("Water")) holdingBreath = true;
    }
    lowerForSwim = inWater && !grounded;

    if (reloadRequested) {
        reloadRequested = false;
        // Unless sprintReload allows both, the sprint is broken off first and the weapon is asked
        // to reload in the same step.
        if (sprintActive && !sprintReload) {
            cancelSprint = true;
            sprintActive = false;
        }
        if (auto* a = arsenal.get())
            if (ArsenalWeapon* w = a->current()) w->CheckForReload();
    }
}

void PlayerMotor::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Water")) return;
    // Water volumes may overlap, so they are counted: entering a second and leaving the first
    // leaves 1, and the player is still in water.
    ++waterTriggers_;
    inWater = true;
}

void PlayerMotor::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Water")) return;
    // The floor at zero matters for an exit with no counted entry: from -1, later overlapping
    // volumes would be counted one short.
    waterTriggers_ = std::max(0, waterTriggers_ - 1);
    inWater = waterTriggers_ > 0;
}

}  // namespace gs
