// The Shop scene: the selected character turning on a stand in the top half, the gem balance and the back and
// earn-gems buttons, and two tabs over one scrolling grid each (characters, hats). Cells are made from the
// cell template below as the controller asks for them.
//
//   ShopCanvas
//     Back, Gems (Gem, Label), EarnGems (Icon, Label)
//     Tabs/Characters, Tabs/Hats             the tab buttons (the active one is lit)
//     CharactersGrid, HatsGrid               scroll grids; Viewport/Content holds the cells
//       <item name>                          cell: Picture, Selected, Unlock (Icon, Label, Lock)
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiParticleAttractor.h"
#include "engine/ui/UiParticleSystem.h"
#include "engine/ui/UiSprites.h"
#include "game/meta/ShopCell.h"
#include "game/meta/ShopController.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"
#include "game/scenes/UiParts.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::UiSprites;

// The size of one cell in canvas units. MakeCell builds to it and Grid hands it to the layout, so
// both have to change together. Three columns take 3 * 300 + 2 * 30 = 960 of the grid's 1020
// width; a wider cell soon uses up the 60 left over.
constexpr glm::vec2 CELL{300.0f, 330.0f};

// Builds one cell under the given parent and returns its ShopCell, a component living on the new
// object. The function only makes the widgets and stores pointers to them in the cell; it sets no
// picture or price and attaches no click listener.
ShopCell* MakeCell(GameObject& parent, const std::string& name) {
    engine::Button& self = UiParts::SpriteButton(parent, name, "cell", CELL);
    // The component sits on the button's own object, so the whole cell is one tap target.
    auto& cell = self.Owner().AddComponent<ShopCell>();
    cell.selfButton = &self;
    engine::UiImage& picture = UiFactory::CreateImage(self.Owner(), "Picture", nullptr, {210.0f, 210.0f});
    picture.GetRectTransform().Place({0.5f, 1.0f}, {210.0f, 210.0f}, {0.0f, -18.0f});
    picture.SetPreserveAspect(true);
    // The picture covers much of the cell; with raycasts off, a tap on it reaches the cell's
    // button beneath.
    picture.SetRaycastTarget(false);
    cell.previewImage = &picture;
    engine::UiImage& frame = UiFactory::CreateImage(
        self.Owner(), "Selected", UiSprites::Load("Sprites/ui/frame_selected"), CELL + glm::vec2(16.0f));
    // 16 units larger than the cell and centred on it, so the frame stands out by 8 on each side:
    // 316 by 346 around 300 by 330.
    frame.GetRectTransform().Place({0.5f, 0.5f}, CELL + glm::vec2(16.0f));
    frame.SetRaycastTarget(false);
    // The frame starts hidden twice over, by zero alpha here and zero scale below. Code that shows
    // the selection has to raise both.
    frame.SetAlpha(0.0f);
    frame.GetTransform().SetLocalScale(glm::vec3(0.0f));
    cell.selectedImage = &frame;

    // A second button inside the cell's button, so a cell has two separate tap targets. Its icon,
    // label and lock are its children and move with it.
    engine::Button& unlock = UiParts::SpriteButton(self.Owner(), "Unlock", "button_orange", {250.0f, 92.0f});
    UiParts::Rect(unlock).Place({0.5f, 0.0f}, {250.0f, 92.0f}, {0.0f, 14.0f});
    engine::UiImage& icon = UiParts::Icon(unlock.Owner(), "Icon", "gem", {62.0f, 62.0f});
    icon.GetRectTransform().Place({0.0f, 0.5f}, {62.0f, 62.0f}, {46.0f, 4.0f});
    cell.buttonIcon = &icon;
    engine::Label& price = UiParts::Outlined(unlock.Owner(), "Label", "", 48, {160.0f, 70.0f});
    price.GetRectTransform().Place({0.5f, 0.5f}, {160.0f, 70.0f}, {28.0f, 6.0f});
    cell.label = &price;
    engine::UiImage& lock = UiParts::Icon(unlock.Owner(), "Lock", "lock", {70.0f, 70.0f});
    // Placed from the button's top right corner but 230 units higher, which puts the lock over the
    // upper right of the cell's picture while it still belongs to the button.
    lock.GetRectTransform().Place({1.0f, 1.0f}, {64.0f, 64.0f}, {10.0f, 230.0f});
    cell.button = &unlock;
    return &cell;
}

// Makes an empty scroll grid at the bottom of the screen. Both grids get this same rectangle, so
// only one of them should be active at a time.
engine::ScrollRect& Grid(GameObject& parent, const std::string& name) {
    engine::ScrollRect& grid =
        UiFactory::CreateScrollGrid(parent, name, {1020.0f, 960.0f}, CELL, 3, {30.0f, 30.0f});
    // The offset is the first step of a stack measured from the bottom edge: the grid runs from 30
    // to 990, the tabs start at 1010 and end at 1140, and the earn button starts at 1170. A change
    // of height here has to be carried through the other two.
    grid.GetTransform().Owner().GetComponent<engine::RectTransform>()->Place({0.5f, 0.0f}, {1020.0f, 960.0f},
                                                                             {0.0f, 30.0f});
    return grid;
}

// Makes a tab that starts unlit and without a listener; SelectTab lights it later. The x is the
// offset from the middle of the row: at -250 and 250, tabs 470 wide span -485 to -15 and 15 to
// 485, leaving a gap of 30 inside the row's 1000.
engine::Button& Tab(GameObject& parent, const std::string& name, const std::string& key, float x) {
    engine::Button& tab = UiParts::SpriteButton(parent, name, "tab_inactive", {470.0f, 130.0f});
    UiParts::Rect(tab).Place({0.5f, 0.5f}, {470.0f, 130.0f}, {x, 0.0f});
    engine::Label& word = UiParts::Localized(tab.Owner(), "Label", key, 56, {420.0f, 96.0f}, true);
    word.GetRectTransform().Place({0.5f, 0.5f}, {420.0f, 96.0f}, {0.0f, 4.0f});
    return tab;
}

// Each tab has to be passed with its own grid in the matching position. Nothing is remembered
// between calls, so tapping the tab that is already lit just sets the same state again.
void SelectTab(engine::Button& on, engine::Button& off, GameObject& showGrid, GameObject& hideGrid) {
    if (auto* image = on.Owner().GetComponent<engine::UiImage>()) {
        image->SetSprite(UiSprites::Load("Sprites/ui/tab_active"));
    }
    if (auto* image = off.Owner().GetComponent<engine::UiImage>()) {
        image->SetSprite(UiSprites::Load("Sprites/ui/tab_inactive"));
    }
    showGrid.SetActive(true);
    hideGrid.SetActive(false);
}

// One disc of the stand, in the toon look with its outline.
void Disc(GameObject& stand, const std::string& name, float radius, float height, float top,
          const glm::vec4& color) {
    GameObject& disc = GameObject::Create(name);
    disc.GetTransform().SetParent(&stand.GetTransform(), false);
    // The top parameter is the height of the upper face, while the position is that of the middle,
    // hence half the height is taken off. The rim, with top -0.09 and height 0.035, is centred at
    // -0.1075 and ends at -0.125.
    disc.GetTransform().SetLocalPosition({0.0f, top - height * 0.5f, 0.0f});
    auto& renderer = disc.AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(engine::Mesh::Cylinder(radius, height, 48));
    // Each disc gets a material of its own, named after it ("ShopTop", "ShopRim", "ShopBase"), so
    // setting one colour leaves the others alone.
    auto material = engine::Material::Create("Toon", "Shop" + name);
    material->SetColor(color);
    material->SetFloat("_OtlWidth", 1.0f);
    renderer.SetSharedMaterial(material);
}

// The stand the preview turns on: a light top with a gold rim over a wider purple base, its top at the
// character's feet.
void BuildStand(engine::Scene& scene, const glm::vec3& feet) {
    GameObject& stand = scene.CreateObject("Pedestal");
    stand.GetTransform().SetPosition(feet);
    // The heights overlap slightly so that no gap shows between discs: the top disc ends at -0.1
    // and the rim starts at -0.09; the rim ends at -0.125 and the base starts at -0.12. No disc
    // rises above 0, the level of the feet.
    Disc(stand, "Top", 0.5f, 0.1f, 0.0f, {0.97f, 0.95f, 1.0f, 1.0f});
    Disc(stand, "Rim", 0.54f, 0.035f, -0.09f, UiParts::GOLD);
    Disc(stand, "Base", 0.64f, 0.18f, -0.12f, {0.55f, 0.42f, 0.92f, 1.0f});
}

} // namespace

// Builds the view first, then the canvas with its controller, and fills in the controller's
// pointers as the widgets come into being. The cells are left to the controller, so both grids are
// empty when this returns.
void SceneBuilders::BuildShop(engine::Scene& scene) {
    EnsureAssetManager();
    auto& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.SetMain(true);
    camera.SetBackgroundColor(SceneStyle::HOME_BACKGROUND);
    camera.SetFieldOfView(40.0f);
    // The character stands in the upper half of the screen, above the grids.
    camera.GetTransform().SetPosition({0.0f, 0.55f, -7.0f});
    GameObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({40.0f, 20.0f, 0.0f});
    sun.AddComponent<engine::Light>().SetIntensity(0.4f);
    engine::RenderSettings::Current().SetAmbientColor({0.7f, 0.7f, 0.74f, 1.0f});

    engine::Canvas& canvas = UiFactory::CreateCanvas("ShopCanvas", 0);
    GameObject& root = canvas.Owner();
    // Created before the widgets because the stand reads its spawn position and the click
    // listeners refer to it.
    auto& shop = root.AddComponent<ShopController>();
    // The position is read from the controller rather than written again here, so moving the spawn
    // point moves the stand too.
    BuildStand(scene, shop.characterSpawnPosition);

    engine::Button& back = UiParts::SpriteButton(root, "Back", "round_back", {144.0f, 144.0f});
    UiParts::Rect(back).Place({0.0f, 1.0f}, {144.0f, 144.0f}, {40.0f, -60.0f});
    // The listener holds the controller by reference. Button and controller belong to the same
    // canvas object, so they share its lifetime.
    back.AddClickListener([&shop] { shop.HandleBackClick(); });

    engine::UiImage& counter =
        UiFactory::CreateImage(root, "Gems", UiSprites::Load("Sprites/ui/panel_dark"), {300.0f, 104.0f});
    // Offsets from a right or top anchor are negative to move inwards: 40 from the right edge and
    // 80 down.
    counter.GetRectTransform().Place({1.0f, 1.0f}, {300.0f, 104.0f}, {-40.0f, -80.0f});
    engine::UiImage& counterGem = UiParts::Icon(counter.Owner(), "Gem", "gem", {90.0f, 90.0f});
    counterGem.GetRectTransform().Place({0.0f, 0.5f}, {90.0f, 90.0f}, {24.0f, 0.0f});
    engine::Label& balance = UiParts::Outlined(counter.Owner(), "Label", "0", 56, {170.0f, 84.0f}, false);
    balance.GetRectTransform().Place({1.0f, 0.5f}, {170.0f, 84.0f}, {-20.0f, 0.0f});
    shop.gemLabel = &balance;
    // It sits on the counter's gem icon, away from the burst, which is created under the earn
    // button and joined to it below.
    auto& attractor = counterGem.Owner().AddComponent<engine::UiParticleAttractor>();
    shop.coinAttractor = &attractor;

    engine::Button& earn = UiParts::SpriteButton(root, "EarnGems", "button_green", {380.0f, 140.0f});
    UiParts::Rect(earn).Place({1.0f, 0.0f}, {380.0f, 140.0f}, {-30.0f, 1170.0f});
    engine::UiImage& video = UiParts::Icon(earn.Owner(), "Icon", "video", {86.0f, 86.0f});
    video.GetRectTransform().Place({0.0f, 0.5f}, {86.0f, 86.0f}, {66.0f, 4.0f});
    engine::Label& earnText = UiParts::Outlined(earn.Owner(), "Label", "", 48, {250.0f, 110.0f});
    earnText.GetRectTransform().Place({0.5f, 0.5f}, {250.0f, 110.0f}, {48.0f, 4.0f});
    shop.earnGemLabel = &earnText;
    earn.AddClickListener([&shop] { shop.HandleEarnGemClick(); });
    // The 10 by 10 element is only a holder that places the particle system on the earn button.
    engine::UiParticleSystem& burst = UiFactory::CreateElement(earn.Owner(), "GemBurst", {10.0f, 10.0f})
                                          .Owner()
                                          .AddComponent<engine::UiParticleSystem>();
    burst.SetSprite(UiSprites::Load("Sprites/ui/gem_small"));
    // Keeps the particles from taking taps meant for the button under them.
    burst.SetRaycastTarget(false);
    attractor.AddSystem(burst);
    shop.coinParticleSystem = &burst;

    engine::RectTransform& tabs = UiFactory::CreateElement(root, "Tabs", {1000.0f, 130.0f});
    tabs.Place({0.5f, 0.0f}, {1000.0f, 130.0f}, {0.0f, 1010.0f});
    engine::Button& characters = Tab(tabs.Owner(), "Characters", "shop_characters", -250.0f);
    engine::Button& hats = Tab(tabs.Owner(), "Hats", "shop_hats", 250.0f);
    engine::ScrollRect& modelGrid = Grid(root, "CharactersGrid");
    engine::ScrollRect& hatGrid = Grid(root, "HatsGrid");
    // The tabs switch the grid's outer object, so the viewport and its cells go on and off as a
    // whole.
    GameObject& modelObject = modelGrid.Owner();
    GameObject& hatObject = hatGrid.Owner();
    // The captured names are themselves references, so the listeners reach the scene's objects and
    // not this function's locals, and they work after it returns for as long as those objects
    // exist.
    characters.AddClickListener([&characters, &hats, &modelObject, &hatObject] {
        SelectTab(characters, hats, modelObject, hatObject);
    });
    hats.AddClickListener([&characters, &hats, &modelObject, &hatObject] {
        SelectTab(hats, characters, hatObject, modelObject);
    });
    // Sets the opening state. Both tabs were made unlit and both grids share one rectangle, so
    // without this call no tab would be lit and no grid would have been switched off.
    SelectTab(characters, hats, modelObject, hatObject);

    // The controller gets the content objects, not the grids: cells have to be children of the
    // content to be laid out and scrolled.
    shop.modelsRoot = &modelGrid.Content()->Owner();
    shop.hatsRoot = &hatGrid.Content()->Owner();
    // The controller calls MakeCell through this pointer, so the function's parameters and return
    // type have to match the field's.
    shop.itemCellPrefab = &MakeCell;
}

} // namespace game
