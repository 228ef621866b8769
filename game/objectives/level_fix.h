#pragma once
// Keeps a handle on its object's character controller for level scripts; no logic of its own.
#include "platform/core/behaviour.h"
#include "platform/physics/character_controller.h"

namespace gs {

class LevelFix : public Behaviour {
public:
    Ref<CharacterController> _controller;

    static void reflect(Reflect<LevelFix>& r) { r.field("_controller", &LevelFix::_controller); }

    void start() override { _controller = gameObject().get<CharacterController>(); }
};

}  // namespace gs
