#pragma once
// Marks a health pickup; the player's drop controller does the healing.
#include "platform/core/behaviour.h"

namespace gs {

class AddHealth : public Behaviour {};

}  // namespace gs
