// The haptics service: short impact pulses of three strengths, as a phone's haptics plugin gives them.
// Implementations: DesktopHaptics (a game controller's rumble, else recorded in the event recorder) and
// NullHaptics (nothing). The player's vibration switch is the game's to honour (AudioManager::Vibrate).
#pragma once

#include "sdk/core/SdkService.h"

#include <memory>
#include <string_view>

namespace sdk {

enum class HapticImpact { Light, Medium, Heavy };

class Haptics : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "haptics";

    // The current world's implementation.
    static Haptics& Instance();
    static std::unique_ptr<Haptics> Create(SdkBackend backend);

    virtual void Impact(HapticImpact strength) = 0;

    // "light", "medium", "heavy".
    static std::string_view Name(HapticImpact strength);
};

} // namespace sdk
