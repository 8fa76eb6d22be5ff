/*
 * Stores defaults and serves reads from them alone. Completions are posted to the main thread, so
 * callers see the same deferred order as with a working service.
 */
#include "sdk/cloud/NullRemoteConfig.h"

#include "engine/core/World.h"

namespace sdk {
namespace {

void Deliver(std::function<void()> work) {
    engine::World::Current().MainThread().Post(std::move(work));
}

} // namespace

void NullRemoteConfig::SetDefaultsAsync(const std::map<std::string, std::string>& values,
                                        std::function<void()> done) {
    for (const auto& [key, value] : values) {
        defaults[key] = value;
    }
    if (done) {
        Deliver(std::move(done));
    }
}

void NullRemoteConfig::FetchAsync(double, std::function<void(const FetchTask&)> done) {
    // Set before the callback is posted, so LastFetchStatus already says Failure when FetchAsync
    // returns.
    lastStatus = FetchStatus::Failure;
    Deliver([done = std::move(done)] { done(FetchTask{true, "remote config is not available"}); });
}

void NullRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    if (done) {
        // Reports false because there are no fetched values to switch to.
        Deliver([done = std::move(done)] { done(false); });
    }
}

std::string NullRemoteConfig::GetString(const std::string& key) const {
    auto it = defaults.find(key);
    // An unknown key gives an empty string.
    return it != defaults.end() ? it->second : std::string();
}

} // namespace sdk
