#pragma once
// First-person movement on the physics character controller: walking, sprinting, crouching and
// going prone (a lower capsule and camera), jumping from the ground, gravity, leaning, water,
// and the reload request that the current weapon honours on the fixed step.
#include "platform/core/behaviour.h"
#include "platform/physics/character_controller.h"

namespace gs {

class PlayerArsenal;
class FirstPersonPlayer;
struct PlayerCommands;

class PlayerMotor : public Behaviour {
public:
    // Authored tuning.
    float walkSpeed = 4, sprintSpeed = 7, crouchSpeed = 2, proneSpeed = 1;
    float zoomWalkSpeed = 2.5f;                     // while zoomed (`zoomSpeed`)
    float jumpSpeed = 4.5f;                         // upward speed of a jump
    float gravity = 15;                             // downward acceleration while airborne
    float crouchHeight = 1.2f, proneHeight = 0.6f;  // capsule heights (never below its width)
    float stanceSpeed = 4;                          // capsule height change per second
    float camSmoothSpeed = 10;                      // how fast the camera follows the stance (per second)
    float leanDistance = 0.3f, leanSpeed = 4;
    bool forwardOnlySprint = true;        // sprint only while moving forward
    bool sprintReload = false;            // sprinting allows reloading
    Ref<CharacterController> controller;  // defaults to the one on this object
    Ref<GameObject> cameraObj;            // defaults to the child holding a camera
    Ref<Component> inputComponent;        // the game's PlayerCommands; found on the player by default
    Ref<PlayerArsenal> arsenal;           // found in the player's children by default
    Ref<FirstPersonPlayer> player;        // found on this object by default

    // State read by the weapons and the aim class.
    bool grounded = false, jumping = false, moving = false;
    bool sprintActive = false, cancelSprint = false;
    bool crouched = false, prone = false, proneRisen = false;
    float fallingDistance = 0;
    bool inWater = false, holdingBreath = false;
    bool lowerForClimb = false, holdingObject = false, lowerForSwim = false;
    bool hideWeapon = false;  // the weapons' hide flag
    bool zoomSpeed = false;   // moving at zoomed speed
    float standingCamHeight = 0;
    float inputX = 0, inputY = 0;  // strafe and forward, copied from the commands
    float leanAmount = 0;          // -1 full left .. 1 full right
    bool reloadRequested = false;  // honoured on the next fixed step
    float verticalVelocity = 0;

    static void reflect(Reflect<PlayerMotor>& r);

    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    float currentCamHeight() const { return camHeight_; }
    float capsuleHeight() const { return height_; }
    float horizontalSpeed() const;
    PlayerCommands* commands() const;

private:
    bool headroomFor(float targetHeight) const;
    void updateStance(float dt);
    void placeCamera();

    float standingHeight_ = 2, centerY_ = 0, height_ = 2, camHeight_ = 0, camZ_ = 0;
    float airPeak_ = 0;
    float proneRiseUntil_ = -1;
    bool jumpRequested_ = false;
    int waterTriggers_ = 0;
};

}  // namespace gs
