// Whether the device has a network it could reach the internet through (the phone's reachability flag).
// The setting "reachability" ("online", "offline", "auto"; --reachability on the command line) forces it, for
// tests and offline play, whatever the implementation.
// Implementations: DesktopReachability (a network interface other than loopback is up), NullReachability
// (never reachable).
#pragma once

#include "sdk/core/SdkService.h"

#include <memory>

namespace sdk {

class Reachability : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "reachability";

    // The current world's implementation.
    static Reachability& Instance();
    static std::unique_ptr<Reachability> Create(SdkBackend backend);

    // The forced value of the settings, else the implementation's answer.
    static bool IsReachable();

    virtual bool NetworkUp() const = 0;
};

} // namespace sdk
