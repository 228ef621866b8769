/*
 * Checks when a rewarded video pays and what. Call_Rewarded marks the wanted reward as pending in
 * a flag on the manager and asks a source for a video; the reward comes later, when that source
 * reports back. The tests play those reports by hand, through the mediation listener or
 * onShowComplete. Paying clears the flags, while a video that is skipped or closed early leaves
 * them set.
 */
#include <gtest/gtest.h>

#include "tests/game/ads/ads_fixture.h"

using namespace gs;
using namespace gs::test;

TEST(RewardedVideo, MediationIsPreferredAndACompletedVideoPaysEveryPendingKind) {
    AdsFixture f;
    GamePlay& gp = f.dayController();
    // Different from the 300 that a revive sets, so the change can be seen.
    gp.totaltime = 12;
    f.store->setInt(keys::Cash, 1000);
    f.store->setInt(keys::TotalCash, 100);
    f.ads->isEngineAdsLoaded = true;
    f.mediation->videoAvailable = true;

    f.ads->Call_Rewarded(true, false, false);
    // Set after the request, so that all three kinds are pending when the payment event arrives.
    f.ads->isDoubleCoinVideo = f.ads->isRevivevideo = true;  // left pending by earlier requests
    EXPECT_EQ(f.mediation->count("showRewardedVideo"), 1);
    EXPECT_EQ(f.engineAds->count("show Android_Rewarded"), 0);

    auto* events = f.mediation->listeners.front();
    events->onRewardedVideoRewarded({"DefaultRewardedVideo", "Coins", 1});
    EXPECT_TRUE(f.fx.logged("Ads: I got RewardedVideoAdRewardedEvent, amount = 1 name = Coins"));
    // The plain reward adds 500 and the double-coins reward adds TotalCash twice: 1000 + 500 + 200
    // = 1700.
    EXPECT_EQ(f.cash(), 1000 + 500 + 2 * 100);
    EXPECT_FLOAT_EQ(gp.totaltime, 300) << "revived";

    // The first event cleared the flags, so this one finds nothing pending.
    events->onRewardedVideoRewarded({"DefaultRewardedVideo", "Coins", 1});
    EXPECT_EQ(f.cash(), 1700) << "a second payment event for the same request pays nothing";
}

TEST(RewardedVideo, EngineVideoPaysOnlyWhenCompleted) {
    AdsFixture f;
    f.ads->isEngineAdsLoaded = true;
    f.ads->Call_Rewarded(true, false, false);
    EXPECT_EQ(f.engineAds->count("show Android_Rewarded"), 1);
    EXPECT_TRUE(f.ads->rewardvideo);
    int loads = f.engineAds->count("load Android_Rewarded");

    // Neither state may clear the pending flag, or the completed report after the loop would have
    // nothing to pay.
    for (auto state : {EngineAdsCompletion::Skipped, EngineAdsCompletion::Unknown}) {
        f.ads->onShowComplete("Android_Rewarded", state);
        EXPECT_EQ(f.cash(), 0);
        EXPECT_EQ(f.engineAds->count("load Android_Rewarded"), loads) << "nothing is loaded either";
        EXPECT_TRUE(f.ads->isRewardvideo);
    }
    f.ads->onShowComplete("Android_Rewarded", EngineAdsCompletion::Completed);
    EXPECT_EQ(f.cash(), 500);
    EXPECT_EQ(f.engineAds->count("load Android_Rewarded"), loads + 1);
    // The handler must go by the placement name: completion alone is not enough for a payment.
    f.ads->onShowComplete("Android_Interstitial", EngineAdsCompletion::Completed);
    EXPECT_EQ(f.cash(), 500) << "an interstitial pays nothing";
    EXPECT_EQ(f.engineAds->count("load Android_Interstitial"), 2);
}

TEST(RewardedVideo, NothingAvailableLogsAndAClosedVideoPaysNothing) {
    AdsFixture f;
    // Neither source has a video yet, so the request ends in a log line but still leaves its
    // reward pending.
    f.ads->Call_Rewarded(false, true, false);
    EXPECT_TRUE(f.fx.logged("No Video available"));
    f.mediation->videoAvailable = true;
    f.ads->Call_Rewarded(false, true, false);
    f.mediation->listeners.front()->onRewardedVideoClosed();
    // The per-instance reward event is just logged; the pending double-coins reward stays unpaid.
    f.mediation->listeners.front()->onRewardedVideoRewardedDemandOnly("3");
    EXPECT_TRUE(f.ads->isDoubleCoinVideo) << "closed early: still pending";
    EXPECT_TRUE(f.fx.logged("Ads: I got RewardedVideoAdRewardedDemandOnlyEvent for instance: 3"));
}

TEST(RewardedVideo, NightCampaignRewardsNeverReachTheDayController) {
    AdsFixture f;
    GamePlay& gp = f.dayController();
    gp.totaltime = 12;
    // Paid out, this would add 200 to the cash, so a balance of 0 shows that the reward was
    // dropped.
    f.store->setInt(keys::TotalCash, 100);
    GameManager::Instance().nightMode = true;
    f.ads->isRevivevideo = f.ads->isDoubleCoinVideo = true;
    f.ads->Call_AllRewardedVideoSuccess();
    EXPECT_FLOAT_EQ(gp.totaltime, 12);
    EXPECT_EQ(f.cash(), 0);
    // The flags are cleared even though nothing was paid, so the rewards cannot turn up later in a
    // day level.
    EXPECT_FALSE(f.ads->isRevivevideo || f.ads->isDoubleCoinVideo);
}
