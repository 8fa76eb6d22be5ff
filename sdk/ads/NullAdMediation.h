// The mediation SDK switched off ("sdkBackends": {"ads": "null"}): it never initialises and never has an ad,
// so the game behaves as if no ad ever loaded: ad buttons find nothing to show and no ad event comes.
#pragma once

#include "sdk/ads/AdMediation.h"

namespace sdk {

class NullAdMediation final : public AdMediation {
public:
    void SetSdkKey(const std::string&) override {}
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>&) override {}
    void InitializeSdk(const std::vector<std::string>&) override {}
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string&, const std::string&, const std::string&) override {}
    ConsentFlowUserGeography UserGeography() const override { return ConsentFlowUserGeography::Unknown; }
    void ShowCmpForExistingUser(std::function<void(std::optional<std::string>)> done) override;
};

} // namespace sdk
