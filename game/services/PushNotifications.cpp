#include "game/services/PushNotifications.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/LanguageModal.h"
#include "sdk/push/PushMessaging.h"

namespace game {

void PushNotifications::OnStart() {
    engine::Handle<PushNotifications>& instance = WorldInstance<PushNotifications>::Held(Owner().GetWorld());
    auto& push = sdk::PushMessaging::Instance();
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(&Owner());
        // Every copy still joins the start topic; joining a topic twice changes nothing.
    } else {
        instance = this;
        Owner().SurviveSceneLoads();
        // The token is the device's address for pushes: it stays out of the log.
        tokenHandler = push.AddTokenReceived(
            [](const std::string&) { engine::Log::Info("Received Registration Token: (not logged)"); });
        messageHandler = push.AddMessageReceived([](const sdk::PushMessage& message) {
            engine::Log::Info("Received a new message from: " + message.from);
        });
        // The picker tells the new and the old code when it restarts the game for another language.
        languageListener = LanguageModal::LanguageChanged().AddListener(
            [](const std::string& newLanguage, const std::string& oldLanguage) {
                if (PushNotifications* live = Instance()) {
                    live->SubscribeLanguageTopic(newLanguage, oldLanguage);
                }
            });
    }
    engine::Log::Info(START_LANGUAGE);
    push.Subscribe(std::string(TOPIC_PREFIX) + START_LANGUAGE);
}

void PushNotifications::OnDestroy() {
    engine::Handle<PushNotifications>& instance = WorldInstance<PushNotifications>::Held(Owner().GetWorld());
    if (instance.Get() == this) {
        instance = {};
        LanguageModal::LanguageChanged().RemoveListener(languageListener);
    }
}

void PushNotifications::SubscribeLanguageTopic(const std::string& newLanguage,
                                               const std::string& oldLanguage) {
    auto& push = sdk::PushMessaging::Instance();
    if (oldLanguage != "none") {
        push.Unsubscribe(TOPIC_PREFIX + oldLanguage);
    }
    push.Subscribe(TOPIC_PREFIX + newLanguage);
}

} // namespace game
