// The cloud-services family's start-up: the dependency check whose result gates remote config and crash
// reporting. Desktop: the services need nothing installed, so the check reports Available (on the next frame,
// on the main thread, like the phone SDK). The setting "cloudDependencies" = "unavailable" makes it fail.
#pragma once

#include <functional>

namespace sdk {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

class CloudApp {
public:
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static const char* StatusName(DependencyStatus status);
};

} // namespace sdk
