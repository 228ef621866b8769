#pragma once
// A hanging or propped-up object that falls when shot: its body turns dynamic.
#include "platform/core/behaviour.h"

namespace gs {

class Rigidbody;

class DropOnHit : public Behaviour {
public:
    static void reflect(Reflect<DropOnHit>& r);

    void applyDamage(float amount);
    bool dropped() const { return dropped_; }

private:
    bool dropped_ = false;
};

}  // namespace gs
