#include "game/ads/in_app_reviews.h"

#include "platform/services/device_services.h"

namespace gs {

Ref<InAppReviews> InAppReviews::Instance;

void InAppReviews::reflect(Reflect<InAppReviews>& r) {
    r.operation("RateUs", &InAppReviews::RateUs);
}

void InAppReviews::start() {
    review = engine().service<ReviewService>();
    startRoutine("RequestReview", RequestReview());
}

void InAppReviews::RateUs() {
    startRoutine("LaunchReview", LaunchReview());
}

Routine InAppReviews::RequestReview() {
    if (!review) co_return;
    auto op = review->requestReviewFlow();
    // The wait is built outside the co_await: gcc 12 mishandles temporaries that own
    // captured state inside a co_await expression.
    auto finished = waitUntil([op] { return op->isDone(); });
    co_await finished;
    if (op->error != ReviewErrorCode::NoError) {
        log("Error Using Review Cannot Be Launched !");
        openStorePage();
        co_return;
    }
    log("Review Loaded Successfully !");
    _reviewInfo = op->info;
}

Routine InAppReviews::LaunchReview() {
    if (!review) co_return;
    auto op = review->launchReviewFlow(_reviewInfo);
    // The wait is built outside the co_await: gcc 12 mishandles temporaries that own
    // captured state inside a co_await expression.
    auto finished = waitUntil([op] { return op->isDone(); });
    co_await finished;
    // The prepared request is spent either way; a second launch goes out empty.
    _reviewInfo.reset();
    if (op->error != ReviewErrorCode::NoError) {
        log(std::string("Review Could Not Be Launched") + reviewErrorName(op->error));
        openStorePage();
        co_return;
    }
    log("Review Launched Successfully !");
}

void InAppReviews::openStorePage() {
    if (auto* device = engine().service<DeviceServices>()) device->openAddress(device->storePageAddress());
}

}  // namespace gs
