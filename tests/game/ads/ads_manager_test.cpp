#include <gtest/gtest.h>

#include "tests/game/ads/ads_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

struct InterstitialCase {
    const char* request;
    bool engineLoaded, mediationReady;
    const char* shows;        // "engine", "mediation" or "" for nothing
    bool requestsEngineLoad;  // a new engine interstitial load is asked for
};

}  // namespace

// The words in a request's name do not give its order: Call_Aux01_Med_Eng_Interstitial takes the
// engine's advert when both are ready. It is also the one request here that asks for a new engine
// load, and it does so whenever the engine has none, even if mediation fills the gap.
// Call_Eng_Med_Aux_Interstitial shows nothing with both sources ready.
TEST(AdsManagerInterstitials, EachVariantFallsBackInItsOwnOrder) {
    const InterstitialCase cases[] = {
        {"Call_Aux01_Med_Eng_Interstitial", true, true, "engine", false},
        {"Call_Aux01_Med_Eng_Interstitial", false, true, "mediation", true},
        {"Call_Aux01_Med_Eng_Interstitial", false, false, "", true},
        {"Call_Eng_Aux02_Med_Interstitial", true, true, "engine", false},
        {"Call_Eng_Aux02_Med_Interstitial", false, true, "mediation", false},
        {"Call_Aux02_Eng_Med_Interstitial", true, true, "engine", false},
        {"Call_Aux02_Eng_Med_Interstitial", false, true, "mediation", false},
        {"Call_Med_Aux02_Eng_Interstitial", true, true, "mediation", false},
        {"Call_Med_Aux02_Eng_Interstitial", true, false, "engine", false},
        {"Call_Aux02_Med_Eng_Interstitial", true, true, "mediation", false},
        {"Call_Aux02_Med_Eng_Interstitial", true, false, "engine", false},
        {"Call_Eng_Med_Aux_Interstitial", true, true, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + " engine " + (c.engineLoaded ? "loaded" : "empty") +
                     ", mediation " + (c.mediationReady ? "ready" : "empty"));
        // A fresh fixture for each row keeps the counts and flags of one request out of the next.
        AdsFixture f;
        f.ads->isEngineAdsLoaded = c.engineLoaded;
        f.mediation->interstitialReady = c.mediationReady;
        // Loads asked for before the request are taken off below, so a row sees just the loads its
        // own request caused.
        int loadsBefore = f.engineAds->count("load Android_Interstitial");
        // A request that did not run would satisfy the last row, which expects neither a show nor
        // a load, so a false result ends the test.
        ASSERT_TRUE(callOperation(*f.ads, c.request));
        // The comparison turns into 1 or 0, so the named source must be asked exactly once and the
        // other not at all.
        EXPECT_EQ(f.engineAds->count("show Android_Interstitial"), std::string(c.shows) == "engine");
        EXPECT_EQ(f.mediation->count("showInterstitial"), std::string(c.shows) == "mediation");
        EXPECT_EQ(f.engineAds->count("load Android_Interstitial") - loadsBefore,
                  c.requestsEngineLoad ? 1 : 0);
    }
}

TEST(AdsManagerInterstitials, RemovedAdsStopInterstitialsAndVideosButNotBanners) {
    AdsFixture f;
    f.store->setInt(keys::removeads, 1);
    // Any value other than 0 will do here; it makes the reset checked below visible.
    f.store->setInt(keys::revive, 7);
    // Both sources have everything ready, so the removeads key is the one thing that can hold the
    // adverts back.
    f.ads->isEngineAdsLoaded = true;
    f.mediation->interstitialReady = true;
    f.mediation->videoAvailable = true;
    for (const char* request : {"Call_Aux01_Med_Eng_Interstitial", "Call_Eng_Aux02_Med_Interstitial",
                                "Call_Med_Aux02_Eng_Interstitial", "Call_Aux02_Eng_Med_Interstitial",
                                "Call_Aux02_Med_Eng_Interstitial", "EngineInterstitial"})
        callOperation(*f.ads, request);
    f.ads->Call_Rewarded(true, false, false);
    f.ads->Call_Rewarded_Menu();

    EXPECT_EQ(f.engineAds->count("show Android_Interstitial"), 0);
    EXPECT_EQ(f.engineAds->count("show Android_Rewarded"), 0);
    EXPECT_EQ(f.mediation->count("showInterstitial"), 0);
    EXPECT_EQ(f.mediation->count("showRewardedVideo"), 0);
    EXPECT_TRUE(f.ads->isRewardvideo) << "a request that showed nothing leaves its reward pending";
    // The default of -1 tells a stored 0 from a key that was deleted.
    EXPECT_EQ(f.store->getInt(keys::revive, -1), 0) << "the reward keys are reset all the same";
    EXPECT_TRUE(f.store->hasKey(keys::reward2x));

    // No engine banner has been reported loaded in this test, so both banner requests go to
    // mediation, each with its own size.
    f.ads->Call_Banner();
    f.ads->CallSmartBanner();
    EXPECT_EQ(f.mediation->count("loadBanner standard"), 1);
    EXPECT_EQ(f.mediation->count("loadBanner smart"), 1);
}

TEST(AdsManagerSetUp, StartsBothSourcesAndHearsEachMediationEventOnce) {
    AdsFixture f(false);
    auto& m = f.addManager("AdsManager");
    // Start-up has to reach its log line and its first loads within these 5.1 stepped seconds; the
    // checks below look at the state after them.
    f.fx.stepSeconds(5.1);
    EXPECT_TRUE(f.fx.logged("Script Enabled"));
    m.gameObject().setActive(false);
    m.gameObject().setActive(true);  // every enable registers again
    // A second entry for the same manager would let one event be handled twice, for example two
    // new loads after a single failed one.
    EXPECT_EQ(f.mediation->listeners.size(), 1u);
    // The first recorded call must be the initialisation, ahead of any load. The trailing space
    // belongs to the recorded text.
    EXPECT_EQ(f.engineAds->calls.front(), "initialize ");
    EXPECT_EQ(f.engineAds->count("load Android_Rewarded"), 1);
    EXPECT_EQ(f.engineAds->count("loadBanner bannerAds"), 1);
    EXPECT_EQ(f.mediation->count("validate"), 1);
    EXPECT_EQ(f.mediation->count("loadInterstitial"), 1);

    // Events are handed straight to the registered listener and no frame is stepped in between, so
    // the new load must be requested inside the handler. The count goes from 1 at start-up to 2
    // here, and to 3 when an interstitial closes.
    f.mediation->listeners.front()->onInterstitialLoadFailed({509, "No fill"});
    EXPECT_TRUE(f.fx.logged("Ads: I got InterstitialAdLoadFailedEvent, code: 509, description : No fill"));
    EXPECT_EQ(f.mediation->count("loadInterstitial"), 2) << "a failed load is retried at once";
    f.mediation->listeners.front()->onInterstitialClosed();
    EXPECT_EQ(f.mediation->count("loadInterstitial"), 3);
    // The log text is compared as a substring with its exact spacing, including the two blanks
    // after the colon.
    f.mediation->listeners.front()->onInterstitialShowFailedDemandOnly("7", {520, "not ready"});
    EXPECT_TRUE(
        f.fx.logged("Ads: I got InterstitialAdShowFailedDemandOnlyEvent for instance: 7, error code :  "
                    "520,error description : not ready"));
}

// The stored AdsAccept key decides whether consent is sent. The first manager finds it unset,
// sends one record and stores 1; the second has the same switch on but finds the key and sends
// nothing.
TEST(AdsManagerSetUp, ConsentOnAwakeIsSentOnceAndASecondManagerLeavesTheInstance) {
    AdsFixture f(false);
    auto& first = f.addManager("AdsManager", true);
    ASSERT_EQ(f.engineAds->consents.size(), 1u);
    EXPECT_EQ(f.engineAds->consents[0], (ConsentRecord{"privacy", {{"consent", "true"}}}));
    EXPECT_EQ(f.store->getInt(keys::AdsAccept), 1);
    // The address is compared, as a second manager would look just the same by its values.
    EXPECT_EQ(AdsManager::Instance.get(), &first);
    EXPECT_EQ(&first.gameObject().scene(), &f.fx.e().persistentScene()) << "kept across scene loads";

    auto& second = f.addManager("AdsManager (later scene)", true);
    EXPECT_EQ(f.engineAds->consents.size(), 1u) << "consent already stored: nothing sent";
    EXPECT_EQ(AdsManager::Instance.get(), &first);
    EXPECT_EQ(&second.gameObject().scene(), &f.fx.scene()) << "a duplicate dies with its scene";
}

TEST(AdsManagerBanners, EngineBannerWhenLoadedElseMediationAfterAnError) {
    AdsFixture f;
    // The load and error handlers are called directly, so the switch between the sources is tested
    // without waiting for a real load.
    f.ads->onBannerLoaded();
    f.ads->Call_Banner();
    EXPECT_EQ(f.engineAds->count("showBanner bannerAds"), 1);
    EXPECT_EQ(f.mediation->count("loadBanner standard"), 0);

    f.ads->onBannerError("No fill");
    // Two requests, because one error must keep the engine banner out until a new load is
    // reported, not just for the next request. Both therefore land on mediation and its count is
    // 2.
    f.ads->Call_Banner();
    f.ads->Call_Banner();
    EXPECT_EQ(f.engineAds->count("showBanner bannerAds"), 1);
    EXPECT_EQ(f.mediation->count("loadBanner standard"), 2);

    // Hiding reaches both sources, whichever one supplied the banner last.
    f.ads->Call_HideBanner();
    EXPECT_EQ(f.mediation->count("destroyBanner"), 1);
    EXPECT_EQ(f.engineAds->count("hideBanner"), 1);
}

TEST(AdsManagerBanners, MediationBannerEventsShowInTheStatusLabel) {
    AdsFixture f;
    auto& label = f.fx.spawn("Status").add<Text>();
    f.ads->statusLabel = &label;
    f.ads->onBannerAdLoadFailed({606, "No fill"});
    EXPECT_FALSE(f.ads->isMed_BannerLoaded);
    // The label gets a shorter text than the log: it stops after "code:", while the code and the
    // description appear in the log line alone.
    EXPECT_EQ(label.text(), "Ads: I got BannerAdLoadFailedEvent, code:");
    EXPECT_TRUE(f.fx.logged("Ads: I got BannerAdLoadFailedEvent, code: 606, description : No fill"));
    f.ads->onBannerAdLoaded();
    EXPECT_TRUE(f.ads->isMed_BannerLoaded);
    EXPECT_EQ(label.text(), "Ads: I got BannerAdLoadedEvent");
}
