/*
 * Finds the bullet camera by class name and closes it, and holds or releases the rig's
 * third-person view around a kill shot.
 */
#include "game/weapons/bullet_camera_control.h"

#include "platform/core/event_list.h"
#include "platform/kit/camera_rig.h"
#include "platform/kit/first_person_player.h"

namespace gs {

Component* bulletCameraOf(GameObject* cameraObject) {
    return cameraObject ? cameraObject->getByClassName("BulletCamFollow") : nullptr;
}

void closeBulletCamera(GameObject* cameraObject, float time, GameObject* mainUi) {
    Component* cam = bulletCameraOf(cameraObject);
    if (!cam) return;
    if (auto* control = dynamic_cast<BulletCameraControl*>(cam))
        control->disableCamera(time, mainUi);
    else
        callOperation(*cam, "disableCamera", time);
}

void holdKillShotView(CameraRig* rig) {
    if (rig) rig->holdThirdPerson(true);
}

void restoreKillShotView(CameraRig* rig, bool thirdPerson) {
    if (!rig) return;
    GameObject* player = rig->playerObj.get();
    FirstPersonPlayer* fpp = player ? player->get<FirstPersonPlayer>() : nullptr;
    // Checked before the release, so a dead or winning player, or a level-complete reload, leaves
    // both the hold and `thirdPerson` unchanged.
    if (fpp && (fpp->dead() || fpp->levelWon() || FirstPersonPlayer::levelCompleteReload)) return;
    // The earlier view is written last, so it stands whatever releasing the hold does to the flag.
    if (rig->viewHeld()) rig->holdThirdPerson(false);
    rig->thirdPerson = thirdPerson;
}

}  // namespace gs
