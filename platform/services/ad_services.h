#pragma once
// The advert and review services, installed together.
#include "platform/services/ad_engine_ads.h"
#include "platform/services/ad_house_engine_ads.h"
#include "platform/services/ad_house_mediation.h"
#include "platform/services/ad_house_network.h"
#include "platform/services/ad_mediation_sdk.h"
#include "platform/services/review_service.h"

namespace gs {

// Installs the house advert network with its two SDKs (as MediationSdk and EngineAds) and the
// store-page review service, once; later calls keep the first. Windowed and headless builds get
// the same offline services; a headless run simply has no one to look at the adverts, which
// then run unattended unless the game puts up an overlay (HouseAdPresenter).
HouseAdNetwork& installAds(Engine& engine, bool headless, HouseAdSettings settings = {});

}  // namespace gs
