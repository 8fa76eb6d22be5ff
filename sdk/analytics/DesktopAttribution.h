// Attribution on the desktop: lines of the EventRecorder under the service name "attribution": "start" (app
// token and environment, once) and "ad_revenue" (source, revenue, currency, network, unit, placement). A
// record before the start is dropped with a log line, as the SDK would drop it.
#pragma once

#include "sdk/analytics/Attribution.h"

namespace sdk {

class DesktopAttribution final : public Attribution {
public:
    void Start(const AttributionConfig& config) override;
    bool IsStarted() const override { return started; }
    void TrackAdRevenue(const AttributionAdRevenue& record) override;

private:
    bool started = false;
};

} // namespace sdk
