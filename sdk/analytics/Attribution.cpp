/*
 * Resolves the attribution service through SdkServices on each call, caching nothing.
 */
#include "sdk/analytics/Attribution.h"

#include "sdk/core/SdkServices.h"

namespace sdk {

Attribution& Attribution::Instance() {
    return SdkServices::Current().Get<Attribution>();
}

} // namespace sdk
