/*
 * Initialises the shared play-analytics instance when the component starts.
 */
#include "game/services/AnalyticsSdkInitter.h"

#include "sdk/analytics/PlayAnalytics.h"

namespace game {

void AnalyticsSdkInitter::OnStart() {
    sdk::PlayAnalytics::Instance().Initialize();
}

} // namespace game
