#pragma once
// The advert, consent, review, revive and remote-data behaviours.
#include "game/ads/ads_manager.h"
#include "game/ads/bet_handler.h"
#include "game/ads/house_advert_overlay.h"
#include "game/ads/in_app_reviews.h"
#include "game/ads/json_data.h"
#include "game/ads/privacy_policy.h"
#include "game/ads/revive.h"
#include "game/ads/reward_script.h"

namespace gs {

// Registers the module's component classes. Safe to call more than once.
void registerAdsClasses();

}  // namespace gs
