// The play-analytics service: ad, resource (currency) and progression events.
// Implementations: DesktopPlayAnalytics (the EventRecorder, service name "play_analytics"),
// NullPlayAnalytics.
#pragma once

#include "sdk/core/SdkService.h"

#include <memory>
#include <string>

namespace sdk {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class AdAction { Show, RewardReceived };

class PlayAnalytics : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "play_analytics";

    // The current world's implementation.
    static PlayAnalytics& Instance();
    static std::unique_ptr<PlayAnalytics> Create(SdkBackend backend);

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
    virtual void ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                               const std::string& itemType, const std::string& itemId) = 0;
    virtual void AdEvent(AdAction action, const std::string& adType, const std::string& network,
                         const std::string& placement) = 0;
};

} // namespace sdk
