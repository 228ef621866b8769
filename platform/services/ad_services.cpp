#include "platform/services/ad_services.h"

namespace gs {

HouseAdNetwork& installAds(Engine& engine, bool headless, HouseAdSettings settings) {
    // The SDKs hold on to the network: replacing any one of the three would leave them dangling.
    if (auto* network = engine.service<HouseAdNetwork>()) return *network;
    auto& network = engine.install(std::make_unique<HouseAdNetwork>(engine, std::move(settings)));
    engine.install<MediationSdk>(std::make_unique<HouseMediationSdk>(network));
    engine.install<EngineAds>(std::make_unique<HouseEngineAds>(network));
    if (!engine.service<ReviewService>())
        engine.install<ReviewService>(std::make_unique<StorePageReviewService>(engine));
    return network;
}

}  // namespace gs
