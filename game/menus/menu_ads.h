#pragma once
// The advert requests the menus make, through the process's advert manager when there is one.
#include "game/ads/ads_manager.h"

namespace gs::menus {

inline void requestBanner() {
    if (auto* a = AdsManager::Instance.get()) a->Call_Banner();
}

inline void hideBanner() {
    if (auto* a = AdsManager::Instance.get()) a->Call_HideBanner();
}

inline void requestSmartBanner() {
    if (auto* a = AdsManager::Instance.get()) a->CallSmartBanner();
}

inline void requestInterstitial() {
    if (auto* a = AdsManager::Instance.get()) a->Call_Aux01_Med_Eng_Interstitial();
}

// The second interstitial placement, used on the way past the gun recommendation.
inline void requestSecondInterstitial() {
    if (auto* a = AdsManager::Instance.get()) a->Call_Aux02_Eng_Med_Interstitial();
}

// A rewarded video whose reward is cash (neither double coins nor a revive).
inline void requestCashVideo() {
    if (auto* a = AdsManager::Instance.get()) a->Call_Rewarded(true, false, false);
}

}  // namespace gs::menus
