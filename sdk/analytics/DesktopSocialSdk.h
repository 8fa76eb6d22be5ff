// The social SDK on the desktop: lines of the EventRecorder under the service name "social" (kinds
// "initialize" with the app id of the setting "socialAppId", "activate_app", "app_event" with its name, value
// and parameters).
#pragma once

#include "sdk/analytics/SocialSdk.h"

#include <memory>

namespace sdk {

class DesktopSocialSdk final : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> done) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<double> value,
                     const std::map<std::string, std::string>& parameters) override;

private:
    bool initialized = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true); // posted work checks it is still there
};

} // namespace sdk
