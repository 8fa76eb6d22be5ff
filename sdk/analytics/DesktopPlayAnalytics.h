// Play analytics on the desktop: each event is one line of the EventRecorder under the service name
// "play_analytics"; Initialize is recorded once.
#pragma once

#include "sdk/analytics/PlayAnalytics.h"

namespace sdk {

class DesktopPlayAnalytics : public PlayAnalytics {
public:
    void Initialize() override;
    bool IsInitialized() const override { return initialized; }
    void ProgressionEvent(ProgressionStatus status, const std::string& progression) override;
    void ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                       const std::string& itemType, const std::string& itemId) override;
    void AdEvent(AdAction action, const std::string& adType, const std::string& network,
                 const std::string& placement) override;

private:
    bool initialized = false;
};

} // namespace sdk
