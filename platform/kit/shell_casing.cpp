#include "platform/kit/shell_casing.h"

#include "platform/kit/kit_sound.h"
#include "platform/physics/rigidbody.h"

namespace gs {

void ShellCasing::reflect(Reflect<ShellCasing>& r) {
    r.field("playerObj", &ShellCasing::playerObj);
    r.field("dzAiming", &ShellCasing::dzAiming);
    r.field("playerRigidbody", &ShellCasing::playerRigidbody);
    r.field("weapon", &ShellCasing::weapon);
    r.field("rigidbody", &ShellCasing::rigidbody);
    r.field("playerController", &ShellCasing::playerController);
    r.field("gunObj", &ShellCasing::gunObj);
    r.field("poolIndex", &ShellCasing::poolIndex);
    r.field("duration", &ShellCasing::duration);
    r.field("landSound", &ShellCasing::landSound);
    r.operation("InitializeShell", &ShellCasing::InitializeShell);
    r.operation("HideShell", &ShellCasing::HideShell);
}

void ShellCasing::awake() {
    if (!rigidbody) rigidbody = gameObject().get<Rigidbody>();
}

void ShellCasing::InitializeShell() {
    landed_ = false;
    if (auto* rb = rigidbody.get()) {
        rb->isKinematic = false;
        rb->wakeUp();
    }
    cancelInvoke("HideShell");
    invoke("HideShell", duration);
}

void ShellCasing::HideShell() {
    gameObject().setActive(false);
}

void ShellCasing::onCollisionEnter(const Collision&) {
    if (landed_) return;
    landed_ = true;
    playOnObject(gameObject(), landSound, 0.5f);
}

}  // namespace gs
