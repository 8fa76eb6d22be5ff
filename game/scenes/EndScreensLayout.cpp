#include "game/scenes/EndScreensLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiParticleAttractor.h"
#include "engine/ui/UiParticleSystem.h"
#include "engine/ui/UiSprites.h"
#include "game/meta/FinishOldCanvas.h"
#include "game/meta/GameoverOldCanvas.h"
#include "game/scenes/UiParts.h"

namespace game {

namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::UiSprites;

// A full-screen dim and the panel every end screen stands on, with its ribbon title.
GameObject& Frame(engine::Canvas& canvas, const std::string& titleKey, glm::vec2 size) {
    engine::UiImage& dim = UiFactory::CreateImage(canvas.Owner(), "Dim", UiSprites::Load("Sprites/ui/white"),
                                                  {1080.0f, 1920.0f}, glm::vec4(0.05f, 0.04f, 0.12f, 0.55f));
    dim.GetRectTransform().Stretch();
    engine::UiImage& panel = UiFactory::CreateImage(canvas.Owner(), "Panel", UiSprites::Load("Sprites/ui/panel"), size);
    panel.GetRectTransform().Place({0.5f, 0.5f}, size, {0.0f, -40.0f});
    engine::UiImage& ribbon = UiFactory::CreateImage(panel.Owner(), "Ribbon", UiSprites::Load("Sprites/ui/ribbon"),
                                                     {820.0f, 190.0f});
    ribbon.GetRectTransform().Place({0.5f, 1.0f}, {820.0f, 190.0f}, {0.0f, 20.0f});
    ribbon.SetRaycastTarget(false);
    engine::Label& title = UiParts::Localized(ribbon.Owner(), "Title", titleKey, 84, {640.0f, 120.0f}, true);
    title.GetRectTransform().Place({0.5f, 0.5f}, {640.0f, 120.0f}, {0.0f, 14.0f});
    return panel.Owner();
}

// A wide button with an icon at its left and a localised word.
engine::Button& WideButton(GameObject& parent, const std::string& name, const std::string& sprite,
                           const std::string& icon, const std::string& key, glm::vec2 size, float y) {
    engine::Button& button = UiParts::SpriteButton(parent, name, sprite, size);
    UiParts::Rect(button).Place({0.5f, 0.0f}, size, {0.0f, y});
    engine::UiImage& mark = UiParts::Icon(button.Owner(), "Icon", icon, {size.y - 50.0f, size.y - 50.0f});
    mark.GetRectTransform().Place({0.0f, 0.5f}, {size.y - 50.0f, size.y - 50.0f}, {(size.y - 50.0f) * 0.5f + 36.0f, 4.0f});
    engine::Label& word = UiParts::Localized(button.Owner(), "Label", key, 60, {size.x - size.y - 40.0f, size.y - 50.0f},
                                             true);
    word.GetRectTransform().Place({0.5f, 0.5f}, {size.x - size.y - 40.0f, size.y - 50.0f}, {(size.y - 20.0f) * 0.5f, 6.0f});
    return button;
}

// An amount with a gem beside it.
engine::Label& Amount(GameObject& parent, const std::string& name, float size, glm::vec2 offset, glm::vec2 anchor) {
    engine::Label& amount = UiParts::Outlined(parent, name, "0", size, {260.0f, size * 1.3f});
    amount.GetRectTransform().Place(anchor, {260.0f, size * 1.3f}, offset);
    amount.SetAlignment(engine::TextAlign::Right, engine::TextVerticalAlign::Middle);
    engine::UiImage& gem = UiParts::Icon(amount.Owner(), "Gem", "gem", {size * 1.1f, size * 1.1f});
    gem.GetRectTransform().Place({1.0f, 0.5f}, {size * 1.1f, size * 1.1f}, {size * 0.65f, 0.0f});
    return amount;
}

} // namespace

FinishOldCanvas& EndScreensLayout::BuildFinish() {
    engine::Canvas& canvas = UiFactory::CreateCanvas("FinishCanvas", SORT_ORDER);
    auto& screen = canvas.Owner().AddComponent<FinishOldCanvas>();
    screen.canvas = &canvas;
    GameObject& panel = Frame(canvas, "finish_title", {900.0f, 1000.0f});

    // The balance, top right of the screen: where the gems fly to.
    engine::UiImage& counter = UiFactory::CreateImage(canvas.Owner(), "Gems", UiSprites::Load("Sprites/ui/panel_dark"),
                                                      {300.0f, 104.0f});
    counter.GetRectTransform().Place({1.0f, 1.0f}, {300.0f, 104.0f}, {-175.0f, -95.0f});
    engine::UiImage& counterGem = UiParts::Icon(counter.Owner(), "Gem", "gem", {90.0f, 90.0f});
    counterGem.GetRectTransform().Place({0.0f, 0.5f}, {90.0f, 90.0f}, {24.0f, 0.0f});
    engine::Label& balance = UiParts::Outlined(counter.Owner(), "Label", "0", 56, {190.0f, 84.0f}, false);
    balance.GetRectTransform().Place({1.0f, 0.5f}, {190.0f, 84.0f}, {-105.0f, 0.0f});
    screen.gemLabel = &balance;
    auto& attractor = counterGem.Owner().AddComponent<engine::UiParticleAttractor>();
    screen.attractor = &attractor;

    engine::Label& rewardWord = UiParts::Localized(panel, "RewardLabel", "finish_reward", 64, {760.0f, 90.0f}, false);
    rewardWord.GetRectTransform().Place({0.5f, 1.0f}, {760.0f, 90.0f}, {0.0f, -200.0f});
    engine::UiImage& bigGem = UiParts::Icon(panel, "BigGem", "gem", {230.0f, 230.0f});
    bigGem.GetRectTransform().Place({0.5f, 1.0f}, {230.0f, 230.0f}, {0.0f, -370.0f});

    engine::UiParticleSystem& burst = UiFactory::CreateElement(bigGem.Owner(), "GemBurst", {10.0f, 10.0f})
                                          .Owner()
                                          .AddComponent<engine::UiParticleSystem>();
    burst.SetSprite(UiSprites::Load("Sprites/ui/gem_small"));
    burst.SetRaycastTarget(false);
    attractor.AddSystem(burst);
    screen.particleAttract = &burst;

    engine::Button& doubled = WideButton(panel, "Double", "button_green", "video", "finish_double", {700.0f, 190.0f}, 250.0f);
    engine::Label& doubledAmount = Amount(doubled.Owner(), "Amount", 50, {40.0f, -10.0f}, {0.5f, 0.0f});
    doubledAmount.GetRectTransform().Place({1.0f, 0.5f}, {200.0f, 65.0f}, {-150.0f, -6.0f});
    // The word moves left to make room for the amount.
    if (auto* word = doubled.Owner().FindChild("Label")) {
        if (auto* rect = word->GetComponent<engine::RectTransform>()) {
            rect->Place({0.5f, 0.5f}, {300.0f, 120.0f}, {-20.0f, 6.0f});
        }
    }
    doubled.AddClickListener([&screen] { screen.Handle5XRewardClick(); });
    screen.extraRewardButton = &doubled;
    screen.extraRewardLabel = &doubledAmount;

    engine::Button& claim = WideButton(panel, "Claim", "button_blue", "check", "finish_claim", {560.0f, 150.0f}, 70.0f);
    engine::Label& claimAmount = Amount(claim.Owner(), "Amount", 44, {0.0f, 0.0f}, {1.0f, 0.5f});
    claimAmount.GetRectTransform().Place({1.0f, 0.5f}, {180.0f, 58.0f}, {-140.0f, 0.0f});
    if (auto* word = claim.Owner().FindChild("Label")) {
        if (auto* rect = word->GetComponent<engine::RectTransform>()) {
            rect->Place({0.5f, 0.5f}, {240.0f, 100.0f}, {-10.0f, 6.0f});
        }
    }
    claim.AddClickListener([&screen] { screen.HandleRewardClick(); });
    screen.normalRewardButton = &claim;
    screen.normalRewardLabel = &claimAmount;

    doubled.Owner().GetTransform().SetLocalScale(glm::vec3(0.0f));
    claim.Owner().GetTransform().SetLocalScale(glm::vec3(0.0f));
    canvas.SetEnabled(false);
    return screen;
}

GameoverOldCanvas& EndScreensLayout::BuildGameover() {
    engine::Canvas& canvas = UiFactory::CreateCanvas("GameoverCanvas", SORT_ORDER);
    auto& screen = canvas.Owner().AddComponent<GameoverOldCanvas>();
    screen.canvas = &canvas;
    GameObject& panel = Frame(canvas, "gameover_title", {900.0f, 860.0f});

    engine::UiImage& face = engine::UiFactory::CreateImage(panel, "Face", UiSprites::Load("Sprites/reactions/react_cry"),
                                                           {220.0f, 220.0f});
    face.GetRectTransform().Place({0.5f, 1.0f}, {220.0f, 220.0f}, {0.0f, -290.0f});
    face.SetPreserveAspect(true);
    face.SetRaycastTarget(false);

    engine::Button& revive = WideButton(panel, "Revive", "button_green", "video", "gameover_revive", {680.0f, 180.0f}, 250.0f);
    revive.AddClickListener([&screen] { screen.HandleReviveClick(); });
    engine::Button& restart = WideButton(panel, "Restart", "button_orange", "icon_replay", "gameover_replay",
                                         {680.0f, 180.0f}, 250.0f);
    restart.AddClickListener([&screen] { screen.HandlePlayAgainClick(); });
    engine::Button& home = WideButton(panel, "Home", "button_blue", "icon_home", "gameover_home", {560.0f, 150.0f}, 70.0f);
    home.AddClickListener([&screen] { screen.HandleHomeClick(); });
    screen.reviveButton = &revive.Owner();
    screen.restartButton = &restart.Owner();
    screen.homeButton = &home.Owner();
    canvas.SetEnabled(false);
    return screen;
}

} // namespace game
