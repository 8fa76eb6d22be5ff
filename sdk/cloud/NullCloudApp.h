// No cloud services in this build or run: the dependency check reports them missing, so remote config and
// crash reporting stay off.
#pragma once

#include "sdk/cloud/CloudApp.h"

namespace sdk {

class NullCloudApp : public CloudApp {
public:
    void CheckDependencies(std::function<void(DependencyStatus)> done) override {
        Deliver(std::move(done), DependencyStatus::UnavailableMissing);
    }
};

} // namespace sdk
