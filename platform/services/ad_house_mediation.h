/*
 * Declares an SDK whose state is a few ready flags plus the tickets of the loads behind them.
 * Requests start timers on the network, the timers set the flags and raise events, and showing an
 * advert clears its flag again.
 */
#pragma once
// The offline mediation SDK: house adverts from HouseAdNetwork, events raised on the main thread.
#include <functional>
#include <vector>

#include "platform/services/ad_house_network.h"
#include "platform/services/ad_mediation_sdk.h"

namespace gs {

class HouseMediationSdk : public MediationSdk {
public:
    // Error codes the house network reports.
    static constexpr int kNoFill = 509;
    static constexpr int kNotInitialised = 510;
    // Sent when a show is asked for before anything has loaded.
    static constexpr int kNotReady = 520;
    // Sent when the network refuses because another advert is up; the loaded one is kept.
    static constexpr int kScreenBusy = 521;

    // The network must outlive the SDK (both are engine services, installed together).
    explicit HouseMediationSdk(HouseAdNetwork& network) : network_(&network) {}

    void validateIntegration() override { validated_ = true; }
    void init(const std::string& appKey) override;
    void addListener(MediationListener& listener) override;
    void removeListener(MediationListener& listener) override;

    void loadInterstitial() override;
    bool isInterstitialReady() const override { return interstitialReady_; }
    void showInterstitial() override;
    bool isRewardedVideoAvailable() const override { return rewardedAvailable_; }
    void showRewardedVideo() override;
    void loadBanner(MediationBannerSize size, MediationBannerPosition position) override;
    void destroyBanner() override;

    bool initialised() const { return initialised_; }
    bool integrationValidated() const { return validated_; }
    const std::string& appKey() const { return appKey_; }
    bool bannerShown() const { return bannerShown_; }
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    void emit(const std::function<void(MediationListener&)>& event);
    void loadRewardedVideo();

    HouseAdNetwork* network_;
    // Not owned: a listener must unregister before it is destroyed.
    std::vector<MediationListener*> listeners_;
    std::string appKey_;
    bool validated_ = false;
    bool initialised_ = false;
    bool interstitialReady_ = false;
    // Keeps its value after the timer has run, so ask the network's pending whether a load is
    // still under way.
    int interstitialLoad_ = 0;
    bool rewardedAvailable_ = false;
    int rewardedLoad_ = 0;
    int bannerLoad_ = 0;
    // Set when a banner load fills, not when it is requested.
    bool bannerShown_ = false;
};

}  // namespace gs
