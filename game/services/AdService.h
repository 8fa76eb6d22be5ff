// The rewarded-video service: it starts the mediation SDK, keeps a rewarded ad loaded (a check every 60th
// frame), shows one on request and tells the requester once whether the reward was earned. It reports each
// impression's revenue to analytics and attribution, stops the music while an ad is on screen and tells the
// match HUD when an ad opens and closes.
//
// The contract every caller relies on: for an ad that was shown, the callback is called once on the main
// thread, with true when the reward was earned, or with false when the ad closed without it. When no ad is
// loaded, ShowRewardedAd does nothing (the callback is never called) and a load starts. Callers that must
// tell the player check IsRewardedVideoAvailable() first. The placement label is written by the caller just
// before ShowRewardedAd; it is kept and sent nowhere.
//
// A component of the splash scene; the first copy is Instance() and survives scene loads, later copies
// destroy themselves on creation. The mediation SDK (sdk::AdMediation) is the world's; this service only
// listens to it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiEvent.h"
#include "game/core/WorldInstance.h"
#include "sdk/ads/AdInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

class AdService : public engine::Component {
public:
    static constexpr unsigned long long POLL_FRAMES = 60;

    static AdService* Instance() { return WorldInstance<AdService>::Get(); }

    // True when a rewarded ad is displayed; false when it gives its reward and again when it closes.
    engine::UiEvent<bool> IsAdOpenEvent;
    // True from the SDK's display event to its reward or hide event.
    bool IsAdOpened = false;

    // Settings, set on the service object by the scene builder (from assets/config/sdk.json).
    std::string sdkKey;
    std::string rewardedAndroid;
    std::string rewardedIOS;
    // The test devices handed to the SDK at start (one advertising id in the hyphenated UUID form).
    std::vector<std::string> testDeviceIds;
    // The ad unit of this build (the Android one).
    const std::string& RewardedID() const { return rewardedAndroid; }

    // Called each time a rewarded ad closes.
    std::function<void()> OnRewardedAdFinish;
    // The callback of the ad being shown; replaced only by the next accepted ShowRewardedAd.
    std::function<void(bool)> rewardCallback;
    // The label of the button that asked for the ad (see the callers' table in docs/services.md).
    std::string rewardedAdPlacementName;

    // Rewarded ads closed since the app started (not stored).
    uint32_t RewardedAdImpressions() const { return rewardedAdImpressions; }
    void SetRewardedAdImpressions(uint32_t value) { rewardedAdImpressions = value; }

    // Whether a rewarded ad is loaded; when not, a load is asked for before answering false.
    bool IsRewardedVideoAvailable();
    void ShowRewardedAd(std::function<void(bool)> callback);
    // The same; the placement is not used.
    void ShowRewardedAd(std::function<void(bool)> callback, const std::string& placementName);
    void RequestRewardedAd();

    bool IsGDPR() const;
    void LoadAndShowCmpFlow();

    // The every-frame check, by frame number: on multiples of 60 an unloaded ad is asked for.
    void PollForAd(unsigned long long frame);

    void OnCreate() override;
    void OnUpdate() override;
    // The poll runs on frames until an ad is loaded; a loaded ad needs none.
    void DemandFrames(engine::FrameDemand& demand) const override;
    void OnDestroy() override;

private:
    void HandleSdkInitialized();
    void HandleAdDisplayed(const sdk::AdInfo& info);
    void HandleReward(const sdk::AdInfo& info);
    void HandleAdHidden(const sdk::AdInfo& info);
    void HandleRevenuePaid(const sdk::AdInfo& info);
    // The one place the ad stops and restarts the music.
    void SetMusicPlaying(bool playing);

    uint32_t rewardedAdImpressions = 0;
    bool subscribed = false;
    int listenerIds[5] = {};
};

} // namespace game
