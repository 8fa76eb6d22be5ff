// The attribution SDK: started once with a configuration (app token, environment), then ad-revenue records.
// Desktop implementation: recorded by the EventRecorder under the service name "attribution" (kinds "start" and
// "ad_revenue"); a record before the start is kept out, as the SDK would drop it.
#pragma once

#include <string>

namespace sdk {

struct AttributionConfig {
    std::string AppToken;
    std::string Environment; // "production" or "sandbox"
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

class Attribution {
public:
    static constexpr const char* ENVIRONMENT_PRODUCTION = "production";

    static Attribution& Instance();

    void Start(const AttributionConfig& config);
    bool IsStarted() const { return started; }
    void TrackAdRevenue(const AttributionAdRevenue& record);

    // Tests only: as a new app run.
    void ResetForTesting() { started = false; }

private:
    bool started = false;
};

} // namespace sdk
