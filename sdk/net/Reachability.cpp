/*
 * Decides reachability, letting the settings override the implementation.
 */
#include "sdk/net/Reachability.h"

#include "sdk/core/SdkServices.h"

#include <string>

namespace sdk {

Reachability& Reachability::Instance() {
    return SdkServices::Current().Get<Reachability>();
}

bool Reachability::IsReachable() {
    std::string forced = SdkConfig::Instance().GetString("reachability", "auto");
    if (forced == "online") {
        return true;
    }
    if (forced == "offline") {
        return false;
    }
    // "auto" and any unknown text end here; a forced value returns earlier without creating the
    // service.
    return Instance().NetworkUp();
}

} // namespace sdk
