// Attribution switched off: it starts and reports nothing.
#pragma once

#include "sdk/analytics/Attribution.h"

namespace sdk {

class NullAttribution final : public Attribution {
public:
    void Start(const AttributionConfig&) override { started = true; }
    bool IsStarted() const override { return started; }
    void TrackAdRevenue(const AttributionAdRevenue&) override {}

private:
    bool started = false;
};

} // namespace sdk
