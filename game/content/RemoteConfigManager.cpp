/*
 * Fetches the remote settings and keeps the resulting q_version in _defaults. Initialize sets the
 * default "0" and starts the fetch, FetchComplete checks the outcome, and the activation callback
 * stores the value. IsReady is raised on the failure paths too, so it means that the attempt is
 * over, not that it succeeded; after a failed first fetch q_version is still "0".
 */
#include "game/content/RemoteConfigManager.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "sdk/cloud/CrashReporter.h"
#include "sdk/cloud/RemoteConfig.h"

namespace game {

void RemoteConfigManager::Initialize() {
    _defaults["q_version"] = "0";
    sdk::RemoteConfig::Instance().SetDefaultsAsync(_defaults);
    FetchDataAsync();
}

void RemoteConfigManager::FetchDataAsync() {
    engine::Handle<RemoteConfigManager> self(this);
    sdk::RemoteConfig::Instance().FetchAsync(CACHE_EXPIRATION_SECONDS, [self](const sdk::FetchTask& task) {
        if (self) {
            self->FetchComplete(task);
        }
    });
}

void RemoteConfigManager::FetchComplete(const sdk::FetchTask& fetchTask) {
    auto& remote = sdk::RemoteConfig::Instance();
    if (!fetchTask.IsCompleted) {
        IsReady = true;
        const std::string line = "Remote Config: retrieval hasn't finished.";
        engine::Log::Error(line);
        sdk::CrashReporter::Log(line);
        return;
    }
    if (remote.LastFetchStatus() != sdk::FetchStatus::Success) {
        IsReady = true;
        const std::string line =
            std::string("Remote Config: FetchComplete was unsuccessful\nLastFetchStatus: ") +
            sdk::RemoteConfig::StatusName(remote.LastFetchStatus());
        engine::Log::Error(line);
        sdk::CrashReporter::Log(line);
        return;
    }
    engine::Handle<RemoteConfigManager> self(this);
    remote.ActivateAsync([self](bool) {
        if (self) {
            // Stored before IsReady is set, so code that waits for the flag finds the new value.
            // The activation result is ignored, and either outcome ends the wait.
            self->_defaults["q_version"] = sdk::RemoteConfig::Instance().GetString("q_version");
            self->IsReady = true;
        }
    });
}

} // namespace game
