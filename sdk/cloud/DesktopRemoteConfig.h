// Remote config on the desktop: "<cloud>/<remoteConfigFile>" (a flat JSON object, at most MAX_BYTES) fetched
// with a web request; a successful fetch is cached in the data folder ("remote_config_cache.json") with its
// time and source, and a cache of the same cloud younger than the caller's expiration spares the network.
#pragma once

#include "sdk/cloud/RemoteConfig.h"

namespace sdk {

class DesktopRemoteConfig : public RemoteConfig {
public:
    void SetDefaultsAsync(const std::map<std::string, std::string>& defaults,
                          std::function<void()> done) override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchTask&)> done) override;
    void ActivateAsync(std::function<void(bool changed)> done) override;
    std::string GetString(const std::string& key) const override;
    FetchStatus LastFetchStatus() const override { return lastStatus; }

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
