/*
 * Turns an impact strength into a rumble pulse, and records the impact as an event when the rumble
 * call reports false.
 */
#include "sdk/haptics/DesktopHaptics.h"

#include "engine/input/Rumble.h"
#include "sdk/analytics/EventRecorder.h"

#include <string>

namespace sdk {

DesktopHaptics::Pulse DesktopHaptics::PulseOf(HapticImpact strength) {
    switch (strength) {
    case HapticImpact::Light:
        return {0.0f, 0.35f, 40};
    case HapticImpact::Medium:
        return {0.45f, 0.6f, 80};
    case HapticImpact::Heavy:
        return {1.0f, 1.0f, 140};
    }
    // A value outside the enumerators gets the light pulse, matching the fallback of
    // Haptics::Name.
    return {0.0f, 0.35f, 40};
}

void DesktopHaptics::Impact(HapticImpact strength) {
    Pulse pulse = PulseOf(strength);
    // Medium, for example, plays 0.45 low and 0.6 high for 80 ms.
    if (engine::Rumble::Play(pulse.low, pulse.high, pulse.milliseconds)) {
        return;
    }
    EventRecorder::Instance().Record(SERVICE_NAME, "impact", {{"strength", std::string(Name(strength))}});
}

} // namespace sdk
