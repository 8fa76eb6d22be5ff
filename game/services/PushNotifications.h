// The push topics of this device. On its first frame the first copy becomes Instance(), survives scene loads
// and registers the token and message handlers with the push-messaging service; every copy then subscribes to
// "/topic_en" (the start topic is always English, whatever language is stored). A later copy destroys its
// object. When the player picks another language, the picker's LanguageChanged(new, old) reaches
// SubscribeLanguageTopic: the old stored code's topic is left (unless it is "none") and the new one joined.
// Subscriptions are kept by the service. Placed in the splash scene's content.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/WorldInstance.h"

#include <string>

namespace game {

class PushNotifications : public engine::Component {
public:
    static constexpr const char* TOPIC_PREFIX = "/topic_";
    static constexpr const char* START_LANGUAGE = "en";

    static PushNotifications* Instance() { return WorldInstance<PushNotifications>::Get(); }

    void SubscribeLanguageTopic(const std::string& newLanguage, const std::string& oldLanguage);

    void OnStart() override;
    void OnDestroy() override;

private:
    // The handlers capture nothing of this copy, so they may outlive it (they stay for the run).
    int tokenHandler = 0;
    int messageHandler = 0;
    int languageListener = 0;
};

} // namespace game
