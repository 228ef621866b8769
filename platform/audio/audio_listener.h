#pragma once
// The ears of the scene: sources fall off with distance from the active listener, the one most
// recently enabled. Without any listener, sounds play at their flat volume.
#include "platform/core/behaviour.h"

namespace gs {

class AudioListener : public Component {
public:
    static void reflect(Reflect<AudioListener>& r) {}
    void onEnable() override;
    void onDisable() override;
};

}  // namespace gs
