// The Map scene: the world model with one MapPart per country (code, name and flag from the model's node
// extras), the follow camera, the map controller and its canvas (fade, banner, play button).
//
//   MapCanvas
//     Ribbon (Label)            "DISCOVERED n%", starts at scale 0
//     Continue (Label)          "PLAY <COUNTRY>", inactive until the walk ends
//     Blackout                  full-screen black, fades out at start
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/NodeExtras.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "game/meta/MapCamera.h"
#include "game/meta/MapCanvas.h"
#include "game/meta/MapController.h"
#include "game/meta/MapPart.h"
#include "game/scenes/SceneAssets.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiParts.h"

namespace game {

namespace {

using engine::GameObject;
using engine::UiFactory;
using engine::UiSprites;

// Gives each direct child of "Countries" a MapPart, fills it, then adds its address to the
// controller's list in child order. A model without that node is logged and adds no parts, and
// BuildMap still goes on to the canvas.
void AddParts(GameObject& world, MapController& controller) {
    engine::Transform* countries = world.GetTransform().Find("Countries");
    if (countries == nullptr) {
        engine::Log::Error("Failed to build the map's countries 'Map/World': the model has no 'Countries'.");
        return;
    }
    for (size_t i = 0; i < countries->ChildCount(); ++i) {
        GameObject& node = countries->Child(i)->Owner();
        auto& part = node.AddComponent<MapPart>();
        const engine::NodeExtras* extras = node.GetComponent<engine::NodeExtras>();
        // The node's own name is the fallback code. It stays when the node has no extras, and is
        // chosen again below when "countryCode" is missing or is not a string.
        part.CountryCode = node.Name();
        if (extras != nullptr) {
            part.CountryCode = extras->Get("countryCode").is_string()
                                   ? extras->Get("countryCode").get<std::string>()
                                   : node.Name();
            // Name and flag are copied only when the extras hold strings. Otherwise the part keeps
            // its own defaults, so a half-filled node still becomes a part.
            if (extras->Get("name").is_string()) {
                part.displayName = extras->Get("name").get<std::string>();
            }
            if (extras->Get("flag").is_string()) {
                part.flagPath = extras->Get("flag").get<std::string>();
            }
        }
        part.meshRenderer = node.GetComponent<engine::MeshRenderer>();
        // The list refers to the component on the node itself, not to a copy, so it is usable only
        // while the instantiated model lives.
        controller.mapParts.emplace_back(&part);
    }
}

} // namespace

// Makes the camera and the controller before the model and the canvas, because AddParts fills the
// controller and the play button's listener captures it.
void SceneBuilders::BuildMap(engine::Scene& scene) {
    EnsureAssetManager();
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetMain(true);
    camera.SetBackgroundColor({0.32f, 0.62f, 0.9f, 1.0f});
    camera.SetFieldOfView(45.0f);
    camera.SetFarClip(400.0f);
    cameraObject.GetTransform().SetEulerAngles({55.0f, 0.0f, 0.0f});
    auto& follow = cameraObject.AddComponent<MapCamera>();
    GameObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    // The sun is weak at 0.35 against an ambient colour of about 0.72, so sides turned away from
    // it stay bright.
    sun.AddComponent<engine::Light>().SetIntensity(0.35f);
    engine::RenderSettings::Current().SetAmbientColor({0.72f, 0.72f, 0.76f, 1.0f});

    auto& controller = scene.CreateObject("MapController").AddComponent<MapController>();
    controller.mapCamera = &follow;
    // If the model does not load, no parts are added, but the controller, canvas and button are
    // still made.
    if (auto model = engine::Model::Load("Map/World")) {
        AddParts(model->Instantiate(), controller);
    }

    engine::Canvas& canvas = UiFactory::CreateCanvas("MapCanvas", 0);
    GameObject& root = canvas.Owner();
    auto& screen = root.AddComponent<MapCanvas>();
    screen.canvas = &canvas;

    engine::UiImage& ribbon =
        UiFactory::CreateImage(root, "Ribbon", UiSprites::Load("Sprites/ui/ribbon"), {900.0f, 200.0f});
    ribbon.GetRectTransform().Place({0.5f, 1.0f}, {900.0f, 200.0f}, {0.0f, -230.0f});
    // The ribbon is only for show, so it must not catch taps meant for what lies behind it.
    ribbon.SetRaycastTarget(false);
    // The banner starts empty. Its text is set later through percentageTitle.
    engine::Label& banner = UiParts::Outlined(ribbon.Owner(), "Label", "", 72, {720.0f, 120.0f});
    banner.GetRectTransform().Place({0.5f, 0.5f}, {720.0f, 120.0f}, {0.0f, 14.0f});
    screen.percentageRibbon = &ribbon.Owner();
    screen.percentageTitle = &banner;

    engine::Button& play = UiParts::SpriteButton(root, "Continue", "button_green", {760.0f, 190.0f});
    UiParts::Rect(play).Place({0.5f, 0.0f}, {760.0f, 190.0f}, {0.0f, 300.0f});
    engine::Label& playText = UiParts::Outlined(play.Owner(), "Label", "PLAY", 70, {680.0f, 120.0f});
    playText.GetRectTransform().Place({0.5f, 0.5f}, {680.0f, 120.0f}, {0.0f, 6.0f});
    // The listener keeps a reference to the controller, so the controller must live for as long as
    // the button can be clicked.
    play.AddClickListener([&controller] { controller.Continue(); });
    // Hidden from the start, so Continue() cannot be called by a tap until continueButton is
    // activated. "PLAY" is only the first text, and levelLabel lets it be replaced.
    play.Owner().SetActive(false);
    screen.continueButton = &play.Owner();
    screen.levelLabel = &playText;

    // Made last under the root, after the ribbon and button it has to cover. It starts fully
    // opaque, and Stretch() then fits it to the root in place of the 1080 by 1920 given here.
    engine::UiImage& blackout = UiFactory::CreateImage(root, "Blackout", UiSprites::Load("Sprites/ui/white"),
                                                       {1080.0f, 1920.0f}, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    blackout.GetRectTransform().Stretch();
    // Without this the full-screen image would go on catching taps once faded out, and the play
    // button under it could not be pressed.
    blackout.SetRaycastTarget(false);
    screen.blackoutImg = &blackout;
}

} // namespace game
