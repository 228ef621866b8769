/*
 * Runs the review flow on a headless device: a request yields an info value, and launching with it
 * opens the store page. Both calls return an operation that is filled in on a later frame, so a
 * frame is stepped before each result is read.
 */
#include <gtest/gtest.h>

#include "platform/services/device_services.h"
#include "platform/services/review_service.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using namespace gs::test;

TEST(StorePageReviewService, TheSheetIsTheStorePageAndAnswersOnALaterFrame) {
    EngineFixture fx;
    auto& device = static_cast<HeadlessDeviceServices&>(
        fx.e().install<DeviceServices>(std::make_unique<HeadlessDeviceServices>(fx.e())));
    auto& review = fx.e().install<ReviewService>(std::make_unique<StorePageReviewService>(fx.e()));

    auto prepared = review.requestReviewFlow();
    EXPECT_FALSE(prepared->isDone());
    fx.stepFrames(1);
    ASSERT_TRUE(prepared->isDone());
    ASSERT_TRUE(prepared->info.has_value());

    auto launched = review.launchReviewFlow(prepared->info);
    fx.stepFrames(1);
    EXPECT_EQ(launched->error, ReviewErrorCode::NoError);
    EXPECT_EQ(device.openedAddresses(), std::vector<std::string>{device.storePageAddress()});

    // Launching without info fails, and the count of opened addresses stays at 1.
    auto empty = review.launchReviewFlow(std::nullopt);
    fx.stepFrames(1);
    EXPECT_EQ(empty->error, ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(device.openedAddresses().size(), 1u);
}
