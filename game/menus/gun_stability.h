#pragma once
// The stability levels of one gun: the step from level L to L+1 costs price[L]; Stability[L] is the
// statistic at level L, where 100 fills the bar.
#include <vector>

#include "platform/core/reflect.h"

namespace gs {

struct GunStability {
    std::vector<int> LevelNum;
    std::vector<int> price;
    std::vector<float> Stability;

    static void reflect(Reflect<GunStability>& r) {
        r.field("LevelNum", &GunStability::LevelNum);
        r.field("price", &GunStability::price);
        r.field("Stability", &GunStability::Stability);
    }
};

}  // namespace gs
