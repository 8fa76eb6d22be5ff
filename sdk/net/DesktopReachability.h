// Reachability on the desktop: a network interface other than loopback is up.
#pragma once

#include "sdk/net/Reachability.h"

namespace sdk {

class DesktopReachability : public Reachability {
public:
    bool NetworkUp() const override;
};

} // namespace sdk
