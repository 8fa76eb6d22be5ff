// The event-analytics service: named events, events with parameters, user properties.
// Desktop implementation: recorded by the EventRecorder under the service name "analytics".
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

class EventAnalytics {
public:
    using Parameter = std::pair<std::string, std::variant<std::string, double>>;

    static EventAnalytics& Instance();

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    void SetUserProperty(const std::string& name, const std::string& value);
};

} // namespace sdk
