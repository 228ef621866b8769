#pragma once
// Marks deadly scenery in the level files; no logic of its own.
#include "platform/core/behaviour.h"

namespace gs {

class DeathOnCollide : public Behaviour {};

}  // namespace gs
