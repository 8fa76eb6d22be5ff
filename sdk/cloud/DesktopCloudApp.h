// The dependency check on the desktop: nothing needs installing, so it reports Available; the setting
// "cloudDependencies" = "unavailable" makes it report UnavailableMissing (to try the game without its cloud).
#pragma once

#include "sdk/cloud/CloudApp.h"

namespace sdk {

class DesktopCloudApp : public CloudApp {
public:
    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
};

} // namespace sdk
