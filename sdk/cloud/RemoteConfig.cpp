/*
 * Finds the current world's remote config and turns fetch statuses into text.
 */
#include "sdk/cloud/RemoteConfig.h"

#include "sdk/core/SdkServices.h"

namespace sdk {

RemoteConfig& RemoteConfig::Instance() {
    return SdkServices::Current().Get<RemoteConfig>();
}

const char* RemoteConfig::StatusName(FetchStatus status) {
    switch (status) {
    case FetchStatus::Success:
        return "Success";
    case FetchStatus::Failure:
        return "Failure";
    case FetchStatus::Pending:
        return "Pending";
    }
    // Reached only by a value outside the three enumerators, such as a cast integer.
    return "Unknown";
}

} // namespace sdk
