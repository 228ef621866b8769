/*
 * Plays the part of a mediation SDK: it keeps one interstitial, one rewarded video and one banner,
 * and reports each change to all registered listeners. Loads are timers on the house network,
 * remembered by ticket so that a second request does not start a parallel load. Rewarded videos
 * load by themselves from init onwards and again after each close, whereas interstitials load only
 * on request. Timers and adverts are registered with this object as their owner.
 */
#include "platform/services/ad_house_mediation.h"

#include <algorithm>

namespace gs {

namespace {
// The same reward is reported for each video watched to its end.
const RewardPlacement kHousePlacement{"DefaultRewardedVideo", "Coins", 1};
}

void HouseMediationSdk::emit(const std::function<void(MediationListener&)>& event) {
    // A listener may unregister (or destroy itself) while the event goes round.
    auto copy = listeners_;
    // The copy keeps the loop valid while listeners_ changes, and the second lookup keeps a
    // removed pointer from being used. If A unregisters B during an event, B is skipped; a
    // listener added meanwhile first hears the next event.
    for (auto* l : copy)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) event(*l);
}

void HouseMediationSdk::addListener(MediationListener& listener) {
    // A listener registered twice would receive each event twice.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void HouseMediationSdk::removeListener(MediationListener& listener) {
    std::erase(listeners_, &listener);
}

void HouseMediationSdk::init(const std::string& appKey) {
    // The first key wins; later calls neither change it nor start another load.
    if (initialised_) return;
    appKey_ = appKey;
    initialised_ = true;
    loadRewardedVideo();
}

void HouseMediationSdk::loadRewardedVideo() {
    // The retry below relies on the network erasing a timer before running it: inside the callback
    // pending is already false, so the next attempt can be scheduled.
    if (rewardedAvailable_ || network_->pending(rewardedLoad_)) return;
    rewardedLoad_ = network_->after(
        network_->settings().loadSeconds,
        [this] {
            if (network_->fills(HouseAdKind::Rewarded)) {
                rewardedAvailable_ = true;
                emit([](MediationListener& l) { l.onRewardedVideoAvailabilityChanged(true); });
            } else {
                // The SDK keeps trying on its own, as a real one does.
                loadRewardedVideo();
            }
        },
        this);
}

void HouseMediationSdk::loadInterstitial() {
    if (interstitialReady_ || network_->pending(interstitialLoad_)) return;
    double delay = network_->settings().loadSeconds;
    interstitialLoad_ = network_->after(
        delay,
        [this] {
            // Checked when the timer fires, so an init that comes during the delay is early
            // enough.
            if (!initialised_) {
                emit([](MediationListener& l) {
                    l.onInterstitialLoadFailed({kNotInitialised, "SDK not initialised"});
                });
            } else if (network_->fills(HouseAdKind::Interstitial)) {
                interstitialReady_ = true;
                emit([](MediationListener& l) { l.onInterstitialReady(); });
            } else {
                emit([](MediationListener& l) { l.onInterstitialLoadFailed({kNoFill, "No fill"}); });
            }
        },
        this);
}

void HouseMediationSdk::showInterstitial() {
    if (!interstitialReady_) {
        emit([](MediationListener& l) { l.onInterstitialShowFailed({kNotReady, "No interstitial ready"}); });
        return;
    }
    bool shown = network_->show(
        HouseAdKind::Interstitial, "mediation", nullptr,
        [this](bool) { emit([](MediationListener& l) { l.onInterstitialClosed(); }); }, this);
    if (!shown) {
        emit([](MediationListener& l) {
            l.onInterstitialShowFailed({kScreenBusy, "Another advert is on screen"});
        });
        return;
    }
    // Spent only once the network has accepted the advert; after a refusal it stays ready for
    // another try.
    interstitialReady_ = false;
    emit([](MediationListener& l) { l.onInterstitialOpened(); });
    emit([](MediationListener& l) { l.onInterstitialShowSucceeded(); });
}

void HouseMediationSdk::showRewardedVideo() {
    if (!rewardedAvailable_) {
        emit([](MediationListener& l) { l.onRewardedVideoShowFailed({kNotReady, "No video available"}); });
        return;
    }
    // A full run gives ended, rewarded and then closed. Closing early gives closed alone, so the
    // reward never depends on the close event. Either way the next video starts loading
    // afterwards.
    bool shown = network_->show(
        HouseAdKind::Rewarded, "mediation",
        [this] {
            emit([](MediationListener& l) { l.onRewardedVideoEnded(); });
            emit([](MediationListener& l) { l.onRewardedVideoRewarded(kHousePlacement); });
        },
        [this](bool) {
            emit([](MediationListener& l) { l.onRewardedVideoClosed(); });
            loadRewardedVideo();
        },
        this);
    if (!shown) {
        emit([](MediationListener& l) {
            l.onRewardedVideoShowFailed({kScreenBusy, "Another advert is on screen"});
        });
        return;
    }
    // Cleared before the events go out, so a listener that asks isRewardedVideoAvailable from its
    // handler gets false.
    rewardedAvailable_ = false;
    emit([](MediationListener& l) { l.onRewardedVideoAvailabilityChanged(false); });
    emit([](MediationListener& l) { l.onRewardedVideoOpened(); });
    emit([](MediationListener& l) { l.onRewardedVideoStarted(); });
}

void HouseMediationSdk::loadBanner(MediationBannerSize, MediationBannerPosition) {
    // A newer request replaces a waiting one, so two quick calls produce one result event. Size
    // and position are not used.
    network_->cancel(bannerLoad_);
    bannerLoad_ = network_->after(
        network_->settings().loadSeconds,
        [this] {
            if (network_->fills(HouseAdKind::Banner)) {
                bannerShown_ = true;
                network_->setBanner("mediation", true);
                emit([](MediationListener& l) { l.onBannerAdLoaded(); });
            } else {
                emit([](MediationListener& l) { l.onBannerAdLoadFailed({kNoFill, "No fill"}); });
            }
        },
        this);
}

void HouseMediationSdk::destroyBanner() {
    // Without this a load still waiting would put the banner back up after it was destroyed.
    network_->cancel(bannerLoad_);
    bannerShown_ = false;
    network_->setBanner("mediation", false);
}

}  // namespace gs
