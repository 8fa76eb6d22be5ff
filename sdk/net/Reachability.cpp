#include "sdk/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <string>

#include "sdk/config/SdkConfig.h"

namespace sdk {

bool Reachability::IsReachable() {
    std::string forced = SdkConfig::Instance().GetString("reachability", "auto");
    if (forced == "online") {
        return true;
    }
    if (forced == "offline") {
        return false;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool up = false;
    for (ifaddrs* at = list; at != nullptr && !up; at = at->ifa_next) {
        up = at->ifa_addr != nullptr && (at->ifa_flags & IFF_UP) != 0 && (at->ifa_flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return up;
}

} // namespace sdk
