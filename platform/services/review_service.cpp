/*
 * Runs review requests as operations whose outcome is decided during the call but published at the
 * start of the next frame. Both services queue their result through the base class, and callers
 * poll the shared operation until it is done. One service opens the store page, the other returns
 * preset errors and counts its calls.
 */
#include "platform/services/review_service.h"

#include "platform/services/device_services.h"

namespace gs {

const char* reviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::StoreNotFound:
            return "StoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
    }
    return "Unknown";
}

// The queue shares ownership of the operation, so a caller may drop its pointer before the result
// arrives.
std::shared_ptr<ReviewOperation> ReviewService::finishNextFrame(ReviewErrorCode error,
                                                                std::optional<ReviewInfo> info) {
    auto op = std::make_shared<ReviewOperation>();
    queued_.push_back({op, error, std::move(info)});
    return op;
}

// Taking the whole queue first means an operation is finished once. The prepared request is copied
// only on success, so a failed operation leaves info empty.
void ReviewService::beginFrame() {
    auto due = std::move(queued_);
    queued_.clear();
    for (auto& q : due) {
        q.op->error = q.error;
        if (q.error == ReviewErrorCode::NoError) q.op->info = q.info;
        q.op->done = true;
    }
}

std::shared_ptr<ReviewOperation> StorePageReviewService::requestReviewFlow() {
    return finishNextFrame(ReviewErrorCode::NoError, ReviewInfo{nextId_++});
}

std::shared_ptr<ReviewOperation> StorePageReviewService::launchReviewFlow(
    const std::optional<ReviewInfo>& info) {
    if (!info) return finishNextFrame(ReviewErrorCode::InvalidRequest);
    auto* device = engine_->service<DeviceServices>();
    if (!device) return finishNextFrame(ReviewErrorCode::StoreNotFound);
    // The page opens during this call; only the result waits for the next frame.
    bool opened = device->openAddress(device->storePageAddress());
    return finishNextFrame(opened ? ReviewErrorCode::NoError : ReviewErrorCode::ErrorLaunchingFlow);
}

std::shared_ptr<ReviewOperation> ScriptedReviewService::requestReviewFlow() {
    ++requests_;
    // The request is passed even when requestError is set, because beginFrame discards it then.
    return finishNextFrame(requestError, ReviewInfo{requests_});
}

std::shared_ptr<ReviewOperation> ScriptedReviewService::launchReviewFlow(
    const std::optional<ReviewInfo>& info) {
    // Counted before the check, so launches with an empty request are included.
    ++launches_;
    if (!info) return finishNextFrame(ReviewErrorCode::InvalidRequest);
    return finishNextFrame(launchError);
}

}  // namespace gs
