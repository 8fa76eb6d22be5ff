/*
 * Finds the current world's store review and converts error codes to names and back.
 */
#include "sdk/review/StoreReview.h"

#include "sdk/core/SdkServices.h"

#include <array>
#include <utility>

namespace sdk {
namespace {
// One table serves both directions, so Name and Parse cannot disagree. A new code needs a row here
// and a larger array size; without the row it would be named "InternalError" and its own name
// would not parse.
constexpr std::array<std::pair<ReviewErrorCode, const char*>, 5> NAMES{{
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::PlayStoreNotFound, "PlayStoreNotFound"},
    {ReviewErrorCode::NetworkError, "NetworkError"},
    {ReviewErrorCode::PlayStoreVersionOutdated, "PlayStoreVersionOutdated"},
    {ReviewErrorCode::InternalError, "InternalError"},
}};
} // namespace

StoreReview& StoreReview::Instance() {
    return SdkServices::Current().Get<StoreReview>();
}

std::string StoreReview::Name(ReviewErrorCode code) {
    for (const auto& [value, name] : NAMES) {
        if (value == code) {
            return name;
        }
    }
    return "InternalError";
}

std::optional<ReviewErrorCode> StoreReview::Parse(const std::string& name) {
    for (const auto& [value, text] : NAMES) {
        // The match is exact, case included: "networkerror" gives nothing.
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace sdk
