#include "sdk/haptics/Haptics.h"

#include "sdk/haptics/DesktopHaptics.h"

namespace sdk {
namespace {
std::unique_ptr<Haptics>& Slot() {
    static std::unique_ptr<Haptics> service;
    return service;
}
} // namespace

Haptics& Haptics::Instance() {
    auto& service = Slot();
    if (!service) {
        service = std::make_unique<DesktopHaptics>();
    }
    return *service;
}

void Haptics::SetInstance(std::unique_ptr<Haptics> service) { Slot() = std::move(service); }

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
