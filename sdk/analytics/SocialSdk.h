// The social SDK: initialisation with a completion, app activation and named app events.
// Implementations: DesktopSocialSdk (the EventRecorder, service name "social"), NullSocialSdk. Initialisation
// completes on a later frame, on the main thread, never inside Init.
#pragma once

#include "sdk/core/SdkService.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

class SocialSdk : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "social";

    // The current world's implementation.
    static SocialSdk& Instance();
    static std::unique_ptr<SocialSdk> Create(SdkBackend backend);

    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> done) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<double> value = std::nullopt,
                             const std::map<std::string, std::string>& parameters = {}) = 0;
};

} // namespace sdk
