#include "platform/kit/camera_rig.h"

#include "platform/kit/first_person_player.h"
#include "platform/kit/interface_ref.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/player_motor.h"
#include "platform/kit/third_person_body.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/services/shake_service.h"

namespace gs {

void CameraRig::reflect(Reflect<CameraRig>& r) {
    r.field("thirdPerson", &CameraRig::thirdPerson);
    r.field("followToggle", &CameraRig::followToggle);
    r.field("zoomDistance", &CameraRig::zoomDistance);
    r.field("heightFactor", &CameraRig::heightFactor);
    r.field("obstacleMask", &CameraRig::obstacleMask);
    r.field("playerObj", &CameraRig::playerObj);
    r.field("weaponObj", &CameraRig::weaponObj);
    r.field("thirdPersonBody", &CameraRig::thirdPersonBody);
    r.field("motor", &CameraRig::motor);
    r.field("inputComponent", &CameraRig::inputComponent);
    r.operation("holdThirdPerson", &CameraRig::holdThirdPerson);
}

void CameraRig::awake() {
    if (!motor) motor = gameObject().getInParent<PlayerMotor>();
    if (!playerObj) {
        if (auto* m = motor.get())
            playerObj = &m->gameObject();
        else if (auto* p = gameObject().parent())
            playerObj = p;
    }
    if (!inputComponent) {
        inputComponent = findInterfaceInParents<PlayerCommands>(gameObject());
        if (!inputComponent)
            if (auto* p = playerObj.get()) inputComponent = findInterfaceInChildren<PlayerCommands>(*p);
    }
    if (!thirdPersonBody)
        if (auto* p = playerObj.get()) thirdPersonBody = p->getInChildren<ThirdPersonBody>(true);
    restLocal_ = transform().localPosition();
    shownThirdPerson_ = !thirdPerson;  // the first lateUpdate settles the body
}

PlayerCommands* CameraRig::commands() const {
    return asInterface<PlayerCommands>(inputComponent);
}

void CameraRig::holdThirdPerson(bool hold) {
    held_ = hold;
    thirdPerson = hold;
}

void CameraRig::showBody(bool third) {
    shownThirdPerson_ = third;
    if (auto* body = thirdPersonBody.get()) body->show(third);
    if (!third) return;
    // The scope overlay makes no sense behind the player.
    GameObject* p = playerObj.get();
    FirstPersonPlayer* player = p ? p->get<FirstPersonPlayer>() : nullptr;
    if (player && player->zoomed) {
        player->zoomed = false;
        if (PlayerCommands* in = player->commands()) in->SniperScopeEnable(false);
    }
}

void CameraRig::lateUpdate() {
    PlayerCommands* in = commands();
    if (!held_ && followToggle && in) thirdPerson = in->toggleCameraHold;
    if (thirdPerson != shownThirdPerson_) showBody(thirdPerson);
    rotating = thirdPerson && in && (in->lookX != 0 || in->lookY != 0);

    Vec3 eye = restLocal_;
    if (auto* m = motor.get()) eye = {m->leanAmount * m->leanDistance, m->currentCamHeight(), restLocal_.z};
    Transform& t = transform();
    // Blasts shake the view; the look sets the turn afresh every frame, so the shake never adds up.
    if (auto* shake = engine().service<ShakeService>(); shake && shake->activeCount() > 0) {
        ShakeOffset s = shake->currentOffset();
        eye += s.position;
        t.setLocalRotation(t.localRotation() * quatFromEuler(s.rotation));
    }
    if (!thirdPerson) {
        t.setLocalPosition(eye);
        return;
    }
    Vec3 offset = t.localRotation() * Vec3(0, 0, -zoomDistance) + Vec3(0, zoomDistance * heightFactor, 0);
    // Pull the camera in where a wall stands between the eyes and the wanted spot.
    if (auto* world = engine().service<PhysicsWorld>()) {
        Transform* parent = t.parent();
        Vec3 eyeWorld = parent ? parent->transformPoint(eye) : eye;
        Vec3 wantWorld = parent ? parent->transformPoint(eye + offset) : eye + offset;
        Vec3 dir = wantWorld - eyeWorld;
        float dist = length(dir);
        if (dist > 0.001f) {
            GameObject* p = playerObj.get();
            for (auto& hit : world->raycastAll(eyeWorld, dir, dist, obstacleMask, QueryTriggers::Ignore)) {
                if (p && hit.collider && hit.collider->gameObject().isChildOf(*p)) continue;
                offset *= std::max(0.0f, (hit.distance - 0.2f) / dist);
                break;
            }
        }
    }
    t.setLocalPosition(eye + offset);
}

}  // namespace gs
