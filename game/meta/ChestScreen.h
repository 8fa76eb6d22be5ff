// The chest room's screen. Each visit after a won tournament adds a quarter to the chest's bar
// (GameData::RewardProgress); a full chest is opened by a rewarded video and gives a random locked character
// or hat, shown on a card above the chest and claimed with a tap (it becomes the selection). The room then
// goes on to the world map when a level was completed since "old_level", else home. The scene builder makes
// the widgets and sets the handles; the screen owns nothing it did not build.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/meta/ShopData.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {
class Button;
class Camera;
class GameObject;
class Label;
class Slider;
class UiImage;
} // namespace engine

namespace game {

class ChestObject;

class ChestScreen : public engine::Component {
public:
    static constexpr float STEP = 0.25f;

    engine::Handle<engine::GameObject> titleTransform;
    engine::Handle<ChestObject> chestObject;
    engine::Handle<engine::GameObject> rewardObject;
    engine::Handle<engine::Slider> progressFill;
    engine::Handle<engine::Label> progressLabel;
    engine::Handle<engine::UiImage> rewardCardImage;
    engine::Handle<engine::UiImage> rewardItemImage;
    glm::vec4 cardColorCharacter{0.45f, 0.75f, 1.0f, 1.0f};
    glm::vec4 cardColorHat{1.0f, 0.72f, 0.35f, 1.0f};
    engine::Handle<engine::Button> getRewardButton;
    engine::Handle<engine::Button> claimButton;
    engine::Handle<engine::Label> claimButtonLabel;
    engine::Handle<engine::Button> skipButton;
    engine::Handle<engine::Label> rewardTypeLabel;
    engine::Handle<engine::Camera> mainCamera;
    ShopData shopData;
    int rewardType = 0; // 1 = character, 0 = hat
    ShopItem rewardItem;
    // False when nothing was left to draw from (the claim then only empties the chest).
    bool hasReward = false;

    // "{0}%" with value x 100 rounded half to even.
    static std::string Percent(float value);
    // The bar after one more visit: p + 0.25 clamped to 0..1.
    static float NextProgress(float progress);

    void OnStart() override;
    engine::Routine ShowProgress();
    engine::Routine RequestReward();
    void ClaimReward();
    void RedirectToHome();
    void HandleRewardClick();
    void HandleClaimClick();
    void HandleSkipClick();

    // Where the room is, for the autoplay and the tests.
    bool Offering() const { return offering; }
    bool Claimable() const { return claimable; }
    bool Claimed() const { return claimed; }

private:
    void PickReward();
    bool requested = false;
    bool offering = false;
    bool claimable = false;
    bool claimed = false;
    bool leaving = false; // on the way out (the map may take a few frames to load): taps do nothing
};

} // namespace game
