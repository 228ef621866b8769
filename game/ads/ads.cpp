/*
 * Puts the advert module's components into the global registry, each under a fixed string name by
 * which it can be looked up.
 */
#include "game/ads/ads.h"

namespace gs {

void registerAdsClasses() {
    Registry& r = Registry::global();
    r.add<AdsManager>("AdsManager");
    r.add<PrivacyPolicy>("PrivacyPolicy");
    r.add<InAppReviews>("InAppReviews");
    r.add<Revive>("Revive");
    r.add<BetHandler>("BetHandler");
    r.add<rewardScript>("rewardScript");
    r.add<JSONData>("JSONData");
    r.add<HouseAdvertOverlay>("HouseAdvertOverlay");
}

}  // namespace gs
