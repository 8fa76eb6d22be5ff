/*
 * Connects the ad SDK's events to the game. OnCreate claims the world's single slot, starts the
 * SDK and subscribes; after that, work comes from the frame poll, from callers asking for an ad,
 * and from SDK events that end in the Handle methods. ShowRewardedAd stores the caller's callback,
 * and the reward or hide handler answers it later. IsAdOpened links those two: the reward handler
 * clears it, so the hide handler knows whether an answer was already given. OnDestroy undoes the
 * subscriptions and frees the slot.
 */
#include "game/services/AdService.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/AttributionManager.h"
#include "game/ui/AudioManager.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/analytics/EventAnalytics.h"
#include "sdk/analytics/PlayAnalytics.h"
#include "sdk/config/SdkConfig.h"

#include <charconv>

namespace game {
namespace {

// The shortest text that reads back as the same double ("0.0123", not "0.012300").
std::string Number(double value) {
    char text[32];
    // The longest shortest form of a double has 24 characters, so 32 are enough. to_chars writes
    // no terminating zero, so the string is cut at result.ptr.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

void AdService::OnCreate() {
    engine::Handle<AdService>& instance = WorldInstance<AdService>::Held(Owner().GetWorld());
    if (instance && instance.Get() != this) {
        // A duplicate leaves before it subscribes, so its subscribed flag stays false and its
        // OnDestroy touches neither the SDK's listeners nor the first copy's slot.
        engine::Object::Destroy(&Owner());
        return;
    }
    instance = this;
    Owner().SurviveSceneLoads();

    sdk::AdMediation& sdk = sdk::AdMediation::Instance();
    // The key and the test devices are handed over before InitializeSdk, which starts the SDK with
    // them.
    sdk.SetSdkKey(sdkKey);
    sdk.SetTestDeviceAdvertisingIdentifiers(testDeviceIds);
    sdk.InitializeSdk({rewardedAndroid});

    // The listeners hold a handle instead of this, because the SDK can outlive the component; the
    // handle tests false once the component is gone.
    engine::Handle<AdService> self(this);
    // Each id has a fixed slot in listenerIds, and OnDestroy removes by the same index from the
    // same event. A new subscription needs a slot, a larger array and a matching removal.
    listenerIds[0] = sdk.SdkInitialized.AddListener([self] {
        if (self) {
            self->HandleSdkInitialized();
        }
    });
    listenerIds[1] = sdk.RewardedAdDisplayed.AddListener([self](const std::string&, const sdk::AdInfo& info) {
        if (self) {
            self->HandleAdDisplayed(info);
        }
    });
    listenerIds[2] = sdk.RewardedAdReceivedReward.AddListener(
        [self](const std::string&, const std::string&, int, const sdk::AdInfo& info) {
            if (self) {
                self->HandleReward(info);
            }
        });
    listenerIds[3] = sdk.RewardedAdHidden.AddListener([self](const std::string&, const sdk::AdInfo& info) {
        if (self) {
            self->HandleAdHidden(info);
        }
    });
    listenerIds[4] =
        sdk.RewardedAdRevenuePaid.AddListener([self](const std::string&, const sdk::AdInfo& info) {
            if (self) {
                self->HandleRevenuePaid(info);
            }
        });
    subscribed = true;
}

void AdService::OnDestroy() {
    engine::Handle<AdService>& instance = WorldInstance<AdService>::Held(Owner().GetWorld());
    if (subscribed) {
        sdk::AdMediation& sdk = sdk::AdMediation::Instance();
        sdk.SdkInitialized.RemoveListener(listenerIds[0]);
        sdk.RewardedAdDisplayed.RemoveListener(listenerIds[1]);
        sdk.RewardedAdReceivedReward.RemoveListener(listenerIds[2]);
        sdk.RewardedAdHidden.RemoveListener(listenerIds[3]);
        sdk.RewardedAdRevenuePaid.RemoveListener(listenerIds[4]);
        subscribed = false;
    }
    // Only the copy that holds the slot may empty it; a duplicate being destroyed must leave the
    // first in place.
    if (instance.Get() == this) {
        instance.Reset();
    }
}

void AdService::OnUpdate() {
    PollForAd(engine::Time::FrameCount());
}

void AdService::DemandFrames(engine::FrameDemand& demand) const {
    // Asks the SDK directly, because IsRewardedVideoAvailable would also start a load, and this
    // method only reports.
    if (!sdk::AdMediation::Instance().IsRewardedAdReady(rewardedAndroid)) {
        demand.Now("the rewarded-ad poll");
    }
}

void AdService::PollForAd(unsigned long long frame) {
    // True on frames 0, 60, 120 and so on. The frame test comes first, so the SDK is not queried
    // on the frames between.
    if (frame % POLL_FRAMES == 0 && !IsRewardedVideoAvailable()) {
        RequestRewardedAd();
    }
}

bool AdService::IsRewardedVideoAvailable() {
    sdk::AdMediation& sdk = sdk::AdMediation::Instance();
    if (sdk.IsRewardedAdReady(rewardedAndroid)) {
        return true;
    }
    sdk.LoadRewardedAd(rewardedAndroid);
    return false;
}

void AdService::ShowRewardedAd(std::function<void(bool)> callback) {
    // A refused request returns here and leaves the earlier rewardCallback as it was.
    if (!IsRewardedVideoAvailable()) {
        return;
    }
    sdk::AdMediation::Instance().ShowRewardedAd(rewardedAndroid, "", "");
    rewardCallback = std::move(callback);
}

void AdService::ShowRewardedAd(std::function<void(bool)> callback, const std::string& /*placementName*/) {
    ShowRewardedAd(std::move(callback));
}

void AdService::RequestRewardedAd() {
    sdk::AdMediation::Instance().LoadRewardedAd(rewardedAndroid);
}

bool AdService::IsGDPR() const {
    return sdk::AdMediation::Instance().UserGeography() == sdk::ConsentFlowUserGeography::Gdpr;
}

void AdService::LoadAndShowCmpFlow() {
    // The optional string the flow hands back is ignored, so callers get no outcome.
    sdk::AdMediation::Instance().ShowCmpForExistingUser([](std::optional<std::string>) {});
}

void AdService::HandleSdkInitialized() {
    engine::Log::Info("Ad SDK initialized.");
    // The first load starts here without waiting for the next poll frame.
    RequestRewardedAd();
    // Attribution starts only once the ad SDK is up.
    AttributionManager::Instance().Initialize();
}

void AdService::HandleAdDisplayed(const sdk::AdInfo& /*info*/) {
    SetMusicPlaying(false);
    IsAdOpened = true;
    IsAdOpenEvent.Invoke(true);
}

void AdService::HandleReward(const sdk::AdInfo& info) {
    // Cleared before the callback runs. rewardCallback itself stays set, so this flag is what
    // stops HandleAdHidden from calling it again with false.
    IsAdOpened = false;
    IsAdOpenEvent.Invoke(false);
    if (rewardCallback) {
        // A copy: the callback may show the next ad, which replaces rewardCallback while it runs.
        auto callback = rewardCallback;
        callback(true);
        sdk::PlayAnalytics::Instance().AdEvent(sdk::AdAction::Show, "RewardedVideo", info.NetworkName,
                                               info.Placement);
    }
}

void AdService::HandleAdHidden(const sdk::AdInfo& /*info*/) {
    // Read before the reset below. Displayed then hidden gives true, and the callback gets false;
    // displayed, rewarded, then hidden gives false, and no second call is made.
    bool closedWithoutReward = IsAdOpened;
    IsAdOpened = false;
    IsAdOpenEvent.Invoke(false);
    // Counted before the hook runs, so OnRewardedAdFinish already sees the new total.
    ++rewardedAdImpressions;
    if (OnRewardedAdFinish) {
        OnRewardedAdFinish();
    }
    // Also in a match, where the music is otherwise off; a muted music source stays silent.
    SetMusicPlaying(true);
    // Comes last, after the music is back on: if the callback shows another ad, that ad's display
    // event can stop the music again. The copy is there for the same reason as in HandleReward.
    if (closedWithoutReward && rewardCallback) {
        auto callback = rewardCallback;
        callback(false);
    }
}

void AdService::HandleRevenuePaid(const sdk::AdInfo& info) {
    // Number keeps tiny amounts intact: std::to_string has six decimals and would turn 0.0000123
    // into 0.000012.
    engine::Log::Info("Adrev: " + Number(info.Revenue) + " - " + info.NetworkName + " - " +
                      info.AdUnitIdentifier + " - " + info.Placement);
    sdk::EventAnalytics::Instance().LogEvent(
        "ad_impression", {{"ad_platform", sdk::SdkConfig::Instance().GetString("adPlatformName")},
                          {"ad_source", info.NetworkName},
                          {"ad_unit_name", info.AdUnitIdentifier},
                          {"ad_format", info.AdFormat},
                          {"value", info.Revenue},
                          {"currency", std::string("USD")}});
    AttributionManager::Instance().TrackAdRevenue(info.Revenue, info.NetworkName, info.AdUnitIdentifier,
                                                  info.Placement);
}

void AdService::SetMusicPlaying(bool playing) {
    AudioManager* audio = AudioManager::Instance();
    // Without an audio manager or a music source there is nothing to switch, and the ad events
    // carry on without it.
    if (audio == nullptr || !audio->musicSource) {
        return;
    }
    if (playing) {
        audio->musicSource->Play();
    } else {
        audio->musicSource->Stop();
    }
}

} // namespace game
