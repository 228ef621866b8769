#pragma once
// A spent shell thrown out of the gun: a pooled physics object that clinks once when it lands and
// hides itself (back to its pool) `duration` seconds after it was initialised.
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"

namespace gs {

class Rigidbody;

class ShellCasing : public Behaviour {
public:
    // Handed over by the weapon before `InitializeShell`.
    Ref<GameObject> playerObj;
    bool dzAiming = false;
    Ref<Rigidbody> playerRigidbody;
    Ref<Component> weapon;
    Ref<Rigidbody> rigidbody;  // its own; found on the object when left empty
    Ref<Component> playerController;
    Ref<GameObject> gunObj;
    int poolIndex = -1;
    // Authored.
    float duration = 4;
    ClipRef landSound;

    static void reflect(Reflect<ShellCasing>& r);

    void InitializeShell();
    void HideShell();

    void awake() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    bool landed_ = false;
};

}  // namespace gs
