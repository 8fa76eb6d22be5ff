/*
 * Pays the tournament's gems and plays the payout back as a counting label, then picks the next
 * scene. Show comes first: it stores the single reward while the label keeps the old balance. Both
 * later paths, the plain claim and the watched video, therefore work out their starting number as
 * stored gems minus reward. The granting flag lets only one of them run, and both end in a
 * scheduled BackToHome.
 */
#include "game/meta/FinishOldCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticleAttractor.h"
#include "engine/ui/UiParticleSystem.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/SceneMaster.h"
#include "game/core/ScenePreloads.h"
#include "game/match/GameController.h"
#include "game/services/AdService.h"
#include "game/services/Analytics.h"
#include "game/ui/AlertManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/BasicModal.h"
#include "sdk/analytics/PlayAnalytics.h"

#include <cmath>

namespace game {

namespace {

constexpr const char* DOUBLE_PLACEMENT = "You Win Button";

// A way on to a screen this build does not have yet goes home instead of leaving the player on this one.
void LoadOrHome(GameScene scene) {
    // A scene counts as available only when its definition exists and carries a build function.
    const engine::SceneDefinition* definition =
        engine::World::Current().Scenes().Definition(static_cast<int>(scene));
    if (definition == nullptr || !definition->build) {
        engine::Log::Warning("Scene " + std::to_string(static_cast<int>(scene)) +
                             " is not in this build; the finish screen goes home.");
        scene = GameScene::Home;
    }
    if (scene == GameScene::Map) {
        ScenePreloads::LoadMap(); // the finish screen stays up while the map's world is read
        return;
    }
    SceneMaster::LoadScene(scene);
}

} // namespace

// Asked again at every step of the payout, so the answer must stay what it was when Show paid;
// otherwise the count would start from a wrong balance.
int32_t FinishOldCanvas::Reward() const {
    if (fixedReward > 0) {
        return fixedReward;
    }
    GameController* controller = GameManager::GameController();
    return controller != nullptr ? controller->gemReward : 0;
}

void FinishOldCanvas::OnCreate() {
    OldCanvasController::OnCreate();
    if (attractor) {
        // Arrivals beyond the 25th are ignored, so the label cannot pass the granted total.
        attractListener = attractor->OnAttracted().AddListener([this] {
            if (step >= PARTICLES) {
                return;
            }
            ++step;
            // The share is taken from the whole amount each time, so rounding never adds up: for
            // 30 gems, particle 1 gives 1.2, shown as 1, and particle 25 gives exactly 30.
            float share =
                static_cast<float>(step) / static_cast<float>(PARTICLES) * static_cast<float>(countAmount);
            UpdateGemLabel(gem + static_cast<int>(std::lround(share)));
        });
    }
}

void FinishOldCanvas::OnDestroy() {
    // The listener captures this, so it must be gone before the object is; 0 means none was added.
    if (attractor && attractListener != 0) {
        attractor->OnAttracted().RemoveListener(attractListener);
    }
}

void FinishOldCanvas::PopIn(engine::Button& button, float delay, engine::Tween* keep) {
    button.Owner().SetActive(true);
    auto tween = engine::TweenManager::Current()
                     .Scale(button.GetTransform(), 1.0f, 0.5f)
                     .From(0.0f)
                     .SetEase(engine::Ease::OutBack)
                     .SetDelay(delay);
    // The caller keeps the tween when it may have to stop the pop-in later.
    if (keep != nullptr) {
        *keep = tween;
    }
}

void FinishOldCanvas::Show() {
    OldCanvasController::Show();
    shown = true;
    if (_backButton) {
        _backButton->Owner().SetActive(false);
    }
    GameController* controller = GameManager::GameController();
    // Without a match or with its bonus switched off, the flat 100 replaces the match's gems from
    // here on.
    if (controller == nullptr || !controller->IsBonusEnabled()) {
        fixedReward = FLAT_REWARD;
    }
    if (extraRewardButton) {
        PopIn(*extraRewardButton, 1.0f);
    }
    if (normalRewardButton) {
        PopIn(*normalRewardButton, 3.0f, &normalRewardTween);
    }
    int reward = Reward();
    if (normalRewardLabel) {
        normalRewardLabel->SetText(std::to_string(reward));
    }
    if (extraRewardLabel) {
        extraRewardLabel->SetText(std::to_string(2 * reward));
    }
    GameData& data = GameManager::GameData();
    // The label is set before the gems are added. With 500 stored and a reward of 40 it shows 500
    // while 540 is saved, which leaves the 40 to be counted up after the tap.
    UpdateGemLabel(data.Gems);
    data.Gems += reward;
    DataManager::Save();
}

void FinishOldCanvas::UpdateGemLabel(int amount) {
    if (gemLabel) {
        gemLabel->SetText(std::to_string(amount));
    }
}

void FinishOldCanvas::CountUp(int from, int amount) {
    step = 0;
    gem = from;
    countAmount = amount;
    // One grant emits as many particles as the listener counts steps; without the particle widgets
    // the label jumps straight to the total.
    if (particleAttract && attractor) {
        particleAttract->Emit(PARTICLES);
    } else {
        UpdateGemLabel(from + amount);
    }
}

void FinishOldCanvas::HandleRewardClick() {
    if (granting) {
        return;
    }
    for (const auto& button : {normalRewardButton, extraRewardButton}) {
        if (button) {
            button->SetInteractable(false);
            button->Owner().SetActive(false);
        }
    }
    ProceedFinish();
}

void FinishOldCanvas::ProceedFinish() {
    granting = true;
    int reward = Reward();
    sdk::PlayAnalytics::Instance().ResourceEvent(sdk::ResourceFlow::Source, "gems",
                                                 static_cast<float>(reward), "reward", "finish");
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayAudio("Reward", 1.0f);
    }
    // Show has already stored the reward, so this only replays it on the label and adds nothing to
    // the balance.
    CountUp(GameManager::GameData().Gems - reward, reward);
    Schedule(
        EXIT_DELAY, [this] { BackToHome(); }, /*realTime=*/true);
    DataManager::Save();
}

void FinishOldCanvas::Handle5XRewardClick() {
    if (granting) {
        return;
    }
    AdService* ads = AdService::Instance();
    if (ads != nullptr && ads->IsRewardedVideoAvailable()) {
        // Both buttons go while the ad runs, but granting stays false: an ad that is not rewarded
        // must still leave the plain claim open.
        for (const auto& button : {extraRewardButton, normalRewardButton}) {
            if (button) {
                button->Owner().SetActive(false);
            }
        }
        ads->rewardedAdPlacementName = DOUBLE_PLACEMENT;
        // The ad may answer after the screen is destroyed; the handle then tests false and the
        // answer is dropped.
        engine::Handle<FinishOldCanvas> self(this);
        ads->ShowRewardedAd([self](bool rewarded) {
            if (self) {
                self->OnDoubleReward(rewarded);
            }
        });
        return;
    }
    // With no ad ready only the video offer goes; the plain claim stays usable.
    if (extraRewardButton) {
        extraRewardButton->Owner().SetActive(false);
    }
    AlertManager::Instance().ShowAlert("ERROR", "Failed to load rewarded ad", AlertIcon::Error);
    StartRoutine(DisableAlert());
}

void FinishOldCanvas::OnDoubleReward(bool rewarded) {
    if (granting) {
        return;
    }
    if (!rewarded) {
        // The first pop-in may still be waiting out its 3 second delay, and it would drive the
        // same scale as the new one.
        normalRewardTween.Kill();
        if (normalRewardButton) {
            normalRewardButton->SetInteractable(true);
            PopIn(*normalRewardButton, 0.0f, &normalRewardTween);
        }
        return;
    }
    granting = true;
    int reward = Reward();
    Analytics::LogAdEvent("Rw_watched");
    Analytics::LogAdEvent("Rw_watched_double_coin");
    sdk::PlayAnalytics::Instance().AdEvent(sdk::AdAction::RewardReceived, "RewardedVideo",
                                           Analytics::RewardAdNetwork(), DOUBLE_PLACEMENT);
    // Reports both halves at once, because Show sent no event for the half it stored.
    sdk::PlayAnalytics::Instance().ResourceEvent(sdk::ResourceFlow::Source, "gems",
                                                 static_cast<float>(2 * reward), "reward", "finishVideoAd");
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayAudio("Reward", 1.0f);
    }
    GameData& data = GameManager::GameData();
    // Must come before the second half is added. With 540 stored and a reward of 40, the label
    // runs from 500 to 580, and the balance then becomes 580 too.
    CountUp(data.Gems - reward, 2 * reward);
    data.Gems += reward;
    Schedule(
        EXIT_DELAY, [this] { BackToHome(); }, /*realTime=*/true);
    DataManager::Save();
}

engine::Routine FinishOldCanvas::DisableAlert() {
    co_await engine::WaitSeconds{3.0f};
    if (AlertManager::HasInstance() && AlertManager::Instance().modal) {
        AlertManager::Instance().modal->Hide();
    }
}

void FinishOldCanvas::BackToHome() {
    const GameData& data = GameManager::GameData();
    // The chest room comes first and leaves old_level untouched, so a newly completed level is
    // still pending for the screens after it.
    if (!data.AreAllHatsUnlocked() || !data.AreAllCharactersUnlocked()) {
        LoadOrHome(GameScene::ChestRoom);
        return;
    }
    if (engine::Settings::GetInt("old_level", 0) >= data.CurrentLevel) {
        SceneMaster::LoadScene(GameScene::Home);
        return;
    }
    engine::Settings::SetInt("old_level", data.CurrentLevel);
    LoadOrHome(GameScene::Map);
}

} // namespace game
