#include "platform/simulated_store_review.h"

#include <cstdint>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/static_entry_seam.h"
#include "platform/review_sheet.h"

namespace {

std::uint64_t frameNow() {
    const engine::Runtime* rt = engine::StaticEntrySeam::runtime();
    return rt ? rt->clock.frameCount() : 0;
}

// Answers in the first frame after the one it was made in.
class NextFrameAnswer : public StoreReviewOperation {
public:
    NextFrameAnswer(int error, std::optional<ReviewInfo> info) : error_(error), info_(info), madeIn_(frameNow()) {}
    bool isDone() const override { return frameNow() > madeIn_; }
    int errorCode() const override { return error_; }
    std::optional<ReviewInfo> reviewInfo() const override { return info_; }

private:
    int error_;
    std::optional<ReviewInfo> info_;
    std::uint64_t madeIn_;
};

// Over when the sheet's flow ends, or when the sheet is gone (its scene was reloaded).
class SheetFlow : public StoreReviewOperation {
public:
    explicit SheetFlow(ReviewSheet& sheet) : sheet_(&sheet), endedBefore_(sheet.flowsEnded()) {}
    bool isDone() const override { return !sheet_ || sheet_->flowsEnded() > endedBefore_; }
    int errorCode() const override { return 0; }

private:
    engine::Ref<ReviewSheet> sheet_;
    std::uint64_t endedBefore_;
};

}  // namespace

std::shared_ptr<StoreReviewOperation> SimulatedStoreReview::requestReviewFlow() {
    if (failures_.requestError != 0) return std::make_shared<NextFrameAnswer>(failures_.requestError, std::nullopt);
    return std::make_shared<NextFrameAnswer>(0, ReviewInfo{++requests_});
}

std::shared_ptr<StoreReviewOperation> SimulatedStoreReview::launchReviewFlow(const ReviewInfo&) {
    if (failures_.launchError != 0) return std::make_shared<NextFrameAnswer>(failures_.launchError, std::nullopt);
    ReviewSheet* sheet = ReviewSheet::current;
    if (!sheet) {
        // As the store does when it decides not to ask: the flow ends at once, without error.
        engine::logInfo("store review (simulated): no review sheet on this screen; the flow ends unseen");
        return std::make_shared<NextFrameAnswer>(0, std::nullopt);
    }
    sheet->open();
    return std::make_shared<SheetFlow>(*sheet);
}

SimulatedStoreReviewService::SimulatedStoreReviewService(const engine::BuildSettings& settings)
    : failures_{settings.storeReview.requestError, settings.storeReview.launchError} {}

std::shared_ptr<StoreReviewClient> SimulatedStoreReviewService::makeClient() {
    return std::make_shared<SimulatedStoreReview>(failures_);
}
