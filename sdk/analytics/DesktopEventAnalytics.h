// Event analytics on the desktop: every event and user property is one line of the EventRecorder under the
// service name "analytics".
#pragma once

#include "sdk/analytics/EventAnalytics.h"

namespace sdk {

class DesktopEventAnalytics : public EventAnalytics {
public:
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
};

} // namespace sdk
