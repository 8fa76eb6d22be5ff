// The attribution SDK: started once with a configuration (app token, environment), then ad-revenue records.
// Implementations: DesktopAttribution (the EventRecorder, service name "attribution"), NullAttribution.
#pragma once

#include "sdk/core/SdkService.h"

#include <memory>
#include <string>

namespace sdk {

struct AttributionConfig {
    std::string AppToken;
    std::string Environment; // Attribution::ENVIRONMENT_PRODUCTION or "sandbox"
};

struct AttributionAdRevenue {
    std::string Source; // the SDK's identifier of the mediation platform
    double Revenue = 0.0;
    std::string Currency;
    std::string Network;
    std::string Unit;
    std::string Placement;

    void SetRevenue(double amount, std::string currency) {
        Revenue = amount;
        Currency = std::move(currency);
    }
};

class Attribution : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "attribution";
    static constexpr const char* ENVIRONMENT_PRODUCTION = "production";

    // The current world's implementation.
    static Attribution& Instance();
    static std::unique_ptr<Attribution> Create(SdkBackend backend);

    virtual void Start(const AttributionConfig& config) = 0;
    virtual bool IsStarted() const = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& record) = 0;
};

} // namespace sdk
