#pragma once
// The range levels of one gun: the step from level L to L+1 costs price[L]; Range[L] is the
// statistic at level L, where 100 fills the bar.
#include <vector>

#include "platform/core/reflect.h"

namespace gs {

struct GunRange {
    std::vector<int> LevelNum;
    std::vector<int> price;
    std::vector<float> Range;

    static void reflect(Reflect<GunRange>& r) {
        r.field("LevelNum", &GunRange::LevelNum);
        r.field("price", &GunRange::price);
        r.field("Range", &GunRange::Range);
    }
};

}  // namespace gs
