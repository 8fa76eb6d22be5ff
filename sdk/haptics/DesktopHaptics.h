// Haptics on a desktop: a rumble of the first game controller that can rumble (stronger and longer for
// heavier impacts); where there is none (no controller, or a headless run), a line in the event recorder
// ({"service":"haptics","kind":"impact","strength":"light"}) so tests and tools see what a phone would have
// felt.
#pragma once

#include "sdk/haptics/Haptics.h"

namespace sdk {

class DesktopHaptics final : public Haptics {
public:
    struct Pulse {
        float low;  // 0..1, the low-frequency motor
        float high; // 0..1, the high-frequency motor
        int milliseconds;
    };
    static Pulse PulseOf(HapticImpact strength);

    void Impact(HapticImpact strength) override;
};

} // namespace sdk
