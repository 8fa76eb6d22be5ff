// No network layer in this build or run: never reachable (unless the settings force it online).
#pragma once

#include "sdk/net/Reachability.h"

namespace sdk {

class NullReachability : public Reachability {
public:
    bool NetworkUp() const override { return false; }
};

} // namespace sdk
