// The play-analytics service: ad, resource (currency) and progression events.
// Desktop implementation: recorded by the EventRecorder under the service name "play_analytics".
#pragma once

#include <string>

namespace sdk {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class AdAction { Show, RewardReceived };

class PlayAnalytics {
public:
    static PlayAnalytics& Instance();

    void Initialize();
    bool IsInitialized() const { return initialized; }
    void ProgressionEvent(ProgressionStatus status, const std::string& progression);
    void ResourceEvent(ResourceFlow flow, const std::string& currency, float amount, const std::string& itemType,
                          const std::string& itemId);
    void AdEvent(AdAction action, const std::string& adType, const std::string& network,
                    const std::string& placement);

private:
    bool initialized = false;
};

} // namespace sdk
