#pragma once
// The ad-mediation SDK as the game sees it: interstitials, rewarded videos and banners, with
// their events delivered to registered listeners on the main thread.
#include <string>

namespace gs {

struct AdError {
    int code = 0;
    std::string description;
};

// What a rewarded video pays, as the mediation dashboard names it.
struct RewardPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

enum class MediationBannerSize { Standard, Smart };
enum class MediationBannerPosition { Top, Bottom };

// Every event the SDK raises. Defaults do nothing, so a listener overrides only what it uses.
// The "DemandOnly" forms are the per-instance events; they carry the instance identifier.
class MediationListener {
public:
    virtual ~MediationListener() = default;

    virtual void onInterstitialReady() {}
    virtual void onInterstitialLoadFailed(const AdError& error) {}
    virtual void onInterstitialShowSucceeded() {}
    virtual void onInterstitialShowFailed(const AdError& error) {}
    virtual void onInterstitialClicked() {}
    virtual void onInterstitialOpened() {}
    virtual void onInterstitialClosed() {}
    virtual void onInterstitialReadyDemandOnly(const std::string& instanceId) {}
    virtual void onInterstitialLoadFailedDemandOnly(const std::string& instanceId, const AdError& error) {}
    virtual void onInterstitialShowFailedDemandOnly(const std::string& instanceId, const AdError& error) {}
    virtual void onInterstitialClickedDemandOnly(const std::string& instanceId) {}
    virtual void onInterstitialOpenedDemandOnly(const std::string& instanceId) {}
    virtual void onInterstitialClosedDemandOnly(const std::string& instanceId) {}

    virtual void onRewardedVideoAvailabilityChanged(bool canShowAd) {}
    virtual void onRewardedVideoOpened() {}
    virtual void onRewardedVideoRewarded(const RewardPlacement& placement) {}
    virtual void onRewardedVideoClosed() {}
    virtual void onRewardedVideoStarted() {}
    virtual void onRewardedVideoEnded() {}
    virtual void onRewardedVideoShowFailed(const AdError& error) {}
    virtual void onRewardedVideoClicked(const RewardPlacement& placement) {}
    virtual void onRewardedVideoLoadedDemandOnly(const std::string& instanceId) {}
    virtual void onRewardedVideoLoadFailedDemandOnly(const std::string& instanceId, const AdError& error) {}
    virtual void onRewardedVideoOpenedDemandOnly(const std::string& instanceId) {}
    virtual void onRewardedVideoRewardedDemandOnly(const std::string& instanceId) {}
    virtual void onRewardedVideoClosedDemandOnly(const std::string& instanceId) {}
    virtual void onRewardedVideoShowFailedDemandOnly(const std::string& instanceId, const AdError& error) {}
    virtual void onRewardedVideoClickedDemandOnly(const std::string& instanceId) {}

    virtual void onBannerAdLoaded() {}
    virtual void onBannerAdLoadFailed(const AdError& error) {}
    virtual void onBannerAdClicked() {}
    virtual void onBannerAdScreenPresented() {}
    virtual void onBannerAdScreenDismissed() {}
    virtual void onBannerAdLeftApplication() {}
};

class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    virtual void validateIntegration() = 0;
    virtual void init(const std::string& appKey) = 0;
    // Registering a listener that is already registered changes nothing, so a behaviour may
    // register on every enable without hearing each event twice.
    virtual void addListener(MediationListener& listener) = 0;
    virtual void removeListener(MediationListener& listener) = 0;

    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;

    // Rewarded videos load on their own once the SDK is initialised.
    virtual bool isRewardedVideoAvailable() const = 0;
    virtual void showRewardedVideo() = 0;

    // A loaded banner is displayed at once; there is no separate show.
    virtual void loadBanner(MediationBannerSize size, MediationBannerPosition position) = 0;
    virtual void destroyBanner() = 0;
};

}  // namespace gs
