/*
 * Copies the app tokens from the settings on construction, then gives the attribution SDK its
 * configuration and one record per ad payment. Constructing the manager does not start the SDK;
 * only Initialize does.
 */
#include "game/services/AttributionManager.h"

#include "sdk/analytics/Attribution.h"
#include "sdk/config/SdkConfig.h"

namespace game {

AttributionManager::AttributionManager()
    : _androidToken(sdk::SdkConfig::Instance().GetString("attributionAndroidToken")),
      _iosToken(sdk::SdkConfig::Instance().GetString("attributionIosToken")) {}

void AttributionManager::Initialize() {
    sdk::AttributionConfig config{_androidToken, sdk::Attribution::ENVIRONMENT_PRODUCTION};
    sdk::Attribution::Instance().Start(config);
}

void AttributionManager::TrackAdRevenue(double revenue, const std::string& network, const std::string& unit,
                                        const std::string& placement) {
    sdk::AttributionAdRevenue record;
    record.Source = sdk::SdkConfig::Instance().GetString("attributionAdRevenueSource");
    // The amount is labelled USD without conversion, so callers must pass dollars: 0.002 means a
    // fifth of a cent.
    record.SetRevenue(revenue, "USD");
    record.Network = network;
    record.Unit = unit;
    record.Placement = placement;
    sdk::Attribution::Instance().TrackAdRevenue(record);
}

} // namespace game
