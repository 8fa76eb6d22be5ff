/*
 * Builds a 3D block with its name label and, over it, one full screen of widgets. The helpers each
 * make one part and hang it under the canvas root, while Build places the remaining rows itself.
 * The parts meet in the gem counter: the top bar returns its attractor, the burst made at the end
 * is registered with it, and a timer on the root keeps emitting. Callbacks hold plain pointers to
 * widgets of the same canvas, so those widgets have to live as long as the callbacks can run.
 */
#include "samples/SampleUi.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontMaterial.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiParticleAttractor.h"
#include "engine/ui/UiParticleSystem.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiTweens.h"
#include "samples/SampleTimer.h"

#include <string>

namespace samples {
namespace {

using namespace engine;

std::shared_ptr<Sprite> Ui(const std::string& name) {
    return UiSprites::Load("Sprites/ui/" + name);
}

// A pop-in: scale from 0 to 1 with an overshoot, after `delay`.
void PopIn(GameObject& object, float delay) {
    TweenManager::Current()
        .Scale(object.GetTransform(), 1.0f, 0.5f)
        .From(0.0f)
        .SetEase(Ease::OutBack)
        .SetDelay(delay);
}

void BuildScene() {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetMain(true);
    camera.SetBackgroundColor(SampleUi::BACKGROUND);
    // The block's spot is worked out through this camera further down, so its position and aim
    // have to be settled first.
    cameraObject.GetTransform().SetPosition({0.0f, 3.0f, -9.0f});
    cameraObject.GetTransform().LookAt({0.0f, 0.0f, 0.0f});

    // The block stands in the free strip below the shop, to the right.
    glm::vec3 spot = camera.ScreenToWorldPoint({Screen::Width() * 0.8f, Screen::Height() * 0.06f, 10.0f});
    GameObject& block = GameObject::Create("Block");
    block.GetTransform().SetPosition(spot);
    block.GetTransform().SetEulerAngles({0.0f, 25.0f, 0.0f});
    auto& renderer = block.AddComponent<MeshRenderer>();
    renderer.SetMesh(Mesh::Box({0.6f, 0.6f, 0.6f}));
    auto material = Material::Create("Toon", "Block");
    material->SetColor({1.0f, 0.78f, 0.16f, 1.0f});
    material->SetFloat("_OtlWidth", 1.0f);
    renderer.SetSharedMaterial(material);
    // The same size as the mesh box, so that the collider matches what is drawn; change the two
    // together.
    block.AddComponent<Collider>().SetSize({0.6f, 0.6f, 0.6f});

    // A name label standing above the block, turned to the camera.
    Canvas& nameCanvas = UiFactory::CreateWorldCanvas("BlockName", {300, 90}, 240.0f, true);
    nameCanvas.Owner().GetTransform().SetPosition(spot + glm::vec3(-1.6f, 0.0f, 0.0f));
    UiImage& plate = UiFactory::CreateImage(nameCanvas.Owner(), "Plate", Ui("panel_dark"), {300, 90});
    plate.GetRectTransform().Stretch();
    plate.SetBorderScale(0.6f);
    Label& name = UiFactory::CreateLabel(plate.Owner(), "Name", "Zoë", 56, {280, 80});
    name.GetRectTransform().Stretch({10, 4, 10, 4});
}

// Returns the attractor on the gem, because the particle system that feeds it is only made at the
// end of Build.
UiParticleAttractor& BuildTopBar(GameObject& root) {
    RectTransform& bar = UiFactory::CreateElement(root, "TopBar");
    bar.Place({0.5f, 1.0f}, {1080, 140}, {0, -20});
    UiImage& pill = UiFactory::CreateImage(bar.Owner(), "GemPill", Ui("panel_dark"), {330, 100});
    pill.GetRectTransform().Place({1.0f, 0.5f}, {330, 100}, {-30, 0});
    pill.SetColor({1, 1, 1, 0.85f});
    UiImage& gem = UiFactory::CreateImage(bar.Owner(), "Gem", Ui("gem"), {110, 110});
    gem.GetRectTransform().Place({1.0f, 0.5f}, {110, 110}, {-290, 0});
    gem.SetPreserveAspect(true);
    Label& count = UiFactory::CreateLabel(bar.Owner(), "GemCount", "0", 64, {200, 90}, TextAlign::Right);
    count.GetRectTransform().Place({1.0f, 0.5f}, {200, 90}, {-60, 0});
    count.SetFont(Font::Named("display"));

    auto& attractor = gem.Owner().AddComponent<UiParticleAttractor>();
    Label* counter = &count;
    Transform* gemTransform = &gem.GetTransform();
    // The running total lives inside the listener and starts at 0 with every build. Each landed
    // particle adds 10, so a burst of 25 that all arrive raises the counter by 250.
    attractor.OnAttracted().AddListener([counter, gemTransform, total = 0]() mutable {
        total += SampleUi::GEMS_PER_PARTICLE;
        counter->SetText(std::to_string(total));
        // Gems can land closer together than one pulse lasts (two loops of 0.08 s, out and back),
        // so the earlier tween on this transform is ended before the next begins; otherwise
        // several would drive the same scale.
        TweenManager::Current().KillAll(gemTransform, true);
        TweenManager::Current().Scale(*gemTransform, 1.2f, 0.08f).SetLoops(2, LoopType::Yoyo);
    });

    Label& level = UiFactory::CreateLabel(bar.Owner(), "Level", "LEVEL 3", 60, {400, 90}, TextAlign::Left);
    level.GetRectTransform().Place({0.0f, 0.5f}, {400, 90}, {40, 0});
    level.SetFont(Font::Named("display"));
    level.SetMaterial(
        FontMaterial::Shadow("Soft shadow", {0.1f, 0.05f, 0.25f, 0.6f}, {0.03f, -0.05f}, 0.04f));
    return attractor;
}

void BuildButtons(GameObject& root) {
    RectTransform& row = UiFactory::CreateElement(root, "Buttons");
    row.Place({0.5f, 1.0f}, {960, 150}, {0, -710});
    struct Spec {
        const char* name;
        const char* sprite;
        const char* text;
        // Offset from the middle of the row: centres 330 apart with buttons 290 wide leave gaps of
        // 40.
        float x;
    } specs[] = {{"Play", "button_green", "PLAY", -330},
                 {"Shop", "button_orange", "SHOP", 0},
                 {"Map", "button_blue", "MAP", 330}};
    float delay = 0.2f;
    for (const auto& spec : specs) {
        Button& button =
            UiFactory::CreateButton(row.Owner(), spec.name, Ui(spec.sprite), {290, 140}, spec.text, 58);
        button.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({spec.x, 0});
        // Relies on the factory putting the caption into a child named "Label".
        Label* label = button.Owner().FindChild("Label")->GetComponent<Label>();
        label->SetFont(Font::Named("display"));
        label->SetMaterial(FontMaterial::Outline("Button outline", {0.2f, 0.12f, 0.05f, 0.55f}, 0.06f));
        label->GetRectTransform().SetAnchoredPosition({0, 8}); // above the button's lip
        PopIn(button.Owner(), delay);
        // Staggers the pop-ins to 0.2, 0.35 and 0.5 s; each lasts 0.5 s, so the last one ends at
        // 1.0 s.
        delay += 0.15f;
    }
}

void BuildShop(GameObject& root) {
    UiImage& frame = UiFactory::CreateImage(root, "ShopFrame", Ui("panel_dark"), {980, 600});
    // The frame is made before the grid so that it lies behind it, and is 20 larger both ways.
    // Starting 10 higher (1090 against 1100), it shows an even margin of 10.
    frame.GetRectTransform().Place({0.5f, 1.0f}, {980, 600}, {0, -1090});
    frame.SetColor({1, 1, 1, 0.55f});
    // Three columns of 280 with two gaps of 30 take 900 of the 960 width. Nine cells make three
    // rows, also 900 high, which is more than the 580 in view, so there is something to scroll.
    ScrollRect& scroll = UiFactory::CreateScrollGrid(root, "Shop", {960, 580}, {280, 280}, 3, {30, 30});
    scroll.Owner().GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {960, 580}, {0, -1100});
    auto reactions = SpriteAtlas::Load("Sprites/reactions");
    // Without the atlas the list stays empty and the cells are built with their prices alone.
    auto icons = reactions ? reactions->Set("reactList") : std::vector<std::shared_ptr<Sprite>>{};
    const int prices[] = {250, 500, 750, 1000, 1250, 1500, 2000, 2500, 3000};
    // The bound has to match the number of prices above, since each cell reads its own entry.
    for (int i = 0; i < 9; ++i) {
        Button& cell = UiFactory::CreateButton(scroll.Content()->Owner(), "Cell" + std::to_string(i),
                                               Ui("cell"), {280, 280});
        // The check also protects the remainder below from a division by zero. With fewer icons
        // than cells they repeat: given 4 icons, cell 5 shows icon 1.
        if (!icons.empty()) {
            UiImage& icon = UiFactory::CreateImage(cell.Owner(), "Icon",
                                                   icons[static_cast<size_t>(i) % icons.size()], {150, 150});
            icon.GetRectTransform().SetAnchoredPosition({0, 35});
            icon.SetPreserveAspect(true);
            // The icon covers part of the cell, so it must not catch the presses meant for the
            // button under it.
            icon.SetRaycastTarget(false);
        }
        Label& price = UiFactory::CreateLabel(cell.Owner(), "Price", "<sprite=0>" + std::to_string(prices[i]),
                                              44, {260, 60});
        price.GetRectTransform().SetAnchoredPosition({0, -85});
        // The tag in the price text picks sprite 0 from this set; if the atlas is missing the
        // label gets an empty set instead.
        price.SetSpriteSet(SpriteAtlas::Load("Sprites/ui") ? SpriteAtlas::Load("Sprites/ui")->Set("inline")
                                                           : SpriteList{});
        price.SetColor({0.17f, 0.18f, 0.29f, 1.0f});
        price.SetFont(Font::Named("display"));
    }
}

} // namespace

// Takes the arguments that Sample::build passes but reads neither, as everything here is created
// through the engine's static factories.
void SampleUi::Build(World& world, const AppOptions& options) {
    (void)world;
    (void)options;
    BuildScene();

    Canvas& canvas = UiFactory::CreateCanvas(CANVAS, 10);
    canvas.SetScaleMode(CanvasScaleMode::Expand); // the whole 1080 x 1920 layout fits tablets too
    GameObject& root = canvas.Owner();
    auto uiAtlas = SpriteAtlas::Load("Sprites/ui");

    UiParticleAttractor& counter = BuildTopBar(root);

    // No layout group spaces the rows: each hangs from the top edge by a fixed offset, and offset
    // plus height stays below the next row's offset. The title ends at 180 + 170 = 350 before the
    // rich line at 370, which ends at 510 before the bar at 540. A taller row means moving those
    // after it.
    Label& title = UiFactory::CreateLabel(root, "Title", "Brello UI", 130, {1000, 170});
    title.GetRectTransform().Place({0.5f, 1.0f}, {1000, 170}, {0, -180});
    title.SetFont(Font::Named("display"));
    title.SetColor({1.0f, 0.82f, 0.25f, 1.0f});
    title.SetMaterial(FontMaterial::Outline("Title outline", {0.17f, 0.18f, 0.29f, 1.0f}, 0.08f));

    Label& rich = UiFactory::CreateLabel(root, "RichLine",
                                         "<sprite=0> <b>Zoë</b> won <color=#ffd23f>250</color> gems! "
                                         "Ağaç, Größe, Élève, Ñandú, Ĳsbeer",
                                         50, {980, 140});
    rich.GetRectTransform().Place({0.5f, 1.0f}, {980, 140}, {0, -370});
    if (uiAtlas) {
        rich.SetSpriteSet(uiAtlas->Set("inline"));
    }

    UiImage& bar = UiFactory::CreateImage(root, "LevelBar", Ui("timer_back"), {900, 64});
    bar.GetRectTransform().Place({0.5f, 1.0f}, {900, 64}, {0, -540});
    UiImage& fill = UiFactory::CreateImage(bar.Owner(), "Fill", Ui("timer_fill"), {900, 64});
    fill.GetRectTransform().Stretch();
    // The fill keeps the full size of the bar and only the visible share changes, starting at 0 so
    // that the bar is empty until the tween begins.
    fill.SetType(ImageType::Filled);
    fill.SetFillMethod(FillMethod::Horizontal);
    fill.SetFillAmount(0.0f);
    Label& percent = UiFactory::CreateLabel(root, "LevelLabel", "0%", 56, {400, 80});
    percent.GetRectTransform().Place({0.5f, 1.0f}, {400, 80}, {0, -610});
    percent.SetFont(Font::Named("display"));
    Label* percentLabel = &percent;
    UiImage* fillImage = &fill;
    // The label reads the fill amount back on each tween update and does no timing of its own, so
    // number and bar stay together whatever the easing. With the delay of 0.3 s, both reach their
    // end after 1.5 s.
    UiTweens::Fill(fill, BAR_VALUE, 1.2f)
        .SetEase(Ease::OutQuad)
        .SetDelay(0.3f)
        .OnUpdate([percentLabel, fillImage] {
            // Adding 0.5 before the cast rounds to the nearest whole number; a product just under
            // 65 would otherwise be cut to 64.
            percentLabel->SetText(std::to_string(static_cast<int>(fillImage->FillAmount() * 100.0f + 0.5f)) +
                                  "%");
        });

    BuildButtons(root);

    InputField& field =
        UiFactory::CreateInputField(root, "NameField", Ui("input_field"), {860, 120}, "Your name");
    field.Owner().GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {860, 120}, {0, -930});
    field.SetCharacterLimit(16);
    field.SetTextWithoutNotify("Ayşe");

    BuildShop(root);

    // The gem burst, made last so that it draws over everything: from the bottom of the screen to the
    // counter.
    RectTransform& burstAt = UiFactory::CreateElement(root, "GemBurst", {10, 10});
    burstAt.Place({0.5f, 0.0f}, {10, 10}, {0, 170});
    auto& burst = burstAt.Owner().AddComponent<UiParticleSystem>();
    burst.SetSprite(Ui("gem_small"));
    burst.GetSettings().minSize = 56;
    burst.GetSettings().maxSize = 80;
    burst.GetSettings().minSpeed = 500;
    burst.GetSettings().maxSpeed = 1100;
    burst.GetSettings().direction = 90;
    burst.GetSettings().spread = 150;
    // Closes the loop with the top bar: particles of this system that reach the gem raise
    // OnAttracted there, which moves the counter. A system that is not added would leave the count
    // at 0.
    counter.AddSystem(burst);

    // A burst of gems every few seconds, the first once the buttons are in.
    UiParticleSystem* gems = &burst;
    // Fires at about 0.8, 4.8 and 8.8 s and so on. The timer sits on the root and the burst is a
    // child of it, so the captured pointer and its caller belong to the same object tree.
    root.AddComponent<SampleTimer>(0.8f, 4.0f, [gems] { gems->Emit(GEMS_PER_BURST); });
}

} // namespace samples
