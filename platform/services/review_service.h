#pragma once
// The store's in-app review: prepare the review sheet, then launch it with what was prepared.
// Both are asynchronous; an operation is done on a later frame, never during the call.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace gs {

enum class ReviewErrorCode {
    NoError,
    StoreNotFound,
    ErrorRequestingFlow,
    ErrorLaunchingFlow,
    InvalidRequest
};
// The code's name as it is logged ("StoreNotFound").
const char* reviewErrorName(ReviewErrorCode code);

// A prepared review request.
struct ReviewInfo {
    int id = 0;
};

struct ReviewOperation {
    bool done = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info;  // the prepared request, for a successful preparation
    bool isDone() const { return done; }
};

class ReviewService : public Subsystem {
public:
    virtual std::shared_ptr<ReviewOperation> requestReviewFlow() = 0;
    // An empty request is an InvalidRequest error.
    virtual std::shared_ptr<ReviewOperation> launchReviewFlow(const std::optional<ReviewInfo>& info) = 0;

    // Operations started during a frame finish at the start of the next one.
    void beginFrame() override;

protected:
    std::shared_ptr<ReviewOperation> finishNextFrame(ReviewErrorCode error,
                                                     std::optional<ReviewInfo> info = {});

private:
    struct Queued {
        std::shared_ptr<ReviewOperation> op;
        ReviewErrorCode error;
        std::optional<ReviewInfo> info;
    };
    std::vector<Queued> queued_;
};

// The shipped service: there is no store app on this device, so its review sheet is the game's
// store page, opened through the device services. Nothing is sent anywhere.
class StorePageReviewService : public ReviewService {
public:
    explicit StorePageReviewService(Engine& engine) : engine_(&engine) {}
    std::shared_ptr<ReviewOperation> requestReviewFlow() override;
    std::shared_ptr<ReviewOperation> launchReviewFlow(const std::optional<ReviewInfo>& info) override;

private:
    Engine* engine_;
    int nextId_ = 1;
};

// Answers as it is told, for tests and scripted runs.
class ScriptedReviewService : public ReviewService {
public:
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;

    std::shared_ptr<ReviewOperation> requestReviewFlow() override;
    std::shared_ptr<ReviewOperation> launchReviewFlow(const std::optional<ReviewInfo>& info) override;
    int requests() const { return requests_; }
    int launches() const { return launches_; }

private:
    int requests_ = 0;
    int launches_ = 0;
};

}  // namespace gs
