// The store's in-app review, in its two steps: request the review flow (ends with an error code and, on
// success, a review ticket), then launch the flow with that ticket (ends with an error code). Whether the
// store shows anything is its own decision; the game learns nothing of the rating. Completions arrive on the
// main thread on a later frame, never inside the call. Implementations: DesktopStoreReview (a stand-in that
// records both steps in the EventRecorder, service "store_review"; the settings "storeReviewRequestError" /
// "storeReviewLaunchError" name an error code to end a step with), NullStoreReview (no store: the request
// ends with PlayStoreNotFound).
#pragma once

#include "sdk/core/SdkService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

enum class ReviewErrorCode {
    NoError,
    PlayStoreNotFound,
    NetworkError,
    PlayStoreVersionOutdated,
    InternalError
};

// The store's ticket for one review flow; it is only good for one launch.
struct ReviewInfo {
    std::string ticket;
};

class StoreReview : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "store_review";

    static StoreReview& Instance();
    static std::unique_ptr<StoreReview> Create(SdkBackend backend);

    using RequestDone = std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)>;
    using LaunchDone = std::function<void(ReviewErrorCode)>;

    virtual void RequestReviewFlow(RequestDone done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) = 0;

    // "NoError", "PlayStoreNotFound" ...
    static std::string Name(ReviewErrorCode code);
    // The code named `name`; nothing for an unknown name.
    static std::optional<ReviewErrorCode> Parse(const std::string& name);
};

} // namespace sdk
