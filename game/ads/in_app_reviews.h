#pragma once
// Prepares the store's review sheet when its scene starts and launches it on "rate us"; when the
// sheet cannot be prepared or shown, the game's store page opens instead.
#include <optional>

#include "platform/core/behaviour.h"
#include "platform/services/review_service.h"

namespace gs {

class InAppReviews : public Behaviour {
public:
    // Declared for the scenes; nothing sets it.
    static Ref<InAppReviews> Instance;

    ReviewService* review = nullptr;
    std::optional<ReviewInfo> _reviewInfo;

    static void reflect(Reflect<InAppReviews>& r);

    void start() override;
    void RateUs();
    Routine RequestReview();
    Routine LaunchReview();

private:
    void openStorePage();
};

}  // namespace gs
