// Base of every outside service's interface. The services of a world are owned by its SdkServices, which
// makes each one on first use through the service's Create (all of them in sdk/SdkFactory.cpp).
#pragma once

namespace sdk {

// Which implementation a service gets: the one that does the real thing on this platform, or the one that
// does nothing (a build or a run without the outside service: its calls succeed quietly or report it
// unavailable).
enum class SdkBackend { Desktop, Null };

class SdkService {
public:
    virtual ~SdkService() = default;
};

} // namespace sdk
