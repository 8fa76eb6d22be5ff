/*
 * Opens and closes the settings panel and passes its switches on to AudioManager, which holds
 * their state. Initialize colours the images from the stored state without animation; after that
 * each click handler flips one switch and tints its image by the result. The image order, effects,
 * music, vibration, is shared by Initialize and the indices given to Tint.
 */
#include "game/ui/SettingsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/AudioManager.h"
#include "sdk/browser/Browser.h"
#include "sdk/config/SdkConfig.h"

namespace game {
namespace {

void Play(const char* sound) {
    // Without an audio manager the panel still works, only silently.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayAudio(sound);
    }
}

} // namespace

void SettingsController::OnCreate() {
    Initialize();
}

void SettingsController::Initialize() {
    // The first two are stored as mutes and are inverted here, so that true means "on" for all
    // three.
    const bool on[3] = {!AudioManager::MuteSfx(), !AudioManager::MuteMusic(), AudioManager::Vibration()};
    for (int i = 0; i < 3; ++i) {
        if (settingImages[i]) {
            settingImages[i]->SetColor(on[i] ? colorEnabled : colorDisabled);
        }
    }
}

bool SettingsController::IsOpen() const {
    return Owner().ActiveSelf();
}

void SettingsController::ToggleSettings() {
    bool open = !Owner().ActiveSelf();
    Owner().SetActive(open);
    // Closing has no animation: the object is already inactive here, and the rest is the entrance.
    if (!open) {
        Play("ButtonAlt");
        return;
    }
    // Credits left open last time are hidden, so the panel opens on its switches.
    if (creditsPanel) {
        creditsPanel->SetActive(false);
    }
    if (modal) {
        engine::TweenManager::Current()
            .Scale(modal->GetTransform(), 1.0f, 0.35f)
            .From(0.0f)
            .SetEase(engine::Ease::OutBack);
    }
    if (backdrop) {
        glm::vec4 color = backdrop->Color();
        // Only alpha is reset, keeping the backdrop's own colour, so each opening fades in from
        // clear to 0.25.
        backdrop->SetColor({color.x, color.y, color.z, 0.0f});
        engine::UiTweens::Alpha(*backdrop, 0.25f, 0.5f);
    }
    Play("Button");
}

void SettingsController::Tint(int index, bool on) {
    if (settingImages[index]) {
        // Ends a tint still running from an earlier click, so that quick flips settle on the last
        // state.
        engine::TweenManager::Current().KillAll(settingImages[index].Get());
        engine::UiTweens::Color(*settingImages[index], on ? colorEnabled : colorDisabled, COLOR_DURATION);
    }
}

void SettingsController::HandleSfxClick() {
    // The click plays before the switch, so it is heard when effects come on and cut when they go off.
    Play("Button");
    AudioManager* audio = AudioManager::Instance();
    // With no manager the stored flag is flipped directly; the comma expression sets it first and
    // then reads it back as the result.
    bool muted = audio != nullptr
                     ? audio->ToggleMuteSfx()
                     : (AudioManager::SetMuteSfx(!AudioManager::MuteSfx()), AudioManager::MuteSfx());
    // Tint expects "on", the opposite of muted.
    Tint(0, !muted);
}

void SettingsController::HandleMusicClick() {
    Play("Button");
    AudioManager* audio = AudioManager::Instance();
    bool muted = audio != nullptr
                     ? audio->ToggleMuteMusic()
                     : (AudioManager::SetMuteMusic(!AudioManager::MuteMusic()), AudioManager::MuteMusic());
    Tint(1, !muted);
}

void SettingsController::HandleHapticClick() {
    Play("Button");
    AudioManager* audio = AudioManager::Instance();
    // Vibration is stored as allowed, not as muted, so its result goes to Tint without inversion.
    bool allowed = audio != nullptr
                       ? audio->ToggleVibration()
                       : (AudioManager::SetVibration(!AudioManager::Vibration()), AudioManager::Vibration());
    Tint(2, allowed);
}

void SettingsController::OpenPrivacyPolicy() {
    Play("Button");
    std::string address = sdk::SdkConfig::Instance().GetString("privacyPolicy");
    // An empty setting is logged and the browser is not called.
    if (address.empty()) {
        engine::Log::Warning("Failed to open the privacy policy: the setting 'privacyPolicy' is empty.");
        return;
    }
    sdk::Browser::Instance().OpenUrl(address);
}

void SettingsController::ToggleCredits() {
    Play("Button");
    if (creditsPanel) {
        creditsPanel->SetActive(!creditsPanel->ActiveSelf());
    }
}

} // namespace game
