#pragma once
// The player's camera placement: first person at the eyes, or third person behind and above the
// player, with the third-person body shown only then. The view follows the camera-toggle
// command unless the player controller holds it (death, victory).
#include "platform/core/behaviour.h"
#include "platform/physics/layer_mask.h"

namespace gs {

class PlayerMotor;
class ThirdPersonBody;
struct PlayerCommands;

class CameraRig : public Behaviour {
public:
    bool thirdPerson = false;              // the current view
    bool rotating = false;                 // the view is being turned in third person
    bool followToggle = true;              // the camera-toggle command switches the view
    float zoomDistance = 2.5f;             // third person: distance behind the eyes
    float heightFactor = 0.4f;             // third person: rise as a share of the distance
    LayerMask obstacleMask = kAllLayers;   // what pulls the third-person camera in
    Ref<GameObject> playerObj;             // defaults to the object with the motor above the camera
    Ref<GameObject> weaponObj;             // the weapon holder
    Ref<ThirdPersonBody> thirdPersonBody;  // defaults to the one under the player
    Ref<PlayerMotor> motor;                // gives the eye height and lean
    Ref<Component> inputComponent;         // the game's PlayerCommands

    static void reflect(Reflect<CameraRig>& r);

    void awake() override;
    void lateUpdate() override;

    // Holds the view in third person (true) or returns it to first person and the toggle (false).
    void holdThirdPerson(bool hold);
    bool viewHeld() const { return held_; }
    PlayerCommands* commands() const;

private:
    void showBody(bool thirdPerson);

    Vec3 restLocal_{0, 0, 0};
    bool held_ = false;
    bool shownThirdPerson_ = false;
};

}  // namespace gs
