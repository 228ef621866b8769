#pragma once
// The damage levels of one gun: the step from level L to L+1 costs price[L]; Damage[L] is the
// statistic at level L, where 100 fills the bar.
#include <vector>

#include "platform/core/reflect.h"

namespace gs {

struct GunDamage {
    std::vector<int> LevelNum;
    std::vector<int> price;
    std::vector<float> Damage;

    static void reflect(Reflect<GunDamage>& r) {
        r.field("LevelNum", &GunDamage::LevelNum);
        r.field("price", &GunDamage::price);
        r.field("Damage", &GunDamage::Damage);
    }
};

}  // namespace gs
