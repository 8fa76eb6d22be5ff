/*
 * Looks the service up in the current SdkServices on each call.
 */
#include "sdk/analytics/PlayAnalytics.h"

#include "sdk/core/SdkServices.h"

namespace sdk {

PlayAnalytics& PlayAnalytics::Instance() {
    return SdkServices::Current().Get<PlayAnalytics>();
}

} // namespace sdk
