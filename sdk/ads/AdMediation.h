// The ad mediation SDK, rewarded video only: key and test devices, start-up with the ad units, loading,
// readiness and showing of a rewarded ad, the ad events, and the consent flow. The game's AdService is its
// one user. Events are always delivered on the main thread, inside the frame loop, never inside the call that
// caused them; for one shown ad they come as displayed, revenue paid, reward received (only when earned),
// hidden.
//
// Implementations: DesktopAdMediation (the test-ad network), NullAdMediation (never initialises, never has an
// ad). Instance() is the current world's (SdkServices). Listeners belong to whoever added them and must be
// removed by them (RemoveListener with the id AddListener gave).
#pragma once

#include "engine/ui/UiEvent.h"
#include "sdk/ads/AdInfo.h"
#include "sdk/core/SdkService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class AdMediation : public SdkService {
public:
    static constexpr const char* SERVICE_NAME = "ads";

    // The current world's implementation.
    static AdMediation& Instance();
    static std::unique_ptr<AdMediation> Create(SdkBackend backend);

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
    // Starts the SDK for these ad units; SdkInitialized follows.
    virtual void InitializeSdk(const std::vector<std::string>& adUnitIds) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    // Shows the loaded ad of the unit; does nothing when none is ready (no event follows).
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "",
                                const std::string& customData = "") = 0;

    virtual ConsentFlowUserGeography UserGeography() const = 0;
    // The consent dialog for a user who has already been asked; `done` gets an error text, or none.
    virtual void ShowCmpForExistingUser(std::function<void(std::optional<std::string>)> done) = 0;

    // Events. The reward event also carries the reward's label and amount.
    engine::UiEvent<> SdkInitialized;
    engine::UiEvent<const std::string&, const AdInfo&> RewardedAdDisplayed;
    engine::UiEvent<const std::string&, const std::string&, int, const AdInfo&> RewardedAdReceivedReward;
    engine::UiEvent<const std::string&, const AdInfo&> RewardedAdHidden;
    engine::UiEvent<const std::string&, const AdInfo&> RewardedAdRevenuePaid;
};

} // namespace sdk
