#pragma once

#include "engine/adapters/store_review.h"
#include "engine/platform/build_settings.h"

// The desktop's store review: a request answers a frame later, as the store
// would, and the review flow shows the in-game review sheet until the player
// sends or dismisses it. The build settings can make either call end with an
// error code instead.
class SimulatedStoreReview : public StoreReviewClient {
public:
    struct Failures {
        int requestError = 0;
        int launchError = 0;
    };
    explicit SimulatedStoreReview(Failures failures) : failures_(failures) {}

    std::shared_ptr<StoreReviewOperation> requestReviewFlow() override;
    std::shared_ptr<StoreReviewOperation> launchReviewFlow(const ReviewInfo& info) override;

private:
    Failures failures_;
    int requests_ = 0;
};

// The desktop's review service: a simulated client each, with the error codes
// of the build settings.
class SimulatedStoreReviewService : public StoreReviewService {
public:
    explicit SimulatedStoreReviewService(const engine::BuildSettings& settings);
    std::shared_ptr<StoreReviewClient> makeClient() override;

private:
    SimulatedStoreReview::Failures failures_;
};
