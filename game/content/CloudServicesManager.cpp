/*
 * Runs the cloud dependency check when the object is created and starts the rest from its
 * callback, so remote config stays uninitialised while a dependency is unavailable.
 */
#include "game/content/CloudServicesManager.h"

#include "engine/core/Log.h"
#include "sdk/cloud/CloudApp.h"
#include "sdk/cloud/CrashReporter.h"

namespace game {

void CloudServicesManager::OnCreate() {
    Singleton<CloudServicesManager>::OnCreate();
    if (!IsInstance()) {
        return;
    }
    // The check can finish after this object is destroyed; the callback tests the handle before
    // using it.
    engine::Handle<CloudServicesManager> self(this);
    sdk::CloudApp::CheckAndFixDependenciesAsync([self](sdk::DependencyStatus status) {
        if (!self) {
            return;
        }
        if (status != sdk::DependencyStatus::Available) {
            engine::Log::Error(std::string("Could not resolve all cloud dependencies: ") +
                               sdk::CloudApp::StatusName(status));
            return;
        }
        if (auto* remote = self->RemoteConfigManager()) {
            remote->Initialize();
        }
        sdk::CrashReporter::SetReportUncaughtExceptionsAsFatal(true);
    });
}

} // namespace game
