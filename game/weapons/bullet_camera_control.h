#pragma once
// How the weapon and the input layer close the bullet-follow camera. The camera's own class
// implements the interface; a camera that does not is asked by the operation name with the
// delay alone.
#include "platform/core/game_object.h"

namespace gs {

class CameraRig;

struct BulletCameraControl {
    virtual ~BulletCameraControl() = default;
    // Switches the camera off after `time` game seconds and shows `mainUi` again.
    virtual void disableCamera(float time, GameObject* mainUi) = 0;
};

// The camera component ("BulletCamFollow") on `cameraObject`, or null.
Component* bulletCameraOf(GameObject* cameraObject);
void closeBulletCamera(GameObject* cameraObject, float time, GameObject* mainUi);

// A kill shot shows the player from behind: the rig holds its third-person view (the view
// command would take it straight back otherwise).
void holdKillShotView(CameraRig* rig);
// Back to the view the player had before the kill shot. A dead or victorious player's held
// view stays held.
void restoreKillShotView(CameraRig* rig, bool thirdPerson);

}  // namespace gs
