// The store review on a desktop: a stand-in of the two steps. A request records {"kind":"request_flow"} and
// hands out a fresh ticket ("desktop-review-N"); a launch records {"kind":"launch_flow","ticket":...} and
// ends. A launch with a ticket this stand-in never handed out, or one already used, ends with InternalError,
// as the store refuses a stale ticket. The settings "storeReviewRequestError" and "storeReviewLaunchError"
// (error code names) make a step fail, for tests and for trying the game's error path by hand.
#pragma once

#include "sdk/review/StoreReview.h"

#include <set>
#include <string>

namespace sdk {

class DesktopStoreReview final : public StoreReview {
public:
    void RequestReviewFlow(RequestDone done) override;
    void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) override;

private:
    int issued = 0;
    std::set<std::string> openTickets;
};

} // namespace sdk
