// Starts the social SDK and activates the app with it: on creation, and each time the app comes back from the
// background (going to the background does nothing). LogEvent sends a named app event with no value and no
// parameters ("android_button_click" when a match is started from the home screen or the world map).
// A component of the splash scene; Instance() is the last one created, and only it answers a resume. It
// survives scene loads.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/WorldInstance.h"

#include <string>

namespace game {

class SocialSdkService : public engine::Component {
public:
    static SocialSdkService* Instance() { return WorldInstance<SocialSdkService>::Get(); }

    static void LogEvent(const std::string& eventName);

    void OnCreate() override;
    void OnPause(bool paused) override;

private:
    void ActivateOrInitialize();
};

} // namespace game
