#pragma once
// The magazine levels of one gun: the step from level L to L+1 costs price[L]; Magazines[L] is the
// statistic at level L, where 100 fills the bar.
#include <vector>

#include "platform/core/reflect.h"

namespace gs {

struct Gunmagazines {
    std::vector<int> LevelNum;
    std::vector<int> price;
    std::vector<float> Magazines;

    static void reflect(Reflect<Gunmagazines>& r) {
        r.field("LevelNum", &Gunmagazines::LevelNum);
        r.field("price", &Gunmagazines::price);
        r.field("Magazines", &Gunmagazines::Magazines);
    }
};

}  // namespace gs
