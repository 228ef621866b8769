#pragma once
// The offline engine advert service: placements filled with house adverts from HouseAdNetwork.
#include <set>
#include <string>
#include <vector>

#include "platform/services/ad_engine_ads.h"
#include "platform/services/ad_house_network.h"

namespace gs {

class HouseEngineAds : public EngineAds {
public:
    // The network must outlive the service (both are engine services, installed together).
    explicit HouseEngineAds(HouseAdNetwork& network) : network_(&network) {}

    void initialize(const std::string& gameId, bool testMode, EngineAdsListener& listener) override;
    bool isInitialized() const override { return initialized_; }
    void load(const std::string& placement, EngineAdsListener& listener) override;
    void show(const std::string& placement, EngineAdsListener& listener) override;
    void setConsent(const ConsentRecord& record) override { consents_.push_back(record); }
    void setBannerPosition(EngineBannerPosition position) override { bannerPosition_ = position; }
    void loadBanner(const std::string& placement, EngineAdsListener& listener) override;
    void showBanner(const std::string& placement, EngineAdsListener& listener) override;
    void hideBanner() override;
    void forgetListener(EngineAdsListener& listener) override;

    // What the game has told the service, for the runner's log and for tests.
    const std::vector<ConsentRecord>& consents() const { return consents_; }
    EngineBannerPosition bannerPosition() const { return bannerPosition_; }
    bool isLoaded(const std::string& placement) const { return loaded_.count(placement) > 0; }
    bool bannerShown() const { return bannerShown_; }
    bool testMode() const { return testMode_; }

private:
    bool isRewarded(const std::string& placement) const;

    HouseAdNetwork* network_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::set<std::string> loaded_;
    std::vector<ConsentRecord> consents_;
    EngineBannerPosition bannerPosition_ = EngineBannerPosition::TopCenter;
    std::string bannerLoaded_;
    bool bannerShown_ = false;
    EngineAdsListener* bannerListener_ = nullptr;
};

}  // namespace gs
