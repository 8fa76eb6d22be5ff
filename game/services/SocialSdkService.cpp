#include "game/services/SocialSdkService.h"

#include "engine/core/GameObject.h"
#include "sdk/analytics/SocialSdk.h"

namespace game {

void SocialSdkService::LogEvent(const std::string& eventName) {
    sdk::SocialSdk::Instance().LogAppEvent(eventName);
}

void SocialSdkService::OnCreate() {
    engine::Handle<SocialSdkService>& instance = WorldInstance<SocialSdkService>::Held(Owner().GetWorld());
    instance = this;
    Owner().SurviveSceneLoads();
    ActivateOrInitialize();
}

void SocialSdkService::OnPause(bool paused) {
    engine::Handle<SocialSdkService>& instance = WorldInstance<SocialSdkService>::Held(Owner().GetWorld());
    // A splash scene entered again (a language change) brings a new copy: only the live one answers a resume,
    // so a return from the background is reported once.
    if (!paused && instance.Get() == this) {
        ActivateOrInitialize();
    }
}

void SocialSdkService::ActivateOrInitialize() {
    sdk::SocialSdk& social = sdk::SocialSdk::Instance();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        social.Init([] { sdk::SocialSdk::Instance().ActivateApp(); });
    }
}

} // namespace game
