/*
 * Turns one setting into a dependency status and posts it through Deliver. A value other than
 * "unavailable", or a missing setting, gives Available.
 */
#include "sdk/cloud/DesktopCloudApp.h"

#include "sdk/config/SdkConfig.h"

namespace sdk {

void DesktopCloudApp::CheckDependencies(std::function<void(DependencyStatus)> done) {
    DependencyStatus status =
        SdkConfig::Instance().GetString("cloudDependencies", "available") == "unavailable"
            ? DependencyStatus::UnavailableMissing
            : DependencyStatus::Available;
    Deliver(std::move(done), status);
}

} // namespace sdk
