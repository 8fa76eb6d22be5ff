// Install attribution and ad revenue through the attribution SDK. Started by the ad service once the ad SDK
// is ready, never earlier; each paid ad impression is reported with its revenue in US dollars. The app tokens
// are settings ("attributionAndroidToken", "attributionIosToken"), read when the manager is made; this build
// uses the Android one. A Singleton, made on first use; it survives scene loads.
#pragma once

#include "game/core/Singleton.h"

#include <string>

namespace game {

class AttributionManager : public Singleton<AttributionManager> {
public:
    AttributionManager();

    void Initialize();
    void TrackAdRevenue(double revenue, const std::string& network, const std::string& unit,
                        const std::string& placement);

private:
    std::string _androidToken;
    std::string _iosToken;
};

} // namespace game
