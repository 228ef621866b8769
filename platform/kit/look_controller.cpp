/*
 * Keeps the view as two command angles plus two recoil angles and writes their sums to the body
 * and camera in each update. The starting angles come from the scene in start; update then picks
 * up outside turns, adds input, fades the recoil and calls apply. appliedYaw_ links one frame to
 * the next: it holds the yaw last written, so a body found at another angle was turned by other
 * code.
 */
#include "platform/kit/look_controller.h"

#include <algorithm>

#include "platform/kit/interface_ref.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/player_motor.h"
#include "platform/store/settings_store.h"

namespace gs {

void LookController::reflect(Reflect<LookController>& r) {
    r.field("sensitivity", &LookController::sensitivity);
    r.field("minimumY", &LookController::minimumY);
    r.field("maximumY", &LookController::maximumY);
    r.field("recoilReturnSpeed", &LookController::recoilReturnSpeed);
    r.field("playerBody", &LookController::playerBody);
    r.field("inputComponent", &LookController::inputComponent);
    r.field("dzAiming", &LookController::dzAiming);
}

void LookController::awake() {
    if (!playerBody) {
        if (auto* motor = gameObject().getInParent<PlayerMotor>())
            playerBody = &motor->gameObject();
        else if (auto* p = gameObject().parent())
            playerBody = p;
    }
    if (!inputComponent) inputComponent = findInterfaceInParents<PlayerCommands>(gameObject());
    if (!inputComponent)
        if (auto* body = playerBody.get()) inputComponent = findInterfaceInChildren<PlayerCommands>(*body);
}

void LookController::start() {
    if (auto* store = engine().service<SettingsStore>()) {
        float stored = store->getFloat("Sensitivity", 0);
        if (stored > 0) sensitivity = stored;
    }
    baseSensitivity = sensitivity;
    if (auto* body = playerBody.get()) rotationX = wrapAngle(body->transform().eulerAngles().y);
    // Pitch is positive upward while a turn about the right axis is positive downward, hence the
    // minus sign: a local x of -10 becomes a pitch of 10.
    rotationY = std::clamp(-wrapAngle(transform().localEulerAngles().x), minimumY, maximumY);
    appliedYaw_ = rotationX;
}

PlayerCommands* LookController::commands() const {
    return asInterface<PlayerCommands>(inputComponent);
}

float LookController::verticalAngle() const {
    return std::clamp(rotationY + recoilY, minimumY, maximumY);
}

void LookController::setAngles(float yaw, float pitch) {
    rotationX = yaw;
    rotationY = std::clamp(pitch, minimumY, maximumY);
    apply();
}

void LookController::update() {
    const FrameClock& clock = time();
    float dt = clock.deltaTime;
    // Someone else turned the body (a spawn point, a checkpoint): carry on from there.
    if (GameObject* body = playerBody.get(); body && body != &gameObject()) {
        Quat applied = angleAxis(appliedYaw_, vec3::up);
        // recoilX is taken off because apply adds it again: a body turned to 90 with 2 degrees of
        // kick gives a rotationX of 88.
        if (angleBetween(body->transform().rotation(), applied) > 0.01f)
            rotationX = wrapAngle(body->transform().eulerAngles().y - recoilX);
    }
    if (PlayerCommands* in = commands()) {
        // Per-frame deltas, slowed with the game so pause and bullet time hold the view.
        float scale = sensitivity * std::clamp(clock.timeScale, 0.0f, 1.0f);
        if (in->lookX != 0 || in->lookY != 0) lastMoveTime = static_cast<float>(clock.time);
        rotationX = wrapAngle(rotationX + in->lookX * scale);
        rotationY = std::clamp(rotationY + in->lookY * scale, minimumY, maximumY);
    }
    if (dt > 0) {
        // At the default speed of 6 and a dt of 0.02, 0.88 of the kick is left after the frame.
        // The floor at zero keeps a frame longer than a sixth of a second from flipping the
        // recoil's sign.
        float keep = std::max(0.0f, 1.0f - recoilReturnSpeed * dt);
        recoilX *= keep;
        recoilY *= keep;
    }
    apply();
}

void LookController::apply() {
    GameObject* body = playerBody.get();
    float yaw = rotationX + recoilX;
    float pitch = verticalAngle();
    appliedYaw_ = yaw;
    if (body && body != &gameObject()) {
        // A camera under the body inherits this yaw and needs just the pitch; one outside it is
        // given both.
        body->transform().setRotation(angleAxis(yaw, vec3::up));
        if (gameObject().isChildOf(*body))
            transform().setLocalRotation(angleAxis(-pitch, vec3::right));
        else
            transform().setRotation(angleAxis(yaw, vec3::up) * angleAxis(-pitch, vec3::right));
    } else {
        transform().setRotation(angleAxis(yaw, vec3::up) * angleAxis(-pitch, vec3::right));
    }
}

}  // namespace gs
