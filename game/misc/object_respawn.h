#pragma once
// An anchor that always holds one copy of a template (pickups that come back once taken).
#include "platform/core/behaviour.h"

namespace gs {

class ObjectRespawn : public Behaviour {
public:
    Ref<GameObject> PrefebObj;  // the template

    static void reflect(Reflect<ObjectRespawn>& r) { r.field("PrefebObj", &ObjectRespawn::PrefebObj); }

    void update() override;
};

}  // namespace gs
