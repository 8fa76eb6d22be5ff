// No store in this build or run: every request ends, on the next frame, with PlayStoreNotFound.
#pragma once

#include "engine/core/World.h"
#include "sdk/review/StoreReview.h"

namespace sdk {

class NullStoreReview final : public StoreReview {
public:
    void RequestReviewFlow(RequestDone done) override {
        engine::World::Current().MainThread().Post([done = std::move(done)] {
            if (done) {
                done(ReviewErrorCode::PlayStoreNotFound, std::nullopt);
            }
        });
    }
    void LaunchReviewFlow(const ReviewInfo&, LaunchDone done) override {
        engine::World::Current().MainThread().Post([done = std::move(done)] {
            if (done) {
                done(ReviewErrorCode::PlayStoreNotFound);
            }
        });
    }
};

} // namespace sdk
