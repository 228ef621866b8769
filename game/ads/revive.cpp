#include "game/ads/revive.h"

#include "game/ads/ads_manager.h"

namespace gs {

void Revive::reflect(Reflect<Revive>& r) {
    r.field("failbox", &Revive::failbox);
    r.field("reviveimg", &Revive::reviveimg);
    r.field("timer", &Revive::timer);
    r.field("time", &Revive::time);
    r.field("second", &Revive::second);
    r.operation("ReviveAd", &Revive::ReviveAd);
}

void Revive::onEnable() {
    if (!second) return;
    engine().clock().timeScale = 1;
    if (GameObject* box = failbox.get()) box->setActive(true);
    if (GameObject* offer = reviveimg.get()) offer->setActive(false);
}

void Revive::ReviveAd() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) return;
    ads->Call_Rewarded(false, false, true);
    // Still pending means the video is on its way (or none was there): the offer is used up.
    if (ads->isRevivevideo) second = true;
}

}  // namespace gs
