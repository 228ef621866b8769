/*
 * Drives the house advert network through its two faces, the mediation SDK and the engine adverts,
 * on stepped time. HouseRig installs the network into an EngineFixture and keeps pointers to the
 * objects behind both services. A test initialises a face, loads, steps past the one-second load
 * and only then shows, since nothing is ready earlier. Callbacks end up in Heard and EngineHeard,
 * and the tests compare those records with what the network itself reports.
 */
#include <gtest/gtest.h>

#include "platform/services/ad_services.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// Counts what a game would hear from the mediation SDK.
struct Heard : MediationListener {
    int ready = 0, loadFailed = 0, rewarded = 0, closed = 0, available = 0, bannerFailed = 0;
    void onInterstitialReady() override { ++ready; }
    void onInterstitialLoadFailed(const AdError&) override { ++loadFailed; }
    void onRewardedVideoRewarded(const RewardPlacement&) override { ++rewarded; }
    void onRewardedVideoClosed() override { ++closed; }
    // Only gains are counted: a report of false adds nothing, so the count is how often a video
    // became available.
    void onRewardedVideoAvailabilityChanged(bool can) override { available += can ? 1 : 0; }
    void onBannerAdLoadFailed(const AdError&) override { ++bannerFailed; }
};

struct EngineHeard : EngineAdsListener {
    std::vector<std::string> loaded;
    std::vector<EngineAdsCompletion> completions;
    void onAdLoaded(const std::string& p) override { loaded.push_back(p); }
    void onShowComplete(const std::string&, EngineAdsCompletion s) override { completions.push_back(s); }
};

struct HouseRig {
    explicit HouseRig(HouseAdSettings s = {}) {
        // Overrides whatever the caller passed, so stepping 1.1 s gets past a load in each test
        // here.
        s.loadSeconds = 1;
        network = &installAds(fx.e(), true, s);
        // These casts are unchecked and rely on installAds having registered the house classes for
        // both services.
        mediation = static_cast<HouseMediationSdk*>(fx.e().service<MediationSdk>());
        engineAds = static_cast<HouseEngineAds*>(fx.e().service<EngineAds>());
        // Added twice on purpose: if duplicates were kept, the counts expected to be 1 in the
        // tests would come out as 2.
        mediation->addListener(heard);
        mediation->addListener(heard);
    }
    EngineFixture fx;
    HouseAdNetwork* network;
    HouseMediationSdk* mediation;
    HouseEngineAds* engineAds;
    Heard heard;
};

}  // namespace

TEST(HouseAdNetwork, LoadsAfterRealSecondsWhateverTheGameClock) {
    HouseRig r;
    // At this scale 1.1 real seconds are only 0.011 game seconds, so a load timed by the game
    // clock would still be pending at the end.
    r.fx.e().clock().timeScale = 0.01f;  // paused game
    r.mediation->init("key");
    r.mediation->loadInterstitial();
    r.fx.stepSeconds(0.9);
    EXPECT_FALSE(r.mediation->isInterstitialReady());
    r.fx.stepSeconds(0.2);
    EXPECT_TRUE(r.mediation->isInterstitialReady());
    // No call asked for a rewarded video; init alone starts that load.
    EXPECT_TRUE(r.mediation->isRewardedVideoAvailable());
    EXPECT_EQ(r.heard.ready, 1) << "a listener registered twice hears once";
    EXPECT_EQ(r.heard.available, 1);
}

TEST(HouseAdNetwork, FailingSettingsFillNothing) {
    HouseAdSettings s;
    s.failLoads = true;
    s.failBanners = true;
    HouseRig r(s);
    EngineHeard engine;
    r.mediation->init("key");
    r.mediation->loadInterstitial();
    r.mediation->loadBanner(MediationBannerSize::Standard, MediationBannerPosition::Top);
    r.engineAds->initialize("game", false, engine);
    r.engineAds->load("Android_Interstitial", engine);
    // Three times the load time, so a failure reported repeatedly would push the counts above 1.
    r.fx.stepSeconds(3);
    EXPECT_EQ(r.heard.loadFailed, 1);
    EXPECT_EQ(r.heard.bannerFailed, 1);
    EXPECT_FALSE(r.mediation->isRewardedVideoAvailable());
    EXPECT_TRUE(engine.loaded.empty());
    EXPECT_FALSE(r.network->bannerVisible());
}

TEST(HouseAdNetwork, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct CloseAfter {
        double seconds;
        int rewards;
        EngineAdsCompletion engine;
    };
    // Closing at 2 s is too early: no reward, and Skipped. At 5.2 s the video has already run out,
    // so it pays once, and the close() that follows must not raise closed to 2.
    for (auto c : {CloseAfter{2, 0, EngineAdsCompletion::Skipped},
                   CloseAfter{5.2, 1, EngineAdsCompletion::Completed}}) {
        SCOPED_TRACE(c.seconds);
        HouseRig r;
        EngineHeard engine;
        r.mediation->init("key");
        r.engineAds->initialize("game", false, engine);
        r.engineAds->load("Android_Rewarded", engine);
        r.fx.stepSeconds(1.1);
        ASSERT_TRUE(r.mediation->isRewardedVideoAvailable());

        r.mediation->showRewardedVideo();
        r.fx.stepSeconds(c.seconds);
        r.network->close();
        EXPECT_EQ(r.heard.rewarded, c.rewards);
        EXPECT_EQ(r.heard.closed, 1);

        // Both faces are closed through the same network object, so the two videos are shown one
        // after the other.
        r.engineAds->show("Android_Rewarded", engine);
        r.fx.stepSeconds(c.seconds);
        r.network->close();
        // Stops here if the callback did not come, because the next line indexes the vector.
        ASSERT_EQ(engine.completions.size(), 1u);
        EXPECT_EQ(engine.completions[0], c.engine);
        EXPECT_FALSE(r.engineAds->isLoaded("Android_Rewarded")) << "a shown advert is spent";
    }
}

TEST(HouseAdNetwork, WithNobodyWatchingAVideoRunsOutWatched) {
    HouseRig r;
    r.mediation->init("key");
    r.fx.stepSeconds(1.1);
    r.mediation->showRewardedVideo();
    ASSERT_NE(r.network->showing(), nullptr);
    r.fx.stepSeconds(5.1);
    EXPECT_EQ(r.network->showing(), nullptr);
    EXPECT_EQ(r.heard.rewarded, 1);
    r.fx.stepSeconds(1.1);
    EXPECT_TRUE(r.mediation->isRewardedVideoAvailable()) << "the next video loads after a close";
}

TEST(HouseAdNetwork, EngineBannerHidesWithoutUnloading) {
    HouseRig r;
    EngineHeard engine;
    r.engineAds->initialize("game", false, engine);
    r.engineAds->loadBanner("bannerAds", engine);
    r.fx.stepSeconds(1.1);
    r.engineAds->showBanner("bannerAds", engine);
    EXPECT_TRUE(r.network->bannerVisible());
    r.engineAds->hideBanner();
    EXPECT_FALSE(r.network->bannerVisible());
    // No load and no waiting in between: the banner can return at once only because hiding kept it
    // loaded.
    r.engineAds->showBanner("bannerAds", engine);
    EXPECT_TRUE(r.network->bannerVisible());
}
