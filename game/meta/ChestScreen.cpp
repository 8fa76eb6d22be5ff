/*
 * Runs the chest room from the progress bar to the claimed reward. OnStart launches ShowProgress,
 * which either returns home on its own or, with a full bar, offers the reward and skip buttons. A
 * reward click leads through an ad to RequestReward, which picks the prize and reveals it, and
 * ClaimReward then grants and saves it. The flags requested, claimable, claimed and leaving only
 * go from false to true here, and they keep late taps, ad callbacks and timers from repeating a
 * step.
 */
#include "game/meta/ChestScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Settings.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiTweens.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/SceneMaster.h"
#include "game/core/ScenePreloads.h"
#include "game/meta/ChestObject.h"
#include "game/services/AdService.h"
#include "game/services/Analytics.h"
#include "game/ui/AudioManager.h"
#include "game/ui/ButtonTweener.h"
#include "game/ui/Localization.h"
#include "game/ui/TextFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {

// What a full chest gives once every character and hat is owned.
constexpr int NOTHING_LEFT_GEMS = 500;

void Play(const char* sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayAudio(sound, 1.0f);
    }
}

void ScaleTo(engine::GameObject* object, float scale, float duration, engine::Ease ease, float delay = 0.0f) {
    if (object != nullptr) {
        engine::TweenManager::Current()
            .Scale(object->GetTransform(), scale, duration)
            .SetEase(ease)
            .SetDelay(delay);
    }
}

engine::GameObject* ObjectOf(const engine::Handle<engine::Button>& button) {
    return button ? &button->Owner() : nullptr;
}

} // namespace

std::string ChestScreen::Percent(float value) {
    // Rounds instead of cutting off: 0.666 shows as 67%, where a bare cast would give 66%. Under
    // the default rounding mode an exact half goes to the even number, so 0.125 shows as 12%.
    return std::to_string(static_cast<int>(std::nearbyint(value * 100.0f))) + "%";
}

float ChestScreen::NextProgress(float progress) {
    // The clamp makes a full bar exactly 1, which is what ShowProgress tests for.
    return std::min(1.0f, std::max(0.0f, progress + STEP));
}

void ChestScreen::OnStart() {
    Play("ChestRoom");
    if (titleTransform) {
        if (auto* title = titleTransform->GetComponent<engine::RectTransform>()) {
            // The title's built position is the end of the slide; it starts 380 units above and
            // overshoots slightly as it lands.
            float y = title->AnchoredPosition().y;
            engine::UiTweens::AnchoredPositionY(*title, y, 1.5f)
                .From(y + 380.0f)
                .SetEase(engine::Ease::OutBack);
        }
    }
    if (mainCamera) {
        engine::TweenManager::Current().MoveZ(mainCamera->GetTransform(), 30.0f, 3.0f);
    }
    StartRoutine(ShowProgress());
}

engine::Routine ChestScreen::ShowProgress() {
    GameData& data = GameManager::GameData();
    float p = data.RewardProgress;
    if (progressFill) {
        progressFill->SetValue(p);
    }
    if (progressLabel) {
        progressLabel->SetText(Percent(p));
    }
    float q = NextProgress(p);
    // Stored before the first wait, so the game data holds the new progress even if the screen
    // goes away during the animation.
    data.RewardProgress = q;
    co_await engine::WaitSeconds{1.0f};
    if (progressFill) {
        // The update callback gets its own handles because the bar or label may be destroyed while
        // the tween still runs.
        engine::Handle<engine::Slider> bar = progressFill;
        engine::Handle<engine::Label> label = progressLabel;
        engine::UiTweens::Value(*progressFill, q, 1.0f)
            .SetEase(engine::Ease::OutQuart)
            .OnUpdate([bar, label] {
                if (bar && label) {
                    label->SetText(Percent(bar->Value()));
                }
            });
    }
    if (q < 1.0f) {
        // Only a partly filled bar is saved here. A full one is saved by ClaimReward, after it has
        // been set back to 0.
        DataManager::Save();
        co_await engine::WaitSeconds{3.0f};
        RedirectToHome();
        co_return;
    }
    offering = true;
    ScaleTo(ObjectOf(getRewardButton), 1.0f, 0.4f, engine::Ease::OutBack);
    // The skip button waits 4 s longer than the reward button before it pops in.
    ScaleTo(ObjectOf(skipButton), 1.0f, 0.4f, engine::Ease::OutBack, 4.0f);
}

void ChestScreen::HandleRewardClick() {
    AdService* ads = AdService::Instance();
    if (requested || leaving || ads == nullptr || !ads->IsRewardedVideoAvailable()) {
        return;
    }
    Play("Button");
    // The ad ends at some later time, when this screen may be destroyed, already leaving or
    // already opening the chest. The handle and both flags are therefore checked again inside the
    // callback.
    engine::Handle<ChestScreen> self(this);
    ads->ShowRewardedAd([self](bool rewarded) {
        if (!self || self->requested || self->leaving) {
            return;
        }
        if (rewarded) {
            Analytics::LogAdEvent("Rw_watched");
            Analytics::LogAdEvent("Rw_watched_bonus_claim");
        }
        self->StartRoutine(self->RequestReward());
    });
}

void ChestScreen::PickReward() {
    if (const ShopData* loaded = ShopData::Load()) {
        // Copied before the candidates are gathered, because they point into this copy's lists.
        shopData = *loaded;
    }
    const GameData& data = GameManager::GameData();
    int r = engine::Random::Range(0, 2);
    // A draw of 1 asks for a character and 0 for a hat, but a complete collection gives way to the
    // other. With all hats owned, a 0 still yields a character; with all characters owned, a 1
    // yields a hat. With both complete the choice is a hat with no candidates, which leads to the
    // gems.
    bool character = (r == 1 || data.AreAllHatsUnlocked()) ? !data.AreAllCharactersUnlocked() : false;
    rewardType = character ? 1 : 0;
    std::vector<const ShopItem*> candidates;
    const auto& unlocked = character ? data.UnlockedCharacters : data.UnlockedHats;
    auto collect = [&](const auto& items) {
        for (size_t i = 0; i < items.size(); ++i) {
            // An item beyond the end of the unlock list is left out, since its state is unknown.
            if (i < unlocked.size() && !unlocked[i]) {
                candidates.push_back(&items[i]);
            }
        }
    };
    if (character) {
        collect(shopData.modelItems);
    } else {
        collect(shopData.hatItems);
    }
    hasReward = !candidates.empty();
    if (hasReward) {
        // Kept as a copy, so the prize no longer depends on the candidate list, which ends with
        // this method.
        rewardItem = *candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
    } else {
        rewardItem = ShopItem{};
        engine::Log::Info("Chest room: every character and hat is owned; the chest gives " +
                          std::to_string(NOTHING_LEFT_GEMS) + " gems.");
    }
    if (rewardTypeLabel) {
        rewardTypeLabel->SetText(
            !hasReward  ? Localization::GetLine("shop_earngems", {std::to_string(NOTHING_LEFT_GEMS)})
            : character ? Localization::GetLine("new_character")
                        : Localization::GetLine("new_hat"));
        TextFit::Fit(*rewardTypeLabel);
    }
}

engine::Routine ChestScreen::RequestReward() {
    // Set before the first wait, so further taps on either button are ignored from here on.
    requested = true;
    offering = false;
    auto& tweens = engine::TweenManager::Current();
    for (engine::GameObject* button : {ObjectOf(getRewardButton), ObjectOf(skipButton)}) {
        if (button != nullptr) {
            // The skip button's pop-in may still be waiting out its delay, and would bring the
            // button back after it had shrunk.
            tweens.KillAll(&button->GetTransform());
            ScaleTo(button, 0.0f, 0.3f, engine::Ease::InBack);
        }
    }
    // Done before the reveal, so the label, picture and card colour agree on one prize. The chest
    // opens at 0.25 s, the card appears at 1 s and the claim button at 1.5 s.
    PickReward();
    co_await engine::WaitSeconds{0.25f};
    if (progressFill) {
        // The bar's grandparent is shrunk, so whatever shares that group with the bar goes too. A
        // shallower hierarchy leaves it as it is.
        engine::Transform* group = progressFill->GetTransform().Parent();
        group = group != nullptr ? group->Parent() : nullptr;
        if (group != nullptr) {
            tweens.Scale(*group, 0.0f, 0.5f).SetEase(engine::Ease::InBack);
        }
    }
    if (chestObject) {
        chestObject->Open();
    }
    co_await engine::WaitSeconds{0.75f};
    if (rewardItemImage) {
        rewardItemImage->SetSprite(
            engine::UiSprites::Load(hasReward ? rewardItem.previewSprite : "Sprites/ui/gem"));
    }
    if (rewardCardImage) {
        rewardCardImage->SetColor(rewardType == 1 ? cardColorCharacter : cardColorHat);
    }
    if (rewardObject) {
        ScaleTo(rewardObject.Get(), 1.0f, 1.0f, engine::Ease::OutBack);
    }
    Play("Tada");
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->Vibrate(VibrationType::Heavy);
    }
    co_await engine::WaitSeconds{0.5f};
    ScaleTo(ObjectOf(claimButton), 1.0f, 0.4f, engine::Ease::OutBack);
    // Taps on the claim button are ignored until this point, even if they arrive earlier.
    claimable = true;
}

void ChestScreen::HandleClaimClick() {
    if (!claimable || claimed) {
        return;
    }
    Play("Button");
    ClaimReward();
}

void ChestScreen::ClaimReward() {
    // Set first, so a second tap cannot grant the prize twice.
    claimed = true;
    if (claimButton) {
        claimButton->SetInteractable(false);
        if (auto* tweener = claimButton->Owner().GetComponent<ButtonTweener>()) {
            tweener->SetEnabled(false);
        }
    }
    if (claimButtonLabel) {
        claimButtonLabel->SetText("<sprite=2> " + Localization::GetLine("claimed"));
        TextFit::Fit(*claimButtonLabel);
    }
    GameData& data = GameManager::GameData();
    if (hasReward) {
        // The prize was drawn from a filtered list, so its position there is not its shop index:
        // with items 0 and 1 owned, the first candidate is item 2. The name finds the real index,
        // and -1 means no match, in which case nothing is unlocked.
        const auto find = [&](const auto& items) {
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].name == rewardItem.name) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        };
        if (rewardType == 1) {
            if (int index = find(shopData.modelItems); index >= 0) {
                data.UnlockCharacter(index, 0);
            }
        } else if (int index = find(shopData.hatItems); index >= 0) {
            data.UnlockHat(index, 0);
        }
    } else {
        data.Gems += NOTHING_LEFT_GEMS;
    }
    // Reset before saving, so the prize and the emptied bar are stored together.
    data.RewardProgress = 0.0f;
    DataManager::Save();
    Schedule(2.0f, [this] { RedirectToHome(); });
}

void ChestScreen::HandleSkipClick() {
    // Once the chest is being opened, skipping no longer applies. Skipping leaves the progress as
    // ShowProgress stored it.
    if (requested || leaving) {
        return;
    }
    Play("Button");
    RedirectToHome();
}

void ChestScreen::RedirectToHome() {
    // The timers and the skip button all end here, and only the first to arrive loads a scene.
    if (leaving) {
        return;
    }
    leaving = true;
    const GameData& data = GameManager::GameData();
    // The map is loaded only when the player has passed the level stored last. With 3 stored and
    // level 4 reached, 4 is stored and the map loads; the next visit at level 4 goes straight
    // home.
    if (engine::Settings::GetInt("old_level", 0) >= data.CurrentLevel) {
        SceneMaster::LoadScene(GameScene::Home);
        return;
    }
    engine::Settings::SetInt("old_level", data.CurrentLevel);
    ScenePreloads::LoadMap(); // the room stays up while the map's world is read
}

} // namespace game
