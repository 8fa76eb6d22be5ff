/*
 * Resolves the social service through the current SdkServices per call.
 */
#include "sdk/analytics/SocialSdk.h"

#include "sdk/core/SdkServices.h"

namespace sdk {

SocialSdk& SocialSdk::Instance() {
    return SdkServices::Current().Get<SocialSdk>();
}

} // namespace sdk
