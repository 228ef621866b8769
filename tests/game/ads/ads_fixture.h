/*
 * Sets up an engine on which advert code can run without real SDKs. AdsFixture installs a memory
 * store, two recording fakes and a headless device, then adds an AdsManager that can find them.
 * Tests steer the fakes through their public flags, act through the manager, and read back the
 * recorded calls or the stored cash.
 */
#pragma once
// An advert manager on a headless engine with recording advert SDKs that answer as told, a memory
// store and a device that reports the network.
#include <memory>
#include <string>
#include <vector>

#include "game/ads/ads.h"
#include "game/level/game_play.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/services/ad_engine_ads.h"
#include "platform/services/ad_mediation_sdk.h"
#include "platform/services/device_services.h"
#include "platform/store/settings_store.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {

// Records every call; readiness is whatever the test sets. Events are raised by the test.
class FakeMediation : public MediationSdk {
public:
    bool interstitialReady = false;
    bool videoAvailable = false;
    // Arguments, where kept, are part of the text, as in "init " followed by the key.
    std::vector<std::string> calls;
    // Borrowed pointers: a listener has to remove itself before it is destroyed, or a test raising
    // events through this list would reach a dead object.
    std::vector<MediationListener*> listeners;

    void validateIntegration() override { calls.push_back("validate"); }
    void init(const std::string& key) override { calls.push_back("init " + key); }
    void addListener(MediationListener& l) override {
        // A listener added twice is kept once, so an event raised over the list reaches it a
        // single time.
        if (std::find(listeners.begin(), listeners.end(), &l) == listeners.end()) listeners.push_back(&l);
    }
    void removeListener(MediationListener& l) override { std::erase(listeners, &l); }
    void loadInterstitial() override { calls.push_back("loadInterstitial"); }
    bool isInterstitialReady() const override { return interstitialReady; }
    void showInterstitial() override { calls.push_back("showInterstitial"); }
    bool isRewardedVideoAvailable() const override { return videoAvailable; }
    void showRewardedVideo() override { calls.push_back("showRewardedVideo"); }
    void loadBanner(MediationBannerSize size, MediationBannerPosition) override {
        // Only the size is recorded; the position is dropped.
        calls.push_back(size == MediationBannerSize::Smart ? "loadBanner smart" : "loadBanner standard");
    }
    void destroyBanner() override { calls.push_back("destroyBanner"); }
    int count(const std::string& call) const {
        // Matches whole entries, so "loadBanner" alone counts nothing here while "loadBanner
        // smart" does.
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

// Drops the listeners it is handed, so no load or show is ever answered from here; a test has to
// deliver the outcome itself.
class FakeEngineAds : public EngineAds {
public:
    bool initialized = false;
    std::vector<std::string> calls;
    std::vector<ConsentRecord> consents;

    void initialize(const std::string& id, bool, EngineAdsListener&) override {
        // Takes effect at once and without a callback, so isInitialized is true as soon as this
        // returns.
        initialized = true;
        calls.push_back("initialize " + id);
    }
    bool isInitialized() const override { return initialized; }
    void load(const std::string& p, EngineAdsListener&) override { calls.push_back("load " + p); }
    void show(const std::string& p, EngineAdsListener&) override { calls.push_back("show " + p); }
    // Kept apart from `calls`, so count does not see consent updates.
    void setConsent(const ConsentRecord& r) override { consents.push_back(r); }
    void setBannerPosition(EngineBannerPosition) override { calls.push_back("bannerPosition"); }
    void loadBanner(const std::string& p, EngineAdsListener&) override { calls.push_back("loadBanner " + p); }
    void showBanner(const std::string& p, EngineAdsListener&) override { calls.push_back("showBanner " + p); }
    void hideBanner() override { calls.push_back("hideBanner"); }
    void forgetListener(EngineAdsListener&) override {}
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

struct AdsFixture {
    explicit AdsFixture(bool withManager = true) {
        // The game manager outlives a single fixture, so it is reset before anything here can use
        // it.
        GameManager::resetForTests();
        registerAdsClasses();
        Engine& e = fx.e();
        store = &e.install<SettingsStore>(openMemoryStore());
        auto fakeMediation = std::make_unique<FakeMediation>();
        // The plain pointer is taken before the move, as the engine owns the fake from then on.
        mediation = fakeMediation.get();
        e.install<MediationSdk>(std::move(fakeMediation));
        auto fakeEngine = std::make_unique<FakeEngineAds>();
        engineAds = fakeEngine.get();
        e.install<EngineAds>(std::move(fakeEngine));
        e.install<DeviceServices>(std::make_unique<HeadlessDeviceServices>(e));
        // Comes last so that the services are in place when the manager awakes. With false, `ads`
        // stays null and the test adds its own manager.
        if (withManager) ads = &addManager("AdsManager");
    }
    AdsManager& addManager(const std::string& name, bool acceptOnAwake = false) {
        // Created dormant so that both fields are set before activation runs awake.
        GameObject& o = fx.scene().createDormant(name);
        auto& m = o.add<AdsManager>();
        m.Reward_CashValue = 500;
        m.AcceptGDPRPVCOnAwake = acceptOnAwake;
        fx.e().activateCreated(o);
        fx.stepFrames(1);  // start
        return m;
    }
    // A bare day controller: enough for the rewards it is paid through.
    GamePlay& dayController() {
        // No frame is stepped here, unlike in addManager, so the controller's start has not run
        // when this returns.
        GameObject& o = fx.scene().createDormant("GamePlay");
        auto& gp = o.add<GamePlay>();
        fx.e().activateCreated(o);
        return gp;
    }
    int cash() const { return store->getInt(keys::Cash); }

    // Declared first and so destroyed last; the pointers below refer to objects its engine owns.
    EngineFixture fx;
    SettingsStore* store = nullptr;
    FakeMediation* mediation = nullptr;
    FakeEngineAds* engineAds = nullptr;
    AdsManager* ads = nullptr;
};

}  // namespace gs::test
