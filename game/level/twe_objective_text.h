#pragma once
// The level-end objective texts of one level: entry 0 the bomb pick-up, entry 1 the planting.
#include <vector>

#include "platform/core/reflect.h"
#include "platform/ui/text.h"

namespace gs {

struct TWEObjectiveText {
    std::vector<Ref<Text>> EndSceneObjectiveText;

    static void reflect(Reflect<TWEObjectiveText>& r) {
        r.field("EndSceneObjectiveText", &TWEObjectiveText::EndSceneObjectiveText);
    }
};

}  // namespace gs
