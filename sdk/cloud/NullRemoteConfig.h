// No remote config in this build or run: the defaults are the values, every fetch fails on the next frame and
// activating changes nothing.
#pragma once

#include "sdk/cloud/RemoteConfig.h"

namespace sdk {

class NullRemoteConfig : public RemoteConfig {
public:
    void SetDefaultsAsync(const std::map<std::string, std::string>& values,
                          std::function<void()> done) override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(const FetchTask&)> done) override;
    void ActivateAsync(std::function<void(bool changed)> done) override;
    std::string GetString(const std::string& key) const override;
    FetchStatus LastFetchStatus() const override { return lastStatus; }

private:
    std::map<std::string, std::string> defaults;
    FetchStatus lastStatus = FetchStatus::Pending;
};

} // namespace sdk
