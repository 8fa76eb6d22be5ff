// The ChestRoom scene: the chest on the floor of a warm room with its glow and rays, the title, the bar with
// its percentage, and the open, skip and claim buttons with the reward card above the chest.
//
//   ChestCanvas
//     Title (Label)
//     Progress/Holder/Bar (Fill), Progress/Percent     the bar's group is Progress (scaled away on opening)
//     Reward (Card, Item, Type)                         starts at scale 0
//     Open (Icon, Label), Skip (Label), Claim (Label)   start at scale 0
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "game/meta/ChestObject.h"
#include "game/meta/ChestScreen.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiParts.h"

namespace game {

namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::UiSprites;

constexpr glm::vec3 CHEST_AT{0.0f, 0.0f, 36.0f};
constexpr float CHEST_SCALE = 1.2f;

// Puts a sprite on a named anchor inside the chest, so that it moves and scales with the chest.
// Returns null after a warning when the anchor is missing, and the callers then leave that sprite
// out of their lists.
engine::SpriteRenderer* WorldSprite(GameObject& chest, const std::string& anchor, const std::string& sprite,
                                    glm::vec2 size) {
    engine::Transform* at = chest.GetTransform().Find(anchor);
    if (at == nullptr) {
        engine::Log::Warning("Chest room: the chest has no '" + anchor + "'.");
        return nullptr;
    }
    auto& renderer = at->Owner().AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(UiSprites::Load(std::string(GameBoot::CHEST_ATLAS) + "/" + sprite));
    renderer.SetSize(size);
    // Zero alpha keeps the sprite invisible until its colour is changed.
    renderer.SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    return &renderer;
}

// Without the model an empty object takes the chest's place, so the screen still gets a
// ChestObject. Its lid is then not set and its sprite lists stay empty, because none of the named
// children exist.
ChestObject& BuildChest(engine::Scene& scene) {
    GameObject* chest = nullptr;
    if (auto model = engine::Model::Load("Chest/Chest")) {
        chest = &model->Instantiate(CHEST_AT, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        chest = &scene.CreateObject("Chest");
        chest->GetTransform().SetPosition(CHEST_AT);
    }
    // The scale reaches the anchors under the chest as well, so the glow and the rays grow with
    // it.
    chest->GetTransform().SetLocalScale(glm::vec3(CHEST_SCALE));
    // The glow and the rays come from the room's own atlas, which goes (GPU copy included) with the room:
    // the interface's atlas, which every screen holds, leaves them out.
    scene.CreateObject("ChestAtlas").AddComponent<engine::SceneAtlas>().Hold(GameBoot::CHEST_ATLAS);
    auto& object = chest->AddComponent<ChestObject>();
    if (engine::Transform* lid = chest->GetTransform().Find("Lid")) {
        object.upTfm = &lid->Owner();
    }
    for (const char* glow : {"Glow0", "Glow1"}) {
        if (auto* sprite = WorldSprite(*chest, glow, "chest_glow", {1.6f, 1.6f})) {
            object.glowSprites.emplace_back(sprite);
        }
    }
    for (const char* pinwheel : {"Pinwheel0", "Pinwheel1", "Pinwheel2"}) {
        if (auto* sprite = WorldSprite(*chest, pinwheel, "chest_pinwheel", {4.5f, 4.5f})) {
            object.pinwheelSprites.emplace_back(sprite);
        }
    }
    return object;
}

// Makes a button anchored to the bottom centre of its parent, with a localised word in its middle.
// The word's box is the button less 80 by 50, so 560 by 170 leaves 480 by 120. `label`, when
// given, receives the word for callers that need to change it later.
engine::Button& TextButton(GameObject& parent, const std::string& name, const std::string& sprite,
                           const std::string& key, glm::vec2 size, glm::vec2 at,
                           engine::Label** label = nullptr) {
    engine::Button& button = UiParts::SpriteButton(parent, name, sprite, size);
    UiParts::Rect(button).Place({0.5f, 0.0f}, size, at);
    engine::Label& word =
        UiParts::Localized(button.Owner(), "Label", key, 60, size - glm::vec2(80.0f, 50.0f), true);
    word.GetRectTransform().Place({0.5f, 0.5f}, size - glm::vec2(80.0f, 50.0f), {0.0f, 6.0f});
    if (label != nullptr) {
        *label = &word;
    }
    // The word and any child added later shrink with the button, so nothing of it shows until the
    // scale is raised.
    button.Owner().GetTransform().SetLocalScale(glm::vec3(0.0f));
    return button;
}

} // namespace

// The room is built before the interface because ChestScreen takes both the chest and the camera.
// Each interface block then creates its elements at their final places and hands them to the
// screen; the parts that appear later differ only in starting at scale 0.
void SceneBuilders::BuildChestRoom(engine::Scene& scene) {
    EnsureAssetManager();
    auto& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.SetMain(true);
    camera.SetBackgroundColor({0.33f, 0.2f, 0.42f, 1.0f});
    camera.SetFieldOfView(45.0f);
    // The camera stands 12 units from the chest along z (24 against 36) and 2.1 above its origin,
    // so a change to CHEST_AT needs a matching change here to keep the framing.
    camera.GetTransform().SetPosition({0.0f, 2.1f, 24.0f});
    camera.GetTransform().SetEulerAngles({14.0f, 0.0f, 0.0f});
    GameObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({45.0f, -25.0f, 0.0f});
    sun.AddComponent<engine::Light>().SetIntensity(0.45f);
    engine::RenderSettings::Current().SetAmbientColor({0.72f, 0.66f, 0.74f, 1.0f});
    ChestObject& chest = BuildChest(scene);

    engine::Canvas& canvas = UiFactory::CreateCanvas("ChestCanvas", 0);
    GameObject& root = canvas.Owner();
    // The screen is added before its parts exist, so the fields set below are not available to it
    // during AddComponent.
    auto& screen = root.AddComponent<ChestScreen>();
    screen.chestObject = &chest;
    screen.mainCamera = &camera;

    engine::UiImage& ribbon =
        UiFactory::CreateImage(root, "Title", UiSprites::Load("Sprites/ui/ribbon"), {820.0f, 190.0f});
    ribbon.GetRectTransform().Place({0.5f, 1.0f}, {820.0f, 190.0f}, {0.0f, -150.0f});
    ribbon.SetRaycastTarget(false);
    engine::Label& title =
        UiParts::Localized(ribbon.Owner(), "Label", "chest_title", 84, {640.0f, 120.0f}, true);
    title.GetRectTransform().Place({0.5f, 0.5f}, {640.0f, 120.0f}, {0.0f, 14.0f});
    // The ribbon's object has the title word as its child, so moving or scaling it takes both.
    screen.titleTransform = &ribbon.Owner();

    engine::RectTransform& group = UiFactory::CreateElement(root, "Progress", {860.0f, 230.0f});
    // The hint and the holder are children of this group, so scaling it away removes the hint, the
    // bar and the number together.
    group.Place({0.5f, 0.0f}, {860.0f, 230.0f}, {0.0f, 400.0f});
    engine::Label& hint =
        UiParts::Localized(group.Owner(), "Hint", "chest_hint", 44, {860.0f, 70.0f}, true, false);
    hint.GetRectTransform().Place({0.5f, 1.0f}, {860.0f, 70.0f}, {0.0f, -35.0f});
    engine::RectTransform& holder = UiFactory::CreateElement(group.Owner(), "Holder", {760.0f, 80.0f});
    holder.Place({0.5f, 0.0f}, {760.0f, 80.0f}, {0.0f, 60.0f});
    engine::Slider& bar =
        UiFactory::CreateSlider(holder.Owner(), "Bar", UiSprites::Load("Sprites/ui/progress_back"),
                                UiSprites::Load("Sprites/ui/progress_fill"), {760.0f, 80.0f});
    // The bar fills its holder, so the holder's size decides the bar's.
    bar.GetTransform().Owner().GetComponent<engine::RectTransform>()->Stretch();
    // The bar takes a fraction from 0 to 1, while the label over it is plain text in percent and
    // has to be set separately.
    bar.SetRange(0.0f, 1.0f);
    // The bar only displays progress; the player must not be able to drag it.
    bar.SetInteractable(false);
    screen.progressFill = &bar;
    engine::Label& percent = UiParts::Outlined(holder.Owner(), "Percent", "0%", 52, {300.0f, 70.0f});
    percent.GetRectTransform().Place({0.5f, 0.5f}, {300.0f, 70.0f}, {0.0f, 4.0f});
    screen.progressLabel = &percent;

    engine::RectTransform& reward = UiFactory::CreateElement(root, "Reward", {440.0f, 520.0f});
    reward.Place({0.5f, 0.5f}, {440.0f, 520.0f}, {0.0f, 330.0f});
    engine::UiImage& card =
        UiFactory::CreateImage(reward.Owner(), "Card", UiSprites::Load("Sprites/ui/cell"), {440.0f, 520.0f});
    card.GetRectTransform().Stretch();
    card.SetRaycastTarget(false);
    screen.rewardCardImage = &card;
    engine::UiImage& item = UiFactory::CreateImage(reward.Owner(), "Item", nullptr, {320.0f, 320.0f});
    item.GetRectTransform().Place({0.5f, 1.0f}, {320.0f, 320.0f}, {0.0f, -30.0f});
    // The item has no picture yet; keeping the aspect lets rewards of different shapes fit the 320
    // square undistorted.
    item.SetPreserveAspect(true);
    item.SetRaycastTarget(false);
    screen.rewardItemImage = &item;
    engine::Label& type = UiParts::Outlined(reward.Owner(), "Type", "", 56, {420.0f, 90.0f});
    type.GetRectTransform().Place({0.5f, 0.0f}, {420.0f, 90.0f}, {0.0f, 40.0f});
    screen.rewardTypeLabel = &type;
    // Card, item and type hang under this one element, so a single scale hides or shows them all.
    reward.Owner().GetTransform().SetLocalScale(glm::vec3(0.0f));
    screen.rewardObject = &reward.Owner();

    engine::Button& open =
        TextButton(root, "Open", "button_green", "chest_open", {560.0f, 170.0f}, {0.0f, 200.0f});
    engine::UiImage& video = UiParts::Icon(open.Owner(), "Icon", "video", {100.0f, 100.0f});
    video.GetRectTransform().Place({0.0f, 0.5f}, {100.0f, 100.0f}, {80.0f, 4.0f});
    if (GameObject* word = open.Owner().FindChild("Label")) {
        // TextButton gave the word 480 by 120 in the middle; it is narrowed to 360 by 110 and
        // moved 50 to the right to leave the left side to the video icon.
        word->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {360.0f, 110.0f}, {50.0f, 6.0f});
    }
    // The capture refers to the component on the canvas, not to a local object, so it stays valid
    // after this method returns.
    open.AddClickListener([&screen] { screen.HandleRewardClick(); });
    screen.getRewardButton = &open;
    engine::Button& skip =
        TextButton(root, "Skip", "button_blue", "chest_skip", {460.0f, 130.0f}, {0.0f, 40.0f});
    skip.AddClickListener([&screen] { screen.HandleSkipClick(); });
    screen.skipButton = &skip;
    engine::Label* claimLabel = nullptr;
    // Claim takes the same spot as Open, so the two must not be scaled up at the same time.
    engine::Button& claim = TextButton(root, "Claim", "button_orange", "chest_claim", {520.0f, 170.0f},
                                       {0.0f, 200.0f}, &claimLabel);
    claim.AddClickListener([&screen] { screen.HandleClaimClick(); });
    screen.claimButton = &claim;
    screen.claimButtonLabel = claimLabel;
}

} // namespace game
