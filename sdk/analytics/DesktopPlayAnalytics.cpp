/*
 * Maps progression, resource and ad calls to EventRecorder lines, turning the enums into fixed
 * words. The initialized flag only keeps the "initialize" line from repeating; the other events
 * are recorded whether it is set or not.
 */
#include "sdk/analytics/DesktopPlayAnalytics.h"

#include "sdk/analytics/EventRecorder.h"

namespace sdk {
namespace {

const char* Name(ProgressionStatus s) {
    switch (s) {
    case ProgressionStatus::Start:
        return "start";
    case ProgressionStatus::Complete:
        return "complete";
    case ProgressionStatus::Fail:
        return "fail";
    }
    // Reached only by a value outside the three cases, so the status field still gets a text.
    return "?";
}

} // namespace

void DesktopPlayAnalytics::Initialize() {
    if (!initialized) {
        initialized = true;
        EventRecorder::Instance().Record("play_analytics", "initialize", nlohmann::ordered_json::object());
    }
}

void DesktopPlayAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    EventRecorder::Instance().Record("play_analytics", "progression",
                                     {{"status", Name(status)}, {"progression", progression}});
}

void DesktopPlayAnalytics::ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                         const std::string& itemType, const std::string& itemId) {
    // A flow other than Source is written as "sink". The float amount widens to a double in the
    // JSON, so 0.1f appears as 0.10000000149011612; compare amounts with a tolerance.
    EventRecorder::Instance().Record("play_analytics", "resource",
                                     {{"flow", flow == ResourceFlow::Source ? "source" : "sink"},
                                      {"currency", currency},
                                      {"amount", amount},
                                      {"itemType", itemType},
                                      {"itemId", itemId}});
}

void DesktopPlayAnalytics::AdEvent(AdAction action, const std::string& adType, const std::string& network,
                                   const std::string& placement) {
    // Just two words are possible here: an action other than Show is recorded as
    // "reward_received".
    EventRecorder::Instance().Record("play_analytics", "ad",
                                     {{"action", action == AdAction::Show ? "show" : "reward_received"},
                                      {"adType", adType},
                                      {"network", network},
                                      {"placement", placement}});
}

} // namespace sdk
