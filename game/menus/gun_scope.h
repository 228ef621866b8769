#pragma once
// The scope levels of one gun: the step from level L to L+1 costs price[L]; Scope[L] is the
// statistic at level L, where 100 fills the bar.
#include <vector>

#include "platform/core/reflect.h"

namespace gs {

struct GunScope {
    std::vector<int> LevelNum;
    std::vector<int> price;
    std::vector<float> Scope;

    static void reflect(Reflect<GunScope>& r) {
        r.field("LevelNum", &GunScope::LevelNum);
        r.field("price", &GunScope::price);
        r.field("Scope", &GunScope::Scope);
    }
};

}  // namespace gs
