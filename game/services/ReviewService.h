// The store's in-app review, asked for from the rating prompt after a high rating: a fresh review client per
// request, the request step, then the launch with the ticket it returned ("Review Requested"; a failed step
// logs "[REVIEW ERROR] <code>" and ends the flow). What the store then shows is its own affair.
// A component of the home scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "sdk/review/StoreReview.h"

#include <optional>

namespace game {

class ReviewService : public engine::Component {
public:
    sdk::StoreReview* reviewManager = nullptr;
    std::optional<sdk::ReviewInfo> playReviewInfo;

    void ShowReviewModal();
    // True while a flow runs (between the request and the end of the launch).
    bool Busy() const { return busy; }

private:
    engine::Routine RequestReview();
    bool busy = false;
};

} // namespace game
