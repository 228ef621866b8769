/*
 * Serves placements by name on top of the shared house network, which supplies the delays, the
 * fill decision and the single advert on screen. Load results and refusals go through
 * network_->after with the listener as owner, so they arrive on a later network update and can be
 * cancelled together, while start and banner visibility events are raised directly inside the
 * call. A placement has to pass through load into loaded_ before show accepts it.
 */
#include "platform/services/ad_house_engine_ads.h"

#include <algorithm>

namespace gs {

// A placement missing from the settings list counts as an interstitial.
bool HouseEngineAds::isRewarded(const std::string& placement) const {
    auto& list = network_->settings().rewardedPlacements;
    return std::find(list.begin(), list.end(), placement) != list.end();
}

void HouseEngineAds::initialize(const std::string& gameId, bool testMode, EngineAdsListener& listener) {
    EngineAdsListener* l = &listener;
    if (gameId.empty()) {
        network_->after(
            0, [l] { l->onInitializationFailed("no game identifier"); }, l);
        return;
    }
    bool first = !initialized_;
    initialized_ = true;
    testMode_ = testMode;
    // A repeated call can still change testMode_, but completion is announced only for the first
    // successful one.
    if (first)
        network_->after(
            0, [l] { l->onInitializationComplete(); }, l);
}

void HouseEngineAds::load(const std::string& placement, EngineAdsListener& listener) {
    EngineAdsListener* l = &listener;
    if (!initialized_) {
        network_->after(
            0, [l, placement] { l->onAdFailedToLoad(placement, "not initialised"); }, l);
        return;
    }
    HouseAdKind kind = isRewarded(placement) ? HouseAdKind::Rewarded : HouseAdKind::Interstitial;
    network_->after(
        network_->settings().loadSeconds,
        [this, l, placement, kind] {
            // The fill is decided when the timer fires, not when load was called, so a settings
            // change during the delay counts.
            if (network_->fills(kind)) {
                loaded_.insert(placement);
                l->onAdLoaded(placement);
            } else {
                l->onAdFailedToLoad(placement, "No fill");
            }
        },
        l);
}

void HouseEngineAds::show(const std::string& placement, EngineAdsListener& listener) {
    EngineAdsListener* l = &listener;
    if (!loaded_.count(placement)) {
        network_->after(
            0, [l, placement] { l->onShowFailure(placement, "placement not loaded"); }, l);
        return;
    }
    bool rewarded = isRewarded(placement);
    // No watched-to-end callback is passed, as the outcome is worked out on closing: a rewarded
    // video closed early gives Skipped, one watched through gives Completed, and an interstitial
    // gives Completed either way.
    bool shown = network_->show(
        rewarded ? HouseAdKind::Rewarded : HouseAdKind::Interstitial, "engine", nullptr,
        [l, placement, rewarded](bool watched) {
            // Only a video run to its end counts as completed; closing it early is a skip.
            l->onShowComplete(placement, !rewarded || watched ? EngineAdsCompletion::Completed
                                                              : EngineAdsCompletion::Skipped);
        },
        l);
    // Refused because an advert is already up. The placement stays in loaded_, so it can be shown
    // later without a new load.
    if (!shown) {
        network_->after(
            0, [l, placement] { l->onShowFailure(placement, "another advert is on screen"); }, l);
        return;
    }
    loaded_.erase(placement);  // a shown advert is spent; the placement needs a new load
    l->onShowStart(placement);
}

void HouseEngineAds::loadBanner(const std::string& placement, EngineAdsListener& listener) {
    EngineAdsListener* l = &listener;
    network_->after(
        network_->settings().loadSeconds,
        [this, l, placement] {
            if (network_->fills(HouseAdKind::Banner)) {
                bannerLoaded_ = placement;
                l->onBannerLoaded();
            } else {
                l->onBannerError("No fill");
            }
        },
        l);
}

void HouseEngineAds::showBanner(const std::string& placement, EngineAdsListener& listener) {
    // Only the most recently loaded banner can be shown; any other name is ignored without an
    // event.
    if (bannerLoaded_.empty() || bannerLoaded_ != placement) return;
    bannerListener_ = &listener;
    bannerShown_ = true;
    network_->setBanner("engine", true);
    listener.onBannerShown();
}

void HouseEngineAds::hideBanner() {
    if (!bannerShown_) return;
    bannerShown_ = false;
    network_->setBanner("engine", false);
    if (bannerListener_) bannerListener_->onBannerHidden();
}

void HouseEngineAds::forgetListener(EngineAdsListener& listener) {
    // Listener pointers live in two places: the network's timers and advert callbacks, and
    // bannerListener_. Both must be cleared before the listener dies. A load cancelled here never
    // reaches loaded_.
    network_->cancelOwner(&listener);
    if (bannerListener_ == &listener) bannerListener_ = nullptr;
}

}  // namespace gs
