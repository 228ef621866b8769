#pragma once
// One wave of enemies, held in an array by the wave manager.
#include <vector>

#include "platform/core/reflect.h"

namespace gs {

struct MultiDimensionalInt {
    std::vector<int> NpcCounts;
    std::vector<int> NpcLoads;
    std::vector<float> NpcDelay;
    std::vector<Ref<GameObject>> NpcTypes;

    static void reflect(Reflect<MultiDimensionalInt>& r) {
        r.field("NpcCounts", &MultiDimensionalInt::NpcCounts);
        r.field("NpcLoads", &MultiDimensionalInt::NpcLoads);
        r.field("NpcDelay", &MultiDimensionalInt::NpcDelay);
        r.field("NpcTypes", &MultiDimensionalInt::NpcTypes);
    }
};

}  // namespace gs
