/*
 * Writes game-analytics calls as EventRecorder lines under the service name "game_analytics". One
 * object serves the whole process, while the recorder is looked up again for each event, so a line
 * goes to the recorder of the world current at that moment.
 */
#include "sdk/analytics/GameAnalytics.h"

#include "sdk/analytics/EventRecorder.h"

namespace sdk {
namespace {

// The unnamed namespace keeps this helper apart from the one of the same name in
// DesktopPlayAnalytics.cpp. A value outside the three cases gives "?".
const char* Name(ProgressionStatus s) {
    switch (s) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
    }
    return "?";
}

} // namespace

GameAnalytics& GameAnalytics::Instance() {
    // Built on the first call and kept until the process ends, so the initialized flag outlasts a
    // world.
    static GameAnalytics analytics;
    return analytics;
}

void GameAnalytics::Initialize() {
    if (!initialized) {
        initialized = true;
        EventRecorder::Instance().Record("game_analytics", "initialize", nlohmann::ordered_json::object());
    }
}

void GameAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression) {
    EventRecorder::Instance().Record("game_analytics", "progression",
                                     {{"status", Name(status)}, {"progression", progression}});
}

void GameAnalytics::NewResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                     const std::string& itemType, const std::string& itemId) {
    // The sign of the amount is recorded as passed; the direction is told by "flow", where a value
    // other than Source becomes "sink".
    EventRecorder::Instance().Record("game_analytics", "resource",
                                     {{"flow", flow == ResourceFlow::Source ? "source" : "sink"},
                                      {"currency", currency},
                                      {"amount", amount},
                                      {"itemType", itemType},
                                      {"itemId", itemId}});
}

void GameAnalytics::NewAdEvent(AdAction action, const std::string& adType, const std::string& network,
                               const std::string& placement) {
    // An action other than Show is recorded as "reward_received".
    EventRecorder::Instance().Record("game_analytics", "ad",
                                     {{"action", action == AdAction::Show ? "show" : "reward_received"},
                                      {"adType", adType},
                                      {"network", network},
                                      {"placement", placement}});
}

} // namespace sdk
