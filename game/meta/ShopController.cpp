/*
 * Builds both shop grids, handles taps on their cells and keeps the gem label and the 3D preview
 * in step with the save record. One set of handlers serves both tabs: a Kind holds member pointers
 * to the record fields and cells of its tab. HandleItemClick picks the Kind, HandleClick then
 * selects, previews, buys or starts a video, and OnAdUnlock finishes the video path. Previews
 * leave the record alone, so UpdateView can return to the real selection by comparing the model
 * with it.
 */
#include "game/meta/ShopController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Settings.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiParticleAttractor.h"
#include "engine/ui/UiParticleSystem.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/SceneMaster.h"
#include "game/match/AssetManager.h"
#include "game/match/CharacterSkin.h"
#include "game/meta/ShopCell.h"
#include "game/services/AdService.h"
#include "game/services/Analytics.h"
#include "game/ui/AudioManager.h"
#include "game/ui/Localization.h"
#include "game/ui/TextFit.h"
#include "sdk/analytics/PlayAnalytics.h"

#include <cmath>

namespace game {

// What differs between the characters' tab and the hats' tab.
struct ShopController::Kind {
    int tab;
    std::vector<bool> GameData::*unlocked;
    int GameData::*selected;
    std::vector<int> GameData::*adsWatched;
    int ShopController::*oldIndex;
    std::vector<engine::Handle<ShopCell>> ShopController::*cells;
    const char* placement;
    const char* adEvent;
    const char* itemType;
    // Takes the item index and the gem cost, which is 0 when videos paid for the item.
    void (GameData::*unlock)(int, int);
};

namespace {

constexpr const char* EARN_PLACEMENT = "Earn Gem";

void Play(const char* sound) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayAudio(sound, 1.0f);
    }
}

// The object is a function static, so the pointer HandleClick hands to its ad callback is still
// good when the video ends.
const ShopController::Kind& CharacterKind() {
    static const ShopController::Kind kind{0,
                                           &GameData::UnlockedCharacters,
                                           &GameData::SelectedCharacter,
                                           &GameData::AdsWatchedCharacters,
                                           &ShopController::oldCharacterIndex,
                                           &ShopController::modelCells,
                                           "Character Unlock (Ad)",
                                           "Rw_watched_store_character",
                                           "character",
                                           &GameData::UnlockCharacter};
    return kind;
}
const ShopController::Kind& HatKind() {
    static const ShopController::Kind kind{1,
                                           &GameData::UnlockedHats,
                                           &GameData::SelectedHat,
                                           &GameData::AdsWatchedHats,
                                           &ShopController::oldHatIndex,
                                           &ShopController::hatCells,
                                           "Hat Unlock (Ad)",
                                           "Rw_watched_store_hat",
                                           "hat",
                                           &GameData::UnlockHat};
    return kind;
}
} // namespace

// A catalogue already set on the controller is kept; otherwise the cached one is copied in.
// Initialize runs even if loading fails, with whatever shopData holds.
void ShopController::OnCreate() {
    if (shopData.modelItems.empty()) {
        engine::Log::Info("ShopData verisi alınıyor...");
        if (const ShopData* loaded = ShopData::Load()) {
            shopData = *loaded;
            engine::Log::Info("ShopData verisi alındı");
        } else {
            engine::Log::Error(
                "ShopData verisi bulunamadı! Resources klasörünün içinde sağ tıklayıp oluşturun.");
        }
    }
    if (coinAttractor) {
        attractListener = coinAttractor->OnAttracted().AddListener([this] {
            if (step >= EARN_PARTICLES) {
                return;
            }
            ++step;
            // Each counted arrival adds 500 / 25 = 20 gems to the label: the 13th shows countStart
            // + 260 and the 25th countStart + 500. Later arrivals are dropped above until
            // OnEarnGems resets step.
            float share =
                static_cast<float>(step) / static_cast<float>(EARN_PARTICLES) * static_cast<float>(EARN_GEMS);
            UpdateGemLabel(countStart + static_cast<int>(std::lround(share)));
        });
    }
    Initialize();
}

// The listener and the count tween both hold a bare this pointer, so both must be stopped before
// the controller goes. A listener id of 0 means that OnCreate added none.
void ShopController::OnDestroy() {
    if (coinAttractor && attractListener != 0) {
        coinAttractor->OnAttracted().RemoveListener(attractListener);
    }
    countTween.Kill();
}

void ShopController::OnUpdate() {
    if (currentCharacter) {
        // The angle is not reset when the model is replaced, so a new preview carries on from the
        // last one. After 2 s at 25 it is 50, and the yaw is 180 + 50 = 230.
        spin += previewSpin * engine::Time::DeltaTime();
        currentCharacter->GetTransform().SetEulerAngles(characterSpawnEuler + glm::vec3(0.0f, spin, 0.0f));
    }
}

void ShopController::Initialize() {
    GameData& data = GameManager::GameData();
    UpdateGemLabel(data.Gems);
    if (earnGemLabel) {
        earnGemLabel->SetText(Localization::GetLine("shop_earngems", {std::to_string(EARN_GEMS)}));
        TextFit::Fit(*earnGemLabel);
    }
    auto build = [&](const Kind& kind, const auto& items, engine::GameObject* root, bool popIn) {
        for (size_t i = 0; i < items.size() && root != nullptr && itemCellPrefab; ++i) {
            int index = static_cast<int>(i);
            ShopCell* cell = itemCellPrefab(*root, items[i].name);
            if (cell == nullptr) {
                continue;
            }
            const auto& unlocked = data.*kind.unlocked;
            const auto& watched = data.*kind.adsWatched;
            // The record's lists may be shorter than the catalogue; an item past their end counts
            // as locked, with no videos watched.
            bool owned = i < unlocked.size() && unlocked[i];
            if (items[i].unlockMethod == UnlockMethod::Ads) {
                cell->Initialize(items[i], i < watched.size() ? watched[i] : 0, this, kind.tab, index, owned);
            } else {
                cell->Initialize(items[i], this, kind.tab, index, owned);
            }
            if (popIn) {
                // The starts are staggered by 25 ms: the cell at index 8 begins at 0.2 s and is at
                // full size at 0.7 s.
                engine::TweenManager::Current()
                    .Scale(cell->GetTransform(), 1.0f, 0.5f)
                    .From(0.0f)
                    .SetEase(engine::Ease::OutBack)
                    .SetDelay(static_cast<float>(i) * 0.025f);
            }
            (this->*kind.cells).emplace_back(cell);
        }
    };
    build(CharacterKind(), shopData.modelItems, modelsRoot.Get(), true);
    build(HatKind(), shopData.hatItems, hatsRoot.Get(), false);
    oldCharacterIndex = data.SelectedCharacter;
    oldHatIndex = data.SelectedHat;
    if (ShopCell* cell = Cell(CharacterKind(), oldCharacterIndex)) {
        cell->UpdateView(true, true, 0);
    }
    if (ShopCell* cell = Cell(HatKind(), oldHatIndex)) {
        cell->UpdateView(true, true, 0);
    }
    if (AssetManager* assets = AssetManager::Instance()) {
        currentCharacter = assets->InstantiateCharacter(
            characterSpawnPosition, engine::Transform::FromEuler(characterSpawnEuler), false);
    }
}

void ShopController::UpdateGemLabel(int amount) {
    if (gemLabel) {
        gemLabel->SetText(std::to_string(amount));
    }
}

// Takes the position in the tab's list as the item index and gives null outside the list, so
// callers test the result.
ShopCell* ShopController::Cell(const Kind& kind, int index) const {
    const auto& cells = this->*kind.cells;
    return index >= 0 && index < static_cast<int>(cells.size()) ? cells[index].Get() : nullptr;
}

void ShopController::DestroyPreview() {
    if (currentCharacter) {
        engine::Object::Destroy(&currentCharacter->Owner());
    }
    currentCharacter = nullptr;
}

// Shows a model and hat without touching the record; the mismatch this leaves is what makes the
// next UpdateView put the selection back.
void ShopController::PreviewCharacter(int model, int hat) {
    DestroyPreview();
    if (AssetManager* assets = AssetManager::Instance()) {
        currentCharacter = assets->InstantiateCharacter(
            characterSpawnPosition, engine::Transform::FromEuler(characterSpawnEuler), model, hat);
    }
}

void ShopController::UpdateView() {
    const GameData& data = GameManager::GameData();
    // A model that already matches is kept rather than rebuilt. With model 2 and hat 1 selected, a
    // preview of model 5 with hat 1 fails the test and is replaced.
    if (currentCharacter && currentCharacter->index == data.SelectedCharacter &&
        currentCharacter->hatIndex == data.SelectedHat) {
        return;
    }
    DestroyPreview();
    if (AssetManager* assets = AssetManager::Instance()) {
        currentCharacter = assets->InstantiateCharacter(
            characterSpawnPosition, engine::Transform::FromEuler(characterSpawnEuler), false);
    }
}

void ShopController::HandleItemClick(int tab, int index, UnlockMethod method, bool preview) {
    if (tab == 0) {
        HandleClick(CharacterKind(), index, method, preview);
    } else if (tab == 1) {
        HandleClick(HatKind(), index, method, preview);
    }
}

// Moves the selection frame and leaves the record to the caller. The old cell is handled before
// its index is overwritten, and 0 videos is passed because an unlocked cell does not read the
// count.
void ShopController::Select(const Kind& kind, int index) {
    if (ShopCell* old = Cell(kind, this->*kind.oldIndex)) {
        old->UpdateView(true, false, 0);
    }
    if (ShopCell* cell = Cell(kind, index)) {
        cell->UpdateView(true, true, 0);
    }
    this->*kind.oldIndex = index;
}

// The order of the tests decides the outcome: an owned item is selected from either button, a
// locked one is previewed from the cell, and only then does the unlock method choose between a
// video and gems.
void ShopController::HandleClick(const Kind& kind, int index, UnlockMethod method, bool preview) {
    GameData& data = GameManager::GameData();
    const auto& unlocked = data.*kind.unlocked;
    // Cells come from the catalogue, so an index may lie past the record's list and is checked
    // before the list is read. A tap on the selected item does nothing.
    if (index == this->*kind.oldIndex || index < 0 || index >= static_cast<int>(unlocked.size())) {
        return;
    }
    if (unlocked[index]) {
        data.*kind.selected = index;
        Select(kind, index);
        Play("Button");
        UpdateView();
        return;
    }
    if (preview) {
        if (kind.tab == 0) {
            PreviewCharacter(index, data.SelectedHat);
        } else {
            PreviewCharacter(data.SelectedCharacter, index);
        }
        return;
    }
    if (method == UnlockMethod::Ads) {
        AdService* ads = AdService::Instance();
        if (ads == nullptr) {
            return;
        }
        ads->rewardedAdPlacementName = kind.placement;
        // The callback may come after the scene has been left, so it holds a handle and tests it
        // instead of using this.
        engine::Handle<ShopController> self(this);
        const Kind* which = &kind;
        ads->ShowRewardedAd([self, which, index](bool rewarded) {
            if (self) {
                self->OnAdUnlock(*which, index, rewarded);
            }
        });
        return;
    }
    ShopCell* cell = Cell(kind, index);
    int cost = cell != nullptr ? cell->price : 0;
    // A balance equal to the price is enough: 900 gems buy an item that costs 900.
    if (data.Gems < cost) {
        UpdateView(); // a preview of it goes back to the selection
        return;
    }
    // Read before the unlock, because the label counts from this value to the balance left
    // afterwards.
    int start = data.Gems;
    (data.*kind.unlock)(index, cost);
    DataManager::Save();
    Select(kind, index);
    countTween.Kill();
    countTween =
        engine::TweenManager::Current()
            .Value<float>(
                engine::TweenTarget::Of(*this), static_cast<float>(start), static_cast<float>(data.Gems),
                1.0f, [this](const float& value) { UpdateGemLabel(static_cast<int>(std::lround(value))); })
            .SetEase(engine::Ease::OutQuad);
    // The conditional yields a temporary string, and binding it to a const reference keeps it
    // alive to the end of the function.
    const std::string& name = cell != nullptr ? cell->item.name : std::string();
    sdk::PlayAnalytics::Instance().ResourceEvent(sdk::ResourceFlow::Sink, "gems", static_cast<float>(cost),
                                                 kind.itemType, name);
    Play("Unlock");
    UpdateView();
}

// Counts one finished video towards an item. From 0, the first gives n = 1 and the label 1/2; the
// second gives n = 2 and unlocks the item at cost 0. Without a reward nothing changes.
void ShopController::OnAdUnlock(const Kind& kind, int index, bool rewarded) {
    if (!rewarded) {
        return;
    }
    Analytics::LogAdEvent("Rw_watched");
    Analytics::LogAdEvent(kind.adEvent);
    sdk::PlayAnalytics::Instance().AdEvent(sdk::AdAction::RewardReceived, "RewardedVideo",
                                           Analytics::RewardAdNetwork(), kind.placement);
    GameData& data = GameManager::GameData();
    auto& watched = data.*kind.adsWatched;
    if (index < 0 || index >= static_cast<int>(watched.size())) {
        return;
    }
    int n = watched[index] + 1;
    watched[index] = n;
    ShopCell* cell = Cell(kind, index);
    if (n >= 2) {
        (data.*kind.unlock)(index, 0);
        Select(kind, index);
        Play("Unlock");
        sdk::PlayAnalytics::Instance().ResourceEvent(sdk::ResourceFlow::Sink, "video", 0.0f, kind.itemType,
                                                     cell != nullptr ? cell->item.name : std::string());
    } else if (cell != nullptr) {
        cell->UpdateView(false, false, n);
    }
    UpdateView();
    DataManager::Save();
}

void ShopController::HandleEarnGemClick() {
    AdService* ads = AdService::Instance();
    if (ads == nullptr) {
        return;
    }
    ads->rewardedAdPlacementName = EARN_PLACEMENT;
    // Read at the tap and carried through the callback, which stores it plus one if the reward is
    // given.
    int count = engine::Settings::GetInt("earn_gem", 0);
    engine::Handle<ShopController> self(this);
    ads->ShowRewardedAd([self, count](bool rewarded) {
        if (self) {
            self->OnEarnGems(rewarded, count);
        }
    });
}

// Credits all 500 gems to the record at once; only the label waits for the particles, counting up
// from the balance saved in countStart.
void ShopController::OnEarnGems(bool rewarded, int count) {
    if (!rewarded) {
        return;
    }
    Analytics::LogAdEvent("Rw_watched");
    Analytics::LogAdEvent("Rw_watched_store_coin");
    sdk::PlayAnalytics::Instance().AdEvent(sdk::AdAction::RewardReceived, "RewardedVideo",
                                           Analytics::RewardAdNetwork(), EARN_PLACEMENT);
    sdk::PlayAnalytics::Instance().ResourceEvent(sdk::ResourceFlow::Source, "gems",
                                                 static_cast<float>(EARN_GEMS), "reward", "videoAd");
    GameData& data = GameManager::GameData();
    countStart = data.Gems;
    data.Gems += EARN_GEMS;
    step = 0;
    // A purchase count still running would overwrite the label while the particles drive it.
    countTween.Kill();
    // The listener that moves the label needs both the particles and the attractor, so if either
    // is absent the label jumps to the new balance.
    if (coinParticleSystem && coinAttractor) {
        coinParticleSystem->Emit(EARN_PARTICLES);
    } else {
        UpdateGemLabel(data.Gems);
    }
    engine::Settings::SetInt("earn_gem", count + 1);
    if (earnGemLabel) {
        earnGemLabel->SetText(Localization::GetLine("shop_earngems", {std::to_string(EARN_GEMS)}));
        TextFit::Fit(*earnGemLabel);
    }
    DataManager::Save();
}

void ShopController::HandleBackClick() {
    Play("ButtonAlt");
    SceneMaster::LoadScene(GameScene::Home);
}

} // namespace game
