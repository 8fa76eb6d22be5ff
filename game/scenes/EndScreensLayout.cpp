/*
 * Lays out the finish and game-over screens, each on its own canvas with the same sort order.
 * Frame makes the dim, panel and title that both share, and WideButton derives a button's inner
 * layout from its size. Each Build method hands the parts to the screen component, connects the
 * clicks to its handlers, disables the canvas and returns the component. Nothing is visible until
 * that canvas is enabled.
 */
#include "game/scenes/EndScreensLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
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
    // Stretching replaces the fixed 1080 by 1920, so the dim also covers canvases of other
    // proportions.
    dim.GetRectTransform().Stretch();
    engine::UiImage& panel =
        UiFactory::CreateImage(canvas.Owner(), "Panel", UiSprites::Load("Sprites/ui/panel"), size);
    panel.GetRectTransform().Place({0.5f, 0.5f}, size, {0.0f, -40.0f});
    // The ribbon is a child of the panel and anchored to its top edge, so it fits a panel of any
    // height.
    engine::UiImage& ribbon = UiFactory::CreateImage(panel.Owner(), "Ribbon",
                                                     UiSprites::Load("Sprites/ui/ribbon"), {820.0f, 190.0f});
    ribbon.GetRectTransform().Place({0.5f, 1.0f}, {820.0f, 190.0f}, {0.0f, 20.0f});
    ribbon.SetRaycastTarget(false);
    engine::Label& title = UiParts::Localized(ribbon.Owner(), "Title", titleKey, 84, {640.0f, 120.0f}, true);
    title.GetRectTransform().Place({0.5f, 0.5f}, {640.0f, 120.0f}, {0.0f, 14.0f});
    return panel.Owner();
}

// A wide button: an icon at its left, a localised word, and (for a reward) the amount with a gem at its
// right. Returns the button; `amount` gets the amount's label when asked for.
engine::Button& WideButton(GameObject& parent, const std::string& name, const std::string& sprite,
                           const std::string& icon, const std::string& key, glm::vec2 size, float y,
                           engine::Label** amount = nullptr, bool wrap = false) {
    engine::Button& button = UiParts::SpriteButton(parent, name, sprite, size);
    UiParts::Rect(button).Place({0.5f, 0.0f}, size, {0.0f, y});
    // The inner measures start from the height without the lip: a 760 by 200 button has 186, and
    // so an icon of 140. The height must stay above 60, or the icon's size falls to zero or below.
    const float inner = size.y - 14.0f; // the sprite's lower lip
    const float iconSize = inner - 46.0f;
    engine::UiImage& mark = UiParts::Icon(button.Owner(), "Icon", icon, {iconSize, iconSize});
    mark.GetRectTransform().Place({0.0f, 0.5f}, {iconSize, iconSize}, {34.0f, 6.0f});
    // The word starts after margin, icon and gap: 34 + 140 + 14 = 188 for the 760 by 200 button.
    float left = 34.0f + iconSize + 14.0f;
    float right = 30.0f;
    if (amount != nullptr) {
        const float gemSize = inner * 0.42f;
        engine::UiImage& gem = UiParts::Icon(button.Owner(), "Gem", "gem", {gemSize, gemSize});
        gem.GetRectTransform().Place({1.0f, 0.5f}, {gemSize, gemSize}, {-30.0f, 6.0f});
        engine::Label& value =
            UiParts::Outlined(button.Owner(), "Amount", "0", inner * 0.36f, {140.0f, inner * 0.6f});
        value.GetRectTransform().Place({1.0f, 0.5f}, {140.0f, inner * 0.6f}, {-36.0f - gemSize, 6.0f});
        // Right alignment keeps the last digit beside the gem however long the amount is, and with
        // wrapping off it stays on one line.
        value.SetAlignment(engine::TextAlign::Right, engine::TextVerticalAlign::Middle);
        value.SetWrap(false);
        *amount = &value;
        // Keeps room for the gem, the 140 wide amount and the gaps: a gem of 78.12 (186 * 0.42)
        // makes this 260.12.
        right = 36.0f + gemSize + 146.0f;
    }
    // The word gets what is left: 760 - 188 - 260.12 = 311.88 wide and 146 high. Without an amount
    // only 30 is kept at the right, so a 680 by 180 button leaves 680 - 168 - 30 = 482. The button
    // has to be wider than both sides together.
    glm::vec2 wordBox{size.x - left - right, inner - 40.0f};
    engine::Label& word = UiParts::Localized(button.Owner(), "Label", key, 58, wordBox, true);
    word.GetRectTransform().Place({0.0f, 0.5f}, wordBox, {left, 6.0f});
    // One word per line at most: a long word shrinks to fit rather than break.
    word.SetWrap(wrap);
    return button;
}

} // namespace

// Three parts work together here: the burst on the big gem, the attractor on the counter's gem and
// the balance label beside it. The balance and both reward amounts start at "0", and their labels
// go to the screen so that it can fill them in.
FinishOldCanvas& EndScreensLayout::BuildFinish() {
    engine::Canvas& canvas = UiFactory::CreateCanvas("FinishCanvas", SORT_ORDER);
    auto& screen = canvas.Owner().AddComponent<FinishOldCanvas>();
    screen.canvas = &canvas;
    GameObject& panel = Frame(canvas, "finish_title", {900.0f, 1000.0f});

    // The balance, top right of the screen: where the gems fly to.
    engine::UiImage& counter = UiFactory::CreateImage(
        canvas.Owner(), "Gems", UiSprites::Load("Sprites/ui/panel_dark"), {300.0f, 104.0f});
    counter.GetRectTransform().Place({1.0f, 1.0f}, {280.0f, 104.0f}, {-30.0f, -40.0f});
    engine::UiImage& counterGem = UiParts::Icon(counter.Owner(), "Gem", "gem", {90.0f, 90.0f});
    counterGem.GetRectTransform().Place({0.0f, 0.5f}, {90.0f, 90.0f}, {24.0f, 0.0f});
    engine::Label& balance = UiParts::Outlined(counter.Owner(), "Label", "0", 56, {190.0f, 84.0f}, false);
    balance.GetRectTransform().Place({1.0f, 0.5f}, {160.0f, 84.0f}, {-20.0f, 0.0f});
    balance.SetAlignment(engine::TextAlign::Right, engine::TextVerticalAlign::Middle);
    screen.gemLabel = &balance;
    // The attractor sits on the counter's gem rather than on the counter, so the gems head for the
    // icon.
    auto& attractor = counterGem.Owner().AddComponent<engine::UiParticleAttractor>();
    screen.attractor = &attractor;

    engine::Label& rewardWord =
        UiParts::Localized(panel, "RewardLabel", "finish_reward", 64, {760.0f, 90.0f}, false);
    rewardWord.GetRectTransform().Place({0.5f, 1.0f}, {760.0f, 90.0f}, {0.0f, -195.0f});
    engine::UiImage& bigGem = UiParts::Icon(panel, "BigGem", "gem", {210.0f, 210.0f});
    bigGem.GetRectTransform().Place({0.5f, 1.0f}, {210.0f, 210.0f}, {0.0f, -300.0f});

    // The burst is a child of the big gem, so it keeps its place on it if the gem is moved.
    engine::UiParticleSystem& burst = UiFactory::CreateElement(bigGem.Owner(), "GemBurst", {10.0f, 10.0f})
                                          .Owner()
                                          .AddComponent<engine::UiParticleSystem>();
    burst.SetSprite(UiSprites::Load("Sprites/ui/gem_small"));
    burst.SetRaycastTarget(false);
    // Registering the burst ties it to this attractor; without this its gems would not be drawn to
    // the counter.
    attractor.AddSystem(burst);
    screen.particleAttract = &burst;

    engine::Label* doubledAmount = nullptr;
    engine::Button& doubled = WideButton(panel, "Double", "button_green", "video", "finish_double",
                                         {760.0f, 200.0f}, 250.0f, &doubledAmount);
    doubled.AddClickListener([&screen] { screen.Handle5XRewardClick(); });
    screen.extraRewardButton = &doubled;
    screen.extraRewardLabel = doubledAmount;

    engine::Label* claimAmount = nullptr;
    engine::Button& claim = WideButton(panel, "Claim", "button_blue", "check", "finish_claim",
                                       {640.0f, 160.0f}, 70.0f, &claimAmount);
    claim.AddClickListener([&screen] { screen.HandleRewardClick(); });
    screen.normalRewardButton = &claim;
    screen.normalRewardLabel = claimAmount;

    // Two things hide the reward buttons: their zero scale and the disabled canvas. Enabling the
    // canvas alone shows the panel without them, and they appear once their scale is raised.
    doubled.Owner().GetTransform().SetLocalScale(glm::vec3(0.0f));
    claim.Owner().GetTransform().SetLocalScale(glm::vec3(0.0f));
    canvas.SetEnabled(false);
    return screen;
}

// Unlike on the finish screen, the buttons keep their full scale, and the screen receives their
// objects instead of the Button components, so it handles each one whole, with icon and word.
GameoverOldCanvas& EndScreensLayout::BuildGameover() {
    engine::Canvas& canvas = UiFactory::CreateCanvas("GameoverCanvas", SORT_ORDER);
    auto& screen = canvas.Owner().AddComponent<GameoverOldCanvas>();
    screen.canvas = &canvas;
    GameObject& panel = Frame(canvas, "gameover_title", {900.0f, 860.0f});

    engine::UiImage& face = engine::UiFactory::CreateImage(
        panel, "Face", UiSprites::Load("Sprites/reactions/react_cry"), {190.0f, 190.0f});
    face.GetRectTransform().Place({0.5f, 1.0f}, {190.0f, 190.0f}, {0.0f, -205.0f});
    face.SetPreserveAspect(true);
    face.SetRaycastTarget(false);

    engine::Button& revive =
        WideButton(panel, "Revive", "button_green", "video", "gameover_revive", {680.0f, 180.0f}, 250.0f);
    revive.AddClickListener([&screen] { screen.HandleReviveClick(); });
    // Restart has the size and place of Revive, so only one of the two may be active at a time;
    // neither is switched off here.
    engine::Button& restart = WideButton(panel, "Restart", "button_orange", "icon_replay", "gameover_replay",
                                         {680.0f, 180.0f}, 250.0f);
    restart.AddClickListener([&screen] { screen.HandlePlayAgainClick(); });
    engine::Button& home =
        WideButton(panel, "Home", "button_blue", "icon_home", "gameover_home", {560.0f, 150.0f}, 70.0f);
    home.AddClickListener([&screen] { screen.HandleHomeClick(); });
    screen.reviveButton = &revive.Owner();
    screen.restartButton = &restart.Owner();
    screen.homeButton = &home.Owner();
    canvas.SetEnabled(false);
    return screen;
}

} // namespace game
