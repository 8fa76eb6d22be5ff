/*
 * Finds the current world's haptics and names the strengths; DesktopHaptics writes these names
 * into its events, so changing one changes the recorded data.
 */
#include "sdk/haptics/Haptics.h"

#include "sdk/core/SdkServices.h"

namespace sdk {

Haptics& Haptics::Instance() {
    return SdkServices::Current().Get<Haptics>();
}

std::string_view Haptics::Name(HapticImpact strength) {
    switch (strength) {
    case HapticImpact::Light:
        return "light";
    case HapticImpact::Medium:
        return "medium";
    case HapticImpact::Heavy:
        return "heavy";
    }
    return "light";
}

} // namespace sdk
