/*
 * Passes bare event names to the event-analytics service and reads the ad-network label from
 * settings, with "ads" as default.
 */
#include "game/services/Analytics.h"

#include "sdk/analytics/EventAnalytics.h"
#include "sdk/config/SdkConfig.h"

namespace game {

void Analytics::LogAdEvent(const std::string& eventName) {
    sdk::EventAnalytics::Instance().LogEvent(eventName);
}

std::string Analytics::RewardAdNetwork() {
    return sdk::SdkConfig::Instance().GetString("playAnalyticsAdNetwork", "ads");
}

} // namespace game
