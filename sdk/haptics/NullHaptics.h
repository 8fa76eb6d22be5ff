// No haptics in this build or run: pulses are dropped.
#pragma once

#include "sdk/haptics/Haptics.h"

namespace sdk {

class NullHaptics : public Haptics {
public:
    void Impact(HapticImpact) override {}
};

} // namespace sdk
