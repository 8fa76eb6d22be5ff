/*
 * Resolves the event-analytics service through SdkServices on each call, caching nothing.
 */
#include "sdk/analytics/EventAnalytics.h"

#include "sdk/core/SdkServices.h"

namespace sdk {

EventAnalytics& EventAnalytics::Instance() {
    return SdkServices::Current().Get<EventAnalytics>();
}

} // namespace sdk
