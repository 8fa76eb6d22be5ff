// Remote config: string values fetched from the cloud, with defaults, a cache that spares the network while
// it is younger than the fetch's expiration, and activation (fetched values take effect only when activated).
// Completions arrive on the main thread.
// Implementations: DesktopRemoteConfig ("<cloud>/remote_config.json", a flat JSON object), NullRemoteConfig
// (defaults only: every fetch fails).
#pragma once

#include "sdk/core/SdkService.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace sdk {

enum class FetchStatus { Success, Failure, Pending };

struct FetchTask {
    bool IsCompleted = false;
    std::string error;
};

class RemoteConfig : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "remote_config";
    static constexpr size_t MAX_BYTES = 64 * 1024;
    static constexpr double TIMEOUT_SECONDS = 10.0;

    // The current world's implementation.
    static RemoteConfig& Instance();
    static std::unique_ptr<RemoteConfig> Create(SdkBackend backend);
    static const char* StatusName(FetchStatus status);

    virtual void SetDefaultsAsync(const std::map<std::string, std::string>& defaults,
                                  std::function<void()> done = {}) = 0;
    virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchTask&)> done) = 0;
    virtual void ActivateAsync(std::function<void(bool changed)> done = {}) = 0;
    // The active value, else the default, else "".
    virtual std::string GetString(const std::string& key) const = 0;
    virtual FetchStatus LastFetchStatus() const = 0;
};

} // namespace sdk
