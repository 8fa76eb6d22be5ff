#include "sdk/haptics/DesktopHaptics.h"

#include <string>

#include "sdk/analytics/EventRecorder.h"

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
    return {0.0f, 0.35f, 40};
}

void DesktopHaptics::Impact(HapticImpact strength) {
    EventRecorder::Instance().Record("haptics", "impact", {{"strength", std::string(Name(strength))}});
}

} // namespace sdk
