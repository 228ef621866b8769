/*
 * Shows the consent screen until it has been accepted once. Accept tells the engine's adverts,
 * stores a 1 and loads the next scene; on later runs awake finds that 1 and loads the next scene
 * itself.
 */
#include "game/ads/privacy_policy.h"

#include "game/state/stored_keys.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ad_engine_ads.h"
#include "platform/services/device_services.h"
#include "platform/store/settings_store.h"

namespace gs {

void PrivacyPolicy::reflect(Reflect<PrivacyPolicy>& r) {
    r.operation("PrivacyPolicySite", &PrivacyPolicy::PrivacyPolicySite);
    r.operation("Accept", &PrivacyPolicy::Accept);
}

void PrivacyPolicy::awake() {
    if (auto* device = engine().service<DeviceServices>()) device->keepScreenAwake(true);
    auto* store = engine().service<SettingsStore>();
    if (store && store->getInt(keys::accept) == 1)
        if (auto* scenes = engine().service<SceneManager>()) scenes->loadScene(kNextScene);
}

void PrivacyPolicy::PrivacyPolicySite(std::string privacylink) {
    if (auto* device = engine().service<DeviceServices>()) device->openAddress(privacylink);
}

void PrivacyPolicy::Accept() {
    if (auto* ads = engine().service<EngineAds>()) ads->setConsent({"gdpr", {{"consent", "true"}}});
    // awake compares with exactly 1, so both places must change together. Without a settings store
    // the game still moves on, but the screen comes back on the next run.
    if (auto* store = engine().service<SettingsStore>()) store->setInt(keys::accept, 1);
    if (auto* scenes = engine().service<SceneManager>()) scenes->loadScene(kNextScene);
}

}  // namespace gs
