#pragma once

#include "engine/core/services.h"

#include <memory>
#include <optional>

// What the store's in-app review service hands back for one review flow.
struct ReviewInfo {
    int serial = 0;  // which request it came from
};

// One asynchronous call into the store review service. It ends once, with an
// error code (0: none) and, for a request that succeeded, the review info.
class StoreReviewOperation {
public:
    virtual ~StoreReviewOperation() = default;
    virtual bool isDone() const = 0;
    // Read only once done.
    virtual int errorCode() const = 0;
    virtual std::optional<ReviewInfo> reviewInfo() const { return std::nullopt; }
};

// The client of the store review service. The game only asks for review info
// and later launches the review flow with it; the flow's screen belongs to
// the store, and the game learns neither whether a review was written nor its stars.
class StoreReviewClient {
public:
    virtual ~StoreReviewClient() = default;
    virtual std::shared_ptr<StoreReviewOperation> requestReviewFlow() = 0;
    virtual std::shared_ptr<StoreReviewOperation> launchReviewFlow(const ReviewInfo& info) = 0;
};

// The store review service of this build. The assembly installs one; each facade
// takes a client of its own from it. With none installed there is no review
// service, and the rating prompt falls back to the store page.
class StoreReviewService {
public:
    virtual ~StoreReviewService() = default;
    virtual std::shared_ptr<StoreReviewClient> makeClient() = 0;
};

// Makes a service the one of a world's services for its lifetime.
using StoreReviewInstallation = engine::ServiceInstallation<StoreReviewService>;
