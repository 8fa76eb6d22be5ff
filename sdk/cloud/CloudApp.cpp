/*
 * Finds the cloud start-up service, posts dependency results to the main thread's queue and names
 * the statuses.
 */
#include "sdk/cloud/CloudApp.h"

#include "engine/core/World.h"
#include "sdk/core/SdkServices.h"

namespace sdk {

CloudApp& CloudApp::Instance() {
    return SdkServices::Current().Get<CloudApp>();
}

void CloudApp::Deliver(std::function<void(DependencyStatus)> done, DependencyStatus status) {
    // The callback is invoked without a check, so it must not be empty.
    engine::World::Current().MainThread().Post([done = std::move(done), status] { done(status); });
}

const char* CloudApp::StatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached when the value matches no enumerator, for instance after a cast from an integer.
    return "Unknown";
}

} // namespace sdk
