/*
 * Answers whether the machine has a usable network by scanning the system's interface list.
 */
#include "sdk/net/DesktopReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace sdk {

bool DesktopReachability::NetworkUp() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool up = false;
    for (ifaddrs* at = list; at != nullptr && !up; at = at->ifa_next) {
        // An interface may have no address, so the pointer is tested first.
        up = at->ifa_addr != nullptr && (at->ifa_flags & IFF_UP) != 0 && (at->ifa_flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return up;
}

} // namespace sdk
