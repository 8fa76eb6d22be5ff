// The event-analytics service: named events, events with parameters, user properties.
// Implementations: DesktopEventAnalytics (the EventRecorder, service name "analytics"), NullEventAnalytics.
#pragma once

#include "sdk/core/SdkService.h"

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

class EventAnalytics : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "analytics";
    using Parameter = std::pair<std::string, std::variant<std::string, double>>;

    // The current world's implementation.
    static EventAnalytics& Instance();
    static std::unique_ptr<EventAnalytics> Create(SdkBackend backend);

    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

} // namespace sdk
