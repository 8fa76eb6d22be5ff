// Remote config: string values fetched from the cloud ("<cloud>/remote_config.json", a flat JSON object), with
// defaults, a cache that spares the network while it is younger than the fetch's expiration, and activation
// (fetched values take effect only when activated). Completions arrive on the main thread.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace sdk {

enum class FetchStatus { Success, Failure, Pending };

struct FetchTask {
    bool IsCompleted = false;
    std::string error;
};

class RemoteConfig {
public:
    static constexpr size_t MAX_BYTES = 64 * 1024;
    static constexpr double TIMEOUT_SECONDS = 10.0;

    static RemoteConfig& Instance();

    void SetDefaultsAsync(const std::map<std::string, std::string>& defaults, std::function<void()> done = {});
    void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchTask&)> done);
    void ActivateAsync(std::function<void(bool changed)> done = {});
    // The active value, else the default, else "".
    std::string GetString(const std::string& key) const;
    FetchStatus LastFetchStatus() const { return lastStatus; }
    static const char* StatusName(FetchStatus status);

    // Tests only: forget every value and the cache file's effect.
    void ResetForTesting();

private:
    std::string CachePath() const;
    bool TryCache(double cacheExpirationSeconds);

    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    bool hasFetched = false;
    FetchStatus lastStatus = FetchStatus::Pending;
};

} // namespace sdk
