/*
 * Covers the consent screen, the review prompt and the revive offer, each on a scene or a few
 * objects built by the test. Consent is followed through the stored accept key: once it is set,
 * loading the first scene leads straight to the next. The review tests script the review service
 * and watch for the fallback, which opens the store page. The revive test switches its dialog off
 * and on, since each activation stands for one failed level.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/services/review_service.h"
#include "tests/game/ads/ads_fixture.h"
#include "tests/scene/temp_assets.h"

using namespace gs;
using namespace gs::test;

namespace {

// A build list of a consent screen and an empty next scene.
struct ConsentRig : AdsFixture {
    ConsentRig() : AdsFixture(false) {
        // The indices matter: the tests load scene 0 and expect to arrive at scene 1.
        assets.write("build.json", R"({"scenes": [
            {"name": "PrivacyPolicy", "file": "scenes/first.json", "index": 0},
            {"name": "MainMenu", "file": "scenes/next.json", "index": 1}]})");
        assets.write("scenes/first.json",
                     R"({"objects": [{"name": "Consent", "components": [{"class": "PrivacyPolicy"}]}]})");
        assets.write("scenes/next.json", R"({"objects": []})");
        // Runs after the files are written, so that the build list is there whenever the scene
        // service reads it.
        installScene(fx.e(), assets.root(), true);
        scenes = fx.e().service<SceneManager>();
    }
    TempAssets assets;
    SceneManager* scenes = nullptr;
};

}  // namespace

TEST(PrivacyPolicy, StaysUntilAcceptedThenPassesStraightOn) {
    ConsentRig r;
    ASSERT_TRUE(r.scenes->loadSceneNow(0));
    // Several frames without an answer must not move the game on.
    r.fx.stepFrames(3);
    EXPECT_EQ(r.scenes->activeSceneIndex(), 0);
    EXPECT_TRUE(r.fx.e().service<DeviceServices>()->screenKeptAwake());

    callOperation(*r.fx.e().find("Consent")->get<PrivacyPolicy>(), "Accept");
    // The scene change is not checked until a frame has passed after the call.
    r.fx.stepFrames(1);
    EXPECT_EQ(r.scenes->activeSceneIndex(), 1);
    EXPECT_EQ(r.store->getInt(keys::accept), 1);
    ASSERT_EQ(r.engineAds->consents.size(), 1u);
    EXPECT_EQ(r.engineAds->consents[0], (ConsentRecord{"gdpr", {{"consent", "true"}}}));

    // The next start of the game goes through without asking.
    ASSERT_TRUE(r.scenes->loadSceneNow(0));
    r.fx.stepFrames(1);
    EXPECT_EQ(r.scenes->activeSceneIndex(), 1);
    // Still the one record from the first visit: passing through on stored consent does not send
    // it again.
    EXPECT_EQ(r.engineAds->consents.size(), 1u);
}

TEST(InAppReviews, PreparationFailureOpensTheStorePageUnasked) {
    AdsFixture f;
    auto& review = f.fx.e().install<ReviewService>(std::make_unique<ScriptedReviewService>());
    // Set before the component is added, so that its very first request already fails.
    static_cast<ScriptedReviewService&>(review).requestError = ReviewErrorCode::StoreNotFound;
    f.fx.spawn("Reviews").add<InAppReviews>();
    f.fx.stepFrames(3);
    EXPECT_TRUE(f.fx.logged("Error Using Review Cannot Be Launched !"));
    auto* device = static_cast<HeadlessDeviceServices*>(f.fx.e().service<DeviceServices>());
    // RateUs is never called in this test, so the page was opened by the failed preparation alone.
    ASSERT_EQ(device->openedAddresses().size(), 1u);
    EXPECT_EQ(device->openedAddresses()[0], device->storePageAddress());
}

TEST(InAppReviews, LaunchesOnceAndASecondRateUsFallsBackToTheStorePage) {
    AdsFixture f;
    auto& review = static_cast<ScriptedReviewService&>(
        f.fx.e().install<ReviewService>(std::make_unique<ScriptedReviewService>()));
    auto& reviews = f.fx.spawn("Reviews").add<InAppReviews>();
    f.fx.stepFrames(3);
    EXPECT_TRUE(f.fx.logged("Review Loaded Successfully !"));
    // The prepared review is kept here until it is launched; launching uses it up, which is why
    // the second RateUs has nothing valid to launch.
    ASSERT_TRUE(reviews._reviewInfo.has_value());

    reviews.RateUs();
    f.fx.stepFrames(3);
    EXPECT_TRUE(f.fx.logged("Review Launched Successfully !"));
    EXPECT_FALSE(reviews._reviewInfo.has_value());

    reviews.RateUs();
    f.fx.stepFrames(3);
    EXPECT_EQ(review.launches(), 2);
    // The message and the error name are joined without a space, and the check has to match that.
    EXPECT_TRUE(f.fx.logged("Review Could Not Be LaunchedInvalidRequest"));
    auto* device = static_cast<HeadlessDeviceServices*>(f.fx.e().service<DeviceServices>());
    // Exactly one address: the successful first launch must not open the store page as well.
    EXPECT_EQ(device->openedAddresses(), std::vector<std::string>{device->storePageAddress()});
}

TEST(Revive, OfferedOncePerLevelEvenWithoutAVideo) {
    AdsFixture f;
    GameObject& dialog = f.fx.spawn("LevelFailedDialog");
    GameObject& box = f.fx.spawn("Result", &dialog);
    GameObject& offer = f.fx.spawn("ReviveOffer", &dialog);
    box.setActive(false);
    auto& revive = dialog.add<Revive>();
    revive.failbox = &box;
    revive.reviveimg = &offer;
    // Switched off once both references are set, so that the next activation plays the first
    // failure.
    dialog.setActive(false);

    dialog.setActive(true);
    EXPECT_FALSE(box.activeSelf()) << "first failure: the offer stands";
    revive.ReviveAd();  // no video anywhere: the revive stays pending
    EXPECT_TRUE(f.fx.logged("No Video available"));
    // The offer counts as used when it is asked for, not when a video has been watched.
    EXPECT_TRUE(revive.second);
    EXPECT_TRUE(f.ads->isRevivevideo);

    dialog.setActive(false);
    // A nearly stopped clock, so that the return to normal speed on the second failure can be
    // seen.
    f.fx.e().clock().timeScale = 0.01f;
    dialog.setActive(true);
    EXPECT_TRUE(box.activeSelf());
    EXPECT_FALSE(offer.activeSelf());
    EXPECT_EQ(f.fx.e().clock().timeScale, 1.0f);
}
