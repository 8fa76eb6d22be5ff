// The game's one call for name-only analytics events ("Rw_watched", "Rw_watched_joker", "zoom", "react" ...):
// each goes to the event-analytics service with no parameters. Fire-and-forget; nothing is read back.
// The full list of events and who sends them is in docs/services.md.
#pragma once

#include <string>

namespace game {

class Analytics {
public:
    static void LogAdEvent(const std::string& eventName);
    // The fixed ad-network label of the play-analytics reward events (setting "playAnalyticsAdNetwork").
    static std::string RewardAdNetwork();
};

} // namespace game
