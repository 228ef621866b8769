#include "platform/kit/shell_casing.h"

#include "platform/core/engine.h"
#include "platform/kit/kit_sound.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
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
    // Shells fall at the player's feet and ride along with the gun: they must never block the
    // player's own capsule, or a few spent rounds would pin the player where they stand.
    if (GameObject* player = playerObj.get())
        if (auto* cc = player->get<CharacterController>())
            if (auto* world = engine().service<PhysicsWorld>())
                for (Collider* col : gameObject().getAllInChildren<Collider>(true))
                    world->ignoreCollision(*col, *cc);
    if (auto* rb = rigidbody.get()) {
        rb->isKinematic = false;
        // A spent case leaves the port end over end, never flat.
        Random& rnd = engine().effectsRandom();
        rb->setAngularVelocity(Vec3(rnd.range(-1.0f, 1.0f), rnd.range(-0.3f, 0.3f), rnd.range(0.6f, 1.0f)) * 25.0f);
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
