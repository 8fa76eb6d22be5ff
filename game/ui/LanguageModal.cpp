/*
 * Lets the player pick a language by tile and restarts through the splash scene if the choice
 * differs when the modal closes. OnCreate remembers the language in force, SelectLanguage stores a
 * pick at once, and ToggleModal compares the two on closing. Picking another language and then the
 * first one again therefore restarts nothing.
 */
#include "game/ui/LanguageModal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"
#include "game/content/LevelManager.h"
#include "game/core/GameManager.h"
#include "game/core/SceneMaster.h"
#include "game/ui/AudioManager.h"
#include "game/ui/LanguageTile.h"

namespace game {
namespace {

void Play(const char* sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayAudio(sound, 1.0f);
    }
}

} // namespace

// The static local is made on first use and shared by every modal, so listeners stay subscribed
// when a scene and its modal go away.
engine::UiEvent<const std::string&, const std::string&>& LanguageModal::LanguageChanged() {
    static engine::UiEvent<const std::string&, const std::string&> event;
    return event;
}

void LanguageModal::OnCreate() {
    latestSelectedLang = GameManager::Language();
    // A language missing from languageMap leaves tile 0 checked, without changing the stored
    // language.
    selectedLang = 0;
    for (const auto& [code, index] : languageMap) {
        if (code == latestSelectedLang) {
            selectedLang = index;
        }
    }
    UpdateTiles();
}

void LanguageModal::ToggleModal() {
    // The root's own active state picks the direction, so one call serves for opening and closing.
    // Closing has no tween; the object goes off at once.
    bool open = !Owner().ActiveSelf();
    Owner().SetActive(open);
    auto& tweens = engine::TweenManager::Current();
    if (open) {
        if (modal) {
            engine::Transform& panel = modal->GetTransform();
            tweens.KillAll(&panel);
            tweens.Scale(panel, 1.0f, OPEN_DURATION).From(0.0f).SetEase(engine::Ease::OutBack);
        }
        if (backdrop) {
            tweens.KillAll(backdrop.Get());
            // The fade has no From, so the start value is set by hand; otherwise a second opening
            // would begin at the alpha left by the last.
            backdrop->SetAlpha(0.0f);
            engine::UiTweens::Alpha(*backdrop, BACKDROP_ALPHA, BACKDROP_DURATION);
        }
        Play("Button");
        return;
    }
    Play("ButtonAlt");
    if (GameManager::Language() != latestSelectedLang) {
        Restart();
    }
}

void LanguageModal::SelectLanguage(int language) {
    if (language < 0 || language >= static_cast<int>(languageMap.size())) {
        engine::Log::Warning("Failed to select language " + std::to_string(language) +
                             ": there is no such tile.");
        return;
    }
    // The number is a position in languageMap here, while OnCreate reads the index stored in the
    // pair. The two must match, and follow the order of `tiles`, or the wrong tile is checked.
    GameManager::SetLanguage(languageMap[static_cast<size_t>(language)].first);
    selectedLang = language;
    UpdateTiles();
}

void LanguageModal::UpdateTiles() {
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i]) {
            // Every tile is told, so the check on the former choice is cleared as well.
            tiles[i]->ToggleCheck(static_cast<int>(i) == selectedLang);
        }
    }
}

void LanguageModal::Restart() {
    std::string language = GameManager::Language();
    engine::Log::Info("Language changed from '" + latestSelectedLang + "' to '" + language +
                      "': restarting.");
    SceneMaster::LoadScene(GameScene::Splash);
    // The splash scene builds a fresh level manager, which reads the content again.
    if (LevelManager* levels = LevelManager::Instance()) {
        engine::Object::Destroy(&levels->Owner());
    }
    // Listeners receive the new language first, then the one it replaces.
    LanguageChanged().Invoke(language, latestSelectedLang);
}

} // namespace game
