#pragma once
// The player's view: yaw turns the player's body, pitch tilts the camera, both from the look
// commands times the sensitivity. Weapons push the recoil accumulators, which ease back to zero.
#include "platform/core/behaviour.h"

namespace gs {

struct PlayerCommands;

class LookController : public Behaviour {
public:
    float sensitivity = 1;                // degrees per unit of look command; the stored "Sensitivity" wins
    float minimumY = -80, maximumY = 80;  // pitch limits, degrees (up is positive)
    float recoilReturnSpeed = 6;          // share of the recoil eased away per second
    Ref<GameObject> playerBody;           // turned by the yaw; defaults to the object with the motor above
    Ref<Component> inputComponent;        // the game's PlayerCommands; found in the parents by default

    // State.
    float baseSensitivity = 1;           // the sensitivity at start, before any zoom factor
    float recoilX = 0, recoilY = 0;      // yaw and pitch kick still applied, degrees
    bool dzAiming = false;               // dead-zone aiming mode
    float lastMoveTime = -1;             // game time of the last look command
    float rotationX = 0, rotationY = 0;  // yaw and pitch from the commands, degrees

    static void reflect(Reflect<LookController>& r);

    void awake() override;
    void start() override;
    void update() override;

    // The pitch the camera shows, recoil included (up is positive).
    float verticalAngle() const;
    PlayerCommands* commands() const;
    // Turns the view to a yaw and pitch at once (spawn points, revive).
    void setAngles(float yaw, float pitch);

private:
    void apply();

    float appliedYaw_ = 0;  // the body yaw this controller set last
};

}  // namespace gs
