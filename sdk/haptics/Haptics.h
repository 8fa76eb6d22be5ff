// The haptics service: short impact pulses of three strengths, as a phone's haptics plugin gives them.
// Instance() is the desktop implementation (DesktopHaptics: a controller's rumble, else recorded) unless
// something else was installed with SetInstance (NullHaptics for runs that must stay quiet, a test double).
// Main thread only.
#pragma once

#include <memory>
#include <string_view>

namespace sdk {

enum class HapticImpact { Light, Medium, Heavy };

class Haptics {
public:
    virtual ~Haptics() = default;

    static Haptics& Instance();
    // Replaces the service (null restores the desktop one).
    static void SetInstance(std::unique_ptr<Haptics> service);

    virtual void Impact(HapticImpact strength) = 0;

    // "light", "medium", "heavy".
    static std::string_view Name(HapticImpact strength);
};

} // namespace sdk
