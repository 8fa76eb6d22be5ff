/*
 * Plays both steps of a store review without a store. A request issues a ticket and remembers it
 * as open, and a launch uses it up. Each step settles its result and records it at once, then
 * posts the completion, so the event comes before the callback.
 */
#include "sdk/review/DesktopStoreReview.h"

#include "engine/core/World.h"
#include "sdk/analytics/EventRecorder.h"
#include "sdk/config/SdkConfig.h"

namespace sdk {
namespace {

ReviewErrorCode ConfiguredError(const char* key) {
    std::string name = SdkConfig::Instance().GetString(key);
    if (name.empty()) {
        return ReviewErrorCode::NoError;
    }
    // A misspelt error name still makes the step fail, as InternalError, rather than pass
    // unnoticed.
    return StoreReview::Parse(name).value_or(ReviewErrorCode::InternalError);
}

} // namespace

void DesktopStoreReview::RequestReviewFlow(RequestDone done) {
    ReviewErrorCode error = ConfiguredError("storeReviewRequestError");
    std::optional<ReviewInfo> info;
    if (error == ReviewErrorCode::NoError) {
        // The number grows only on success, so a request made to fail leaves no gap in the
        // tickets.
        info = ReviewInfo{"desktop-review-" + std::to_string(++issued)};
        openTickets.insert(info->ticket);
    }
    EventRecorder::Instance().Record("store_review", "request_flow",
                                     {{"error", Name(error)}, {"ticket", info ? info->ticket : ""}});
    engine::World::Current().MainThread().Post([done = std::move(done), error, info] {
        if (done) {
            done(error, info);
        }
    });
}

void DesktopStoreReview::LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) {
    ReviewErrorCode error = ConfiguredError("storeReviewLaunchError");
    // Launching "desktop-review-1" twice erases one entry, then none, so the second ends with
    // InternalError. A configured error skips the erase and leaves the ticket open.
    if (error == ReviewErrorCode::NoError && openTickets.erase(info.ticket) == 0) {
        error = ReviewErrorCode::InternalError;
    }
    EventRecorder::Instance().Record("store_review", "launch_flow",
                                     {{"ticket", info.ticket}, {"error", Name(error)}});
    engine::World::Current().MainThread().Post([done = std::move(done), error] {
        if (done) {
            done(error);
        }
    });
}

} // namespace sdk
