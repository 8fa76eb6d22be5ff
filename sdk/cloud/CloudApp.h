// The cloud-services family's start-up: the dependency check whose result gates remote config and crash
// reporting. The completion arrives on the next frame, on the main thread, like the phone SDK's.
// Implementations: DesktopCloudApp (the services need nothing installed: Available, unless the setting
// "cloudDependencies" = "unavailable" makes it fail), NullCloudApp (UnavailableMissing).
#pragma once

#include "sdk/core/SdkService.h"

#include <functional>
#include <memory>

namespace sdk {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

class CloudApp : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "cloud_app";

    // The current world's implementation.
    static CloudApp& Instance();
    static std::unique_ptr<CloudApp> Create(SdkBackend backend);

    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
        Instance().CheckDependencies(std::move(done));
    }
    static const char* StatusName(DependencyStatus status);

    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;

protected:
    // Hands `status` to `done` on the main thread at the start of the next frame.
    static void Deliver(std::function<void(DependencyStatus)> done, DependencyStatus status);
};

} // namespace sdk
