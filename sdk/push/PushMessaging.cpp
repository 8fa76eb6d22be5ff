/*
 * Finds the current world's push messaging service, creating it on first use.
 */
#include "sdk/push/PushMessaging.h"

#include "sdk/core/SdkServices.h"

namespace sdk {

PushMessaging& PushMessaging::Instance() {
    return SdkServices::Current().Get<PushMessaging>();
}

} // namespace sdk
