/*
 * Fills the home screen's widgets from the game data once, on creation, then reacts to button
 * clicks and to calls that set the title, markers and banner. Each widget handle is tested before
 * use, so a screen built without one skips that piece. Show and Hide animate the direct children
 * and kill the old tweens on a transform before starting new ones. Hide leaves the base class's
 * switch-off to a tween callback, which a Show in the meantime cancels.
 */
#include "game/meta/HomeOldCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "game/content/LevelManager.h"
#include "game/core/GameManager.h"
#include "game/core/SceneMaster.h"
#include "game/match/MatchPreload.h"
#include "game/meta/TournamentInfo.h"
#include "game/services/SocialSdkService.h"
#include "game/ui/AudioManager.h"
#include "game/ui/LanguageModal.h"

#include <algorithm>
#include <cctype>

namespace game {
namespace {

void Play(const char* sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayAudio(sound);
    }
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

void HomeOldCanvas::OnCreate() {
    OldCanvasController::OnCreate();
    engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    if (gemLabel) {
        gemLabel->SetText(std::to_string(GameManager::GameData().Gems));
    }
    if (playerNameInput) {
        playerNameInput->SetTextWithoutNotify(GameManager::PlayerName());
    }
    UpdateLanguageImage();
    // The level shown is the one the title names (the levels repeat after the last).
    LevelManager* levels = LevelManager::Instance();
    // The remainder picks the entry: with 10 levels, a CurrentLevel of 12 shows entry 2. The empty
    // list is ruled out first because a remainder by zero is undefined. Without a country code or
    // a flag picture the image keeps the sprite it had.
    if (countryImage && levels != nullptr && !levels->levelList.levels.empty()) {
        const auto& list = levels->levelList.levels;
        const std::string& code =
            list[static_cast<size_t>(GameManager::GameData().CurrentLevel) % list.size()].countryCode;
        if (!code.empty()) {
            if (auto flag = engine::UiSprites::Load("Flags/" + Lower(code))) {
                countryImage->SetSprite(flag);
            }
        }
    }
}

void HomeOldCanvas::UpdateLanguageImage() {
    if (!languageImage) {
        return;
    }
    if (auto flag = engine::UiSprites::Load("Language/" + GameManager::Language())) {
        languageImage->SetSprite(flag);
    }
}

void HomeOldCanvas::StoreName() {
    if (playerNameInput) {
        GameManager::SetPlayerName(playerNameInput->Text());
    }
}

bool HomeOldCanvas::ShopAvailable() {
    const auto* shop = engine::World::Current().Scenes().Definition(static_cast<int>(GameScene::Shop));
    return shop != nullptr && shop->build != nullptr;
}

// The typed name is stored only after LoadMatch returns, so this order relies on the next scene
// not reading the name during that call.
void HomeOldCanvas::HandlePlayClick() {
    MatchPreload::LoadMatch();
    StoreName();
    Play("Button");
    SocialSdkService::LogEvent("android_button_click");
}

void HomeOldCanvas::HandleShopClick() {
    if (!ShopAvailable()) {
        engine::Log::Info("Home: the shop is not part of this build yet.");
        Play("ButtonAlt");
        return;
    }
    SceneMaster::LoadScene(GameScene::Shop);
    StoreName();
    Play("Button");
}

void HomeOldCanvas::HandleLanguageClick() {
    if (languageModal) { // the picker plays its own click
        languageModal->ToggleModal();
    }
}

void HomeOldCanvas::SetLevelText(const std::string& text) {
    if (levelLabel) {
        levelLabel->SetText(text);
    }
}

void HomeOldCanvas::SetTournamentInfo(int currentTournament, int maxTournaments) {
    if (tournamentInfo) {
        tournamentInfo->SetCurrentTournament(currentTournament, maxTournaments);
    }
}

void HomeOldCanvas::ShowLevelUpText() {
    if (!levelUpText) {
        return;
    }
    auto& tweens = engine::TweenManager::Current();
    engine::Transform& banner = levelUpText->GetTransform();
    levelUpText->SetActive(true);
    // Three tweens share one transform and are kept apart by their delays: it grows until 0.5 s,
    // pulses from 0.6 to 2.2 s (four passes of 0.4 s) and shrinks from 4.0 to 4.5 s. The even
    // number of yoyo passes brings the scale back to where the pulse began.
    tweens.Scale(banner, 1.0f, 0.5f).From(0.0f).SetEase(engine::Ease::OutBack);
    tweens.Scale(banner, 1.1f, 0.4f)
        .SetEase(engine::Ease::Linear)
        .SetDelay(0.6f)
        .SetLoops(4, engine::LoopType::Yoyo);
    engine::Handle<engine::GameObject> object = levelUpText;
    tweens.Scale(banner, 0.0f, 0.5f).SetEase(engine::Ease::InBack).SetDelay(4.0f).OnComplete([object] {
        if (object) {
            object->SetActive(false);
        }
    });
}

void HomeOldCanvas::Show() {
    OldCanvasController::Show();
    auto& tweens = engine::TweenManager::Current();
    engine::GameObject& screen = Owner();
    tweens.KillAll(&GetTransform()); // the switch-off of a Hide still under way
    for (size_t i = 0; i < screen.ChildCount(); ++i) {
        engine::Transform& child = screen.Child(i)->GetTransform();
        tweens.KillAll(&child);
        // No From here: a child caught halfway through a Hide grows again from the scale it has,
        // without a jump.
        tweens.Scale(child, 1.0f, SHOW_SECONDS).SetEase(engine::Ease::OutBack);
    }
}

void HomeOldCanvas::Hide() {
    auto& tweens = engine::TweenManager::Current();
    engine::GameObject& screen = Owner();
    for (size_t i = 0; i < screen.ChildCount(); ++i) {
        engine::Transform& child = screen.Child(i)->GetTransform();
        tweens.KillAll(&child);
        tweens.Scale(child, 0.0f, SHOW_SECONDS).SetEase(engine::Ease::InBack);
    }
    // The wait is a tween of the screen's own scale to where it is, so it ends with the screen.
    engine::Transform& own = GetTransform();
    tweens.KillAll(&own);
    engine::Handle<HomeOldCanvas> self = this;
    tweens.Scale(own, own.LocalScale(), SHOW_SECONDS).OnComplete([self] {
        if (self) {
            // The qualified call reaches the base version; a plain Hide would run this override
            // again and restart the animation.
            self->OldCanvasController::Hide();
        }
    });
}

} // namespace game
