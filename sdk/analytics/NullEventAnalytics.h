// Event analytics switched off: events and properties go nowhere.
#pragma once

#include "sdk/analytics/EventAnalytics.h"

namespace sdk {

class NullEventAnalytics : public EventAnalytics {
public:
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const std::vector<Parameter>&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
};

} // namespace sdk
