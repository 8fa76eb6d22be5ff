/*
 * Builds one JSON object per call and hands it to the EventRecorder, holding no state of its own.
 */
#include "sdk/analytics/DesktopEventAnalytics.h"

#include "sdk/analytics/EventRecorder.h"

namespace sdk {

void DesktopEventAnalytics::LogEvent(const std::string& name) {
    EventRecorder::Instance().Record("analytics", "event", {{"name", name}});
}

void DesktopEventAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    // An explicit array, so an empty list is written as [] and not null; it also keeps the
    // caller's order and repeated names.
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const auto& [key, value] : parameters) {
        nlohmann::ordered_json p;
        p["name"] = key;
        // Text stays a JSON string and a double a number: {"level", 3.0} becomes
        // {"name":"level","value":3.0}.
        std::visit([&p](const auto& v) { p["value"] = v; }, value);
        params.push_back(p);
    }
    EventRecorder::Instance().Record("analytics", "event", {{"name", name}, {"parameters", params}});
}

void DesktopEventAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    EventRecorder::Instance().Record("analytics", "user_property", {{"name", name}, {"value", value}});
}

} // namespace sdk
