#pragma once
// One gun of the gun-selection catalogue, as authored in the scene; its index is the gun number.
#include <string>

#include "game/menus/gun_damage.h"
#include "game/menus/gun_range.h"
#include "game/menus/gun_scope.h"
#include "game/menus/gun_stability.h"
#include "game/menus/gunmagazines.h"
#include "platform/core/game_object.h"

namespace gs {

struct GunStats {
    std::string GunName;
    Ref<GameObject> GunModel;
    int GunPrice = 0;
    bool Silencer = false;  // the silencer switch as last shown or set on the screen
    int SilencePrice = 0;
    Ref<GameObject> InnerImage;  // the silencer's for-sale picture
    GunDamage gunDamages;
    GunRange gunRanges;
    GunStability gunStabilities;
    Gunmagazines gunmagazines;
    GunScope gunScopes;

    static void reflect(Reflect<GunStats>& r) {
        r.field("GunName", &GunStats::GunName);
        r.field("GunModel", &GunStats::GunModel);
        r.field("GunPrice", &GunStats::GunPrice);
        r.field("Silencer", &GunStats::Silencer);
        r.field("SilencePrice", &GunStats::SilencePrice);
        r.field("InnerImage", &GunStats::InnerImage);
        r.field("gunDamages", &GunStats::gunDamages);
        r.field("gunRanges", &GunStats::gunRanges);
        r.field("gunStabilities", &GunStats::gunStabilities);
        r.field("gunmagazines", &GunStats::gunmagazines);
        r.field("gunScopes", &GunStats::gunScopes);
    }
};

}  // namespace gs
