// The settings panel: three switches (sound effects, music, vibration), the privacy policy and the credits.
// The switches are AudioManager's stored ones, so a flip is heard and felt at once everywhere; the panel only
// shows them by tinting one image each (on: `colorEnabled`, off: `colorDisabled`). The privacy policy opens
// the setting "privacyPolicy" in the system browser; the credits open `creditsPanel` over the panel. The
// component sits on the panel's root object, inactive while closed; the builder sets every field.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>
#include <glm/glm.hpp>

namespace engine {
class GameObject;
class Graphic;
class UiImage;
} // namespace engine

namespace game {

class SettingsController : public engine::Component {
public:
    static constexpr float COLOR_DURATION = 0.5f;

    engine::Handle<engine::GameObject> modal;
    engine::Handle<engine::Graphic> backdrop;
    std::array<engine::Handle<engine::UiImage>, 3> settingImages; // sound effects, music, vibration
    glm::vec4 colorEnabled{0.33f, 0.82f, 0.38f, 1.0f};
    glm::vec4 colorDisabled{0.62f, 0.64f, 0.70f, 1.0f};
    engine::Handle<engine::GameObject> creditsPanel; // inactive until the credits are opened

    void ToggleSettings();
    void HandleSfxClick();
    void HandleMusicClick();
    void HandleHapticClick();
    void OpenPrivacyPolicy();
    void ToggleCredits();
    void Initialize();
    bool IsOpen() const;

    void OnCreate() override;

private:
    void Tint(int index, bool on);
};

} // namespace game
