// The home scene: the player's character with its hat on the stage of the current theme's home environment,
// the level path behind it for the map view, and the home screen over them (level title and country flag,
// tournament markers, gems, name field, play, shop, map, settings and language buttons, the theme buttons,
// the level-up banner), the map overlay, the settings panel and the rating prompt. HomeController puts it all
// in motion.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "game/content/LevelManager.h"
#include "game/content/ThemeEnvironment.h"
#include "game/content/ThemeObject.h"
#include "game/core/GameManager.h"
#include "game/match/AssetManager.h"
#include "game/match/MatchEffects.h"
#include "game/meta/HomeController.h"
#include "game/meta/HomeOldCanvas.h"
#include "game/meta/LevelUpCelebration.h"
#include "game/meta/MapOldCanvas.h"
#include "game/meta/OldMapController.h"
#include "game/meta/ThemeSelector.h"
#include "game/meta/TournamentInfo.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/SceneStyle.h"
#include "game/scenes/ServicePanels.h"
#include "game/scenes/UiParts.h"
#include "game/services/FeedbackManager.h"
#include "game/services/ReviewService.h"
#include "game/ui/LanguageModal.h"
#include "game/ui/Localization.h"
#include "game/ui/SettingsController.h"
#include "game/ui/TextFit.h"
#include "game/ui/UiKit.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

// Sets both the number of environment slots and the number of theme buttons. Themes are counted
// from 0 in the code and from 1 on the buttons.
constexpr int THEMES = 3;
// The least number of tournament markers made, even for a level with fewer tournaments.
constexpr int MARKERS = 5;
constexpr int NAME_LIMIT = 16;
const glm::vec3 CAMERA_POSITION{0.0f, 2.75f, -5.6f};
const glm::vec3 CAMERA_EULER{9.0f, 0.0f, 0.0f};
constexpr float CAMERA_FOV = 44.0f;

std::shared_ptr<engine::Sprite> Ui(const std::string& name) {
    return engine::UiSprites::Load("Sprites/ui/" + name);
}

// A square button pinned by the corner or edge it is anchored to. With the default size of 150,
// offsets of 110 and 280 along the top leave a gap of 20 between two neighbours.
engine::Button& RoundButton(engine::GameObject& parent, const char* name, const char* sprite,
                            glm::vec2 anchor, glm::vec2 offset, float size = 150.0f) {
    engine::Button& button = UiParts::SpriteButton(parent, name, sprite, {size, size});
    UiParts::Rect(button).Place(anchor, {size, size}, offset);
    return button;
}

// A theme's environment, inactive (the controller switches the current theme's on).
ThemeEnvironment* BuildEnvironment(int theme) {
    // Missing content does not stop the scene: without a theme object the name falls back to
    // "Theme" and the index, and without a model an empty object stands in. The result is never
    // null, so a caller gets a component either way, perhaps with no blocks.
    auto look = ThemeObject::Load(theme);
    std::string name = look ? look->name : "Theme" + std::to_string(theme);
    engine::GameObject* root = nullptr;
    if (auto model = engine::Model::Load("Home/" + name)) {
        root = &model->Instantiate();
    } else {
        root = &engine::GameObject::Create("Home" + name);
    }
    auto& environment = root->AddComponent<ThemeEnvironment>();
    for (auto* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // Searching backwards from position 0 tests for a prefix: "Block3" is taken, "RoadBlock"
        // is not. The name is case-sensitive and is the only link between the model and the list.
        if (renderer->Owner().Name().rfind("Block", 0) == 0) {
            environment.blocks.emplace_back(renderer);
        }
    }
    root->SetActive(false);
    return &environment;
}

// One slot per theme. Only the current theme's environment is built (a theme change reloads the scene); the
// others are built, and their models loaded, should the controller ever ask for them.
std::vector<engine::Handle<ThemeEnvironment>> BuildEnvironments() {
    // The slots start empty and their index is the theme's number. An empty slot means not built
    // yet, so the vector must keep its full length.
    std::vector<engine::Handle<ThemeEnvironment>> environments(THEMES);
    const int current = GameManager::CurrentTheme();
    // The range is checked before the cast, as a negative theme would turn into a huge index.
    if (current >= 0 && current < THEMES) {
        environments[static_cast<size_t>(current)] = BuildEnvironment(current);
    }
    return environments;
}

// The camera's colour and the fog of the current theme (the level's, as in the match).
void ApplyLook(engine::Camera& camera) {
    // Set first as the fallback: if the theme cannot be loaded, the function leaves with this
    // colour and the fog settings as they were.
    camera.SetBackgroundColor(SceneStyle::HOME_BACKGROUND);
    auto look = ThemeObject::Load(GameManager::CurrentTheme());
    if (!look) {
        return;
    }
    camera.SetBackgroundColor(look->cameraBackgroundColor);
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.SetFogEnabled(look->fogEnabled);
    settings.SetFogColor(look->fogColor);
    // Start and end are pushed out by different amounts, so the fog also thickens more slowly: a
    // theme with 20 and 60 gets 26 and 80 here, a band of 54 instead of 40.
    settings.SetFogStart(look->fogStart + 6.0f); // the home stage is seen from closer than the arena
    settings.SetFogEnd(look->fogEnd + 20.0f);
}

// The map overlay: one label per level block (the level numbers of the current run of blocks, the current one
// in gold) and the way back.
MapOldCanvas& BuildMapOverlay(OldMapController& map, const std::vector<engine::GameObject*>& blocks) {
    // Sort order 5 keeps the map under the home screen, whose canvas has 10.
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("MapCanvas", 5);
    auto& overlay = canvas.Owner().AddComponent<MapOldCanvas>();
    overlay.canvas = &canvas;
    const int level = GameManager::GameData().CurrentLevel;
    const int count = static_cast<int>(blocks.size());
    // Integer division finds the start of the run that holds the current level. Levels count from
    // 0: level 27 with 10 blocks gives first = 20, so the labels read 21 to 30 and the gold one,
    // at i = 7, reads 28. With no blocks the test avoids a division by zero.
    const int first = count > 0 ? (level / count) * count : 0;
    for (int i = 0; i < count; ++i) {
        engine::Label& label = UiParts::Outlined(canvas.Owner(), "Level" + std::to_string(i + 1),
                                                 std::to_string(first + i + 1), 64, {160, 90});
        label.GetRectTransform().Place({0.0f, 0.0f}, {160, 90});
        label.GetRectTransform().SetPivot({0.5f, 0.0f}); // the label stands on its point, centred
        // The current level is gold and larger, passed ones are pale green, and those ahead keep
        // the label's own colour.
        if (first + i == level) {
            label.SetColor(UiParts::GOLD);
            label.SetFontSize(84);
        } else if (first + i < level) {
            label.SetColor(glm::vec4(0.75f, 1.0f, 0.75f, 1.0f));
        }
        // Text i and block i must stay paired, so both lists are filled in the same step. The
        // renderer is there because the path builder stops at the first block without one.
        map.levelTexts.emplace_back(&label.GetRectTransform());
        map.levelBlocks.emplace_back(blocks[i]->GetComponent<engine::MeshRenderer>());
    }
    engine::Button& back = RoundButton(canvas.Owner(), "Back", "round_back", {0.0f, 1.0f}, {110, -110});
    back.AddClickListener([&map] { map.ToggleMapView(); });
    // Off and shrunk: Show grows the children in while the camera swings over.
    for (size_t i = 0; i < canvas.Owner().ChildCount(); ++i) {
        // Runs after the last child is made, so the back button is shrunk along with the labels. A
        // child added after this loop would start at full size.
        canvas.Owner().Child(i)->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    canvas.SetEnabled(false);
    return overlay;
}

// Returns the path's blocks in level order, or an empty list if the model is missing. The
// parameter is both input and output: it is overwritten only if the model carries a value, so the
// caller's own value is the default.
std::vector<engine::GameObject*> BuildLevelPath(float& mapCameraZ) {
    std::vector<engine::GameObject*> blocks;
    auto model = engine::Model::Load("Home/LevelPath");
    if (model == nullptr) {
        return blocks;
    }
    engine::GameObject& root = model->Instantiate();
    // The conditional yields a temporary JSON value, and binding it to a const reference keeps it
    // alive to the end of the function. A model without root nodes gives a null value.
    const nlohmann::json& extras =
        model->Roots().empty() ? nlohmann::json() : model->Nodes()[model->Roots().front()].extras;
    // Asking a JSON value that is not an object for a key throws, so null extras are skipped. If
    // the key is absent, the current value comes back unchanged.
    if (extras.is_object()) {
        mapCameraZ = extras.value("mapCameraZ", mapCameraZ);
    }
    // The names set the end of the path, not a count: the loop stops at the first number that is
    // missing or has no mesh. With Level0 to Level9 and Level11 in the model, ten blocks are
    // returned and Level11 is left out.
    for (int i = 0;; ++i) {
        engine::GameObject* block = root.FindChild("Level" + std::to_string(i));
        if (block == nullptr || block->GetComponent<engine::MeshRenderer>() == nullptr) {
            break;
        }
        blocks.push_back(block);
    }
    return blocks;
}

// Builds the home canvas and returns its component. The map controller has to exist already,
// because the map button's listener refers to it and the theme selector stores it; it must live as
// long as the buttons do.
HomeOldCanvas& BuildScreen(OldMapController& map) {
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("HomeCanvas", 10);
    engine::GameObject& root = canvas.Owner();
    auto& screen = root.AddComponent<HomeOldCanvas>();
    screen.canvas = &canvas;

    engine::Button& settings = RoundButton(root, "Settings", "round_settings", {0.0f, 1.0f}, {110, -110});
    engine::Button& language =
        RoundButton(root, "LanguageButton", "round_language", {0.0f, 1.0f}, {280, -110});
    engine::UiImage& languageFlag = UiParts::Icon(language.Owner(), "Flag", "white", {76, 76});
    languageFlag.GetRectTransform().Place({1.0f, 0.0f}, {76, 76}, {-14, 14});
    screen.languageImage = &languageFlag;
    language.AddClickListener([&screen] { screen.HandleLanguageClick(); });

    engine::UiImage& gems = engine::UiFactory::CreateImage(root, "Gems", Ui("panel_dark"), {320, 116});
    gems.GetRectTransform().Place({1.0f, 1.0f}, {320, 116}, {-200, -110});
    UiParts::Icon(gems.Owner(), "Icon", "gem", {110, 110})
        .GetRectTransform()
        .Place({0.0f, 0.5f}, {110, 110}, {10, 4});
    engine::Label& gemLabel = UiParts::Outlined(gems.Owner(), "Count", "0", 64, {190, 90});
    gemLabel.GetRectTransform().Place({1.0f, 0.5f}, {190, 90}, {-20, 0});
    screen.gemLabel = &gemLabel;

    engine::UiImage& level = engine::UiFactory::CreateImage(root, "LevelPanel", Ui("ribbon"), {920, 176});
    level.GetRectTransform().Place({0.5f, 1.0f}, {920, 176}, {0, -330});
    engine::UiImage& country = UiParts::Icon(level.Owner(), "Flag", "white", {132, 88});
    country.GetRectTransform().Place({0.0f, 0.5f}, {132, 88}, {150, 10});
    screen.countryImage = &country;
    engine::Label& title = UiParts::Outlined(level.Owner(), "LevelTitle", "-", 84, {560, 120});
    title.GetRectTransform().Place({0.5f, 0.5f}, {560, 120}, {60, 10});
    // A long level title shrinks from 84 down to 40 at most, to stay within the ribbon.
    title.SetAutoSize(true, 40.0f, 84.0f);
    screen.levelLabel = &title;

    engine::RectTransform& markers = engine::UiFactory::CreateElement(root, "Tournaments", {640, 110});
    markers.Place({0.5f, 1.0f}, {640, 110}, {0, -500});
    auto& info = markers.Owner().AddComponent<TournamentInfo>();
    info.passedTournamentSprite = Ui("tournament_passed");
    info.currentTournamentSprite = Ui("tournament_current");
    info.lockedTournamentSprite = Ui("tournament_locked");
    screen.tournamentInfo = &info;

    engine::Label& round = UiParts::Outlined(root, "Tournament", "-", 50, {700, 76}, false);
    round.GetRectTransform().Place({0.5f, 1.0f}, {700, 76}, {0, -600});
    // Without a level manager or any levels, no markers are made and the round label keeps its
    // dash.
    if (LevelManager* levels = LevelManager::Instance();
        levels != nullptr && !levels->levelList.levels.empty()) {
        int count = static_cast<int>(levels->Level().tournaments.size());
        int shown = std::max(count, MARKERS);
        float step = 124.0f;
        for (int i = 0; i < shown; ++i) {
            engine::UiImage& marker = UiParts::Icon(markers.Owner(), "Marker" + std::to_string(i + 1),
                                                    "tournament_locked", {104, 104});
            // Only the level's own tournaments are centred; extra markers continue to the right.
            // With 3 tournaments and 5 markers, x runs -124, 0, 124, then 248 and 372; with 5 it
            // runs from -248 to 248.
            float x =
                (static_cast<float>(i) - (static_cast<float>(std::min(count, shown)) - 1.0f) / 2.0f) * step;
            marker.GetRectTransform().Place({0.5f, 0.5f}, {104, 104}, {x, 0});
            info.images.emplace_back(&marker);
        }
        // The stored index counts from 0 and may lie past the end, so it is held to the last
        // tournament before 1 is added: index 3 of 3 shows "3 / 3". An empty list gives "0 / 0".
        int current = std::min(GameManager::GameData().CurrentTournament, count - 1) + 1;
        round.SetText(Localization::GetLine("home_tournament") + " " + std::to_string(current) + " / " +
                      std::to_string(count));
        // Fitted after the text is set, because the translated word and the numbers decide its
        // length.
        TextFit::Fit(round);
    }

    engine::UiImage& banner = engine::UiFactory::CreateImage(root, "LevelUp", Ui("ribbon"), {820, 190});
    banner.GetRectTransform().Place({0.5f, 1.0f}, {820, 190}, {0, -700});
    UiParts::Localized(banner.Owner(), "Label", "home_levelup", 88, {660, 130}, true)
        .GetRectTransform()
        .Place({0.5f, 0.5f}, {660, 130}, {0, 12});
    // The banner is built with the screen but hidden, and the screen keeps its object so that it
    // can be switched on.
    banner.Owner().SetActive(false);
    screen.levelUpText = &banner.Owner();

    UiParts::Localized(root, "NameCaption", "home_name", 42, {600, 64}, true, false)
        .GetRectTransform()
        .Place({0.5f, 0.0f}, {600, 64}, {0, 700});
    engine::InputField& name = engine::UiFactory::CreateInputField(
        root, "Name", Ui("input_field"), {600, 112}, Localization::GetLine("home_name"), 54);
    engine::RectTransform& nameRect = *name.Owner().GetComponent<engine::RectTransform>();
    // The field spans 576 to 688 above the bottom edge, so it clears the caption at 700 by 12 and
    // the top of the play button, at 526, by 50.
    nameRect.Place({0.5f, 0.0f}, {600, 112}, {0, 576});
    name.SetCharacterLimit(NAME_LIMIT);
    screen.playerNameInput = &name;

    engine::Button& play = UiParts::SpriteButton(root, "Play", "button_green", {500, 196});
    UiParts::Rect(play).Place({0.5f, 0.0f}, {500, 196}, {0, 330});
    UiParts::Localized(play.Owner(), "Label", "home_play", 92, {420, 130}, true)
        .GetRectTransform()
        .Place({0.5f, 0.5f}, {420, 130}, {0, 6});
    play.AddClickListener([&screen] { screen.HandlePlayClick(); });

    engine::Button& shop = RoundButton(root, "Shop", "round_shop", {0.0f, 0.0f}, {50, 350}, 170.0f);
    UiParts::Localized(shop.Owner(), "Label", "home_shop", 44, {240, 64}, true, false)
        .GetRectTransform()
        .Place({0.5f, 0.0f}, {240, 64}, {0, -30});
    shop.AddClickListener([&screen] { screen.HandleShopClick(); });
    engine::Button& mapButton = RoundButton(root, "Map", "round_map", {1.0f, 0.0f}, {-50, 350}, 170.0f);
    // The map's back button calls the same toggle, so one method handles both ways and the
    // controller must know which view is showing.
    mapButton.AddClickListener([&map] { map.ToggleMapView(); });

    // The theme buttons, down the right edge.
    engine::RectTransform& themes = engine::UiFactory::CreateElement(root, "Themes", {120, 380});
    themes.Place({1.0f, 0.5f}, {120, 380}, {-90, 120});
    auto& selector = themes.Owner().AddComponent<ThemeSelector>();
    selector.currentThemeSprite = Ui("theme_current");
    selector.lockedThemeSprite = Ui("theme_locked");
    selector._oldMapController = &map;
    for (int theme = 0; theme < THEMES; ++theme) {
        engine::Button& button = engine::UiFactory::CreateButton(
            themes.Owner(), "Theme" + std::to_string(theme + 1), Ui("theme_locked"), {110, 110});
        // Steps of 130 for buttons 110 high leave gaps of 20, and theme 0 is at the top.
        UiParts::Rect(button).Place({0.5f, 1.0f}, {110, 110}, {0, -60 - 130.0f * static_cast<float>(theme)});
        UiParts::Outlined(button.Owner(), "Label", std::to_string(theme + 1), 52, {90, 80})
            .GetRectTransform()
            .Place({0.5f, 0.5f}, {90, 80}, {0, 2});
        // The theme is captured by value, so each button keeps its own number. It passes the index
        // from 0, while its label shows one more.
        button.AddClickListener([&selector, theme] { selector.SetCurrentTheme(theme); });
        // The images go in by theme number, so an image's position in the list is its theme.
        selector.images.emplace_back(button.Owner().GetComponent<engine::UiImage>());
    }

    // The language picker, made last so that it draws over the whole screen; the settings panel has a canvas
    // of its own above it.
    screen.languageModal = &UiKit::BuildLanguagePicker(root);
    // The settings button was made near the top, but it can be bound only now that the panel
    // exists.
    SettingsController& panel = ServicePanels::BuildSettings();
    settings.AddClickListener([&panel] { panel.ToggleSettings(); });
    return screen;
}

} // namespace

// Builds the scene from the back to the front. The map controller comes before the two canvases
// that refer to it, and the home controller comes last, when everything it is handed exists.
void SceneBuilders::BuildHome(engine::Scene& scene) {
    // The manager may already be there when this scene loads, so one is made only if none is
    // found; a second one would compete with it.
    if (AssetManager::Instance() == nullptr) {
        scene.CreateObject("AssetManager").AddComponent<AssetManager>();
    }
    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetMain(true);
    camera.SetFarClip(200.0f);
    camera.SetFieldOfView(CAMERA_FOV);
    cameraObject.GetTransform().SetPosition(CAMERA_POSITION);
    cameraObject.GetTransform().SetLocalEulerAngles(CAMERA_EULER);
    // Needs the camera made above and also changes the global fog, so it belongs to every load of
    // this scene.
    ApplyLook(camera);

    engine::GameObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles(glm::vec3(42.0f, 150.0f, 0.0f));
    auto& light = sun.AddComponent<engine::Light>();
    light.SetIntensity(0.4f);
    light.SetColor(glm::vec4(1.0f, 0.98f, 0.94f, 1.0f));
    engine::RenderSettings::Current().SetAmbientColor(glm::vec4(0.7f, 0.7f, 0.74f, 1.0f));

    auto& map = scene.CreateObject("OldMapController").AddComponent<OldMapController>();
    map.mainCamera = &camera;
    map.themeEnvironments = BuildEnvironments();
    // Builds an environment on demand for a theme whose slot was left empty. It captures nothing,
    // so it can be called at any time, and it answers null for a number outside 0 to 2.
    map.buildEnvironment = [](int theme) -> ThemeEnvironment* {
        return theme >= 0 && theme < THEMES ? BuildEnvironment(theme) : nullptr;
    };
    // The controller's own target is passed by reference, so a model that carries a camera
    // position replaces it here and another leaves it alone.
    std::vector<engine::GameObject*> blocks = BuildLevelPath(map.targetZ);

    HomeOldCanvas& screen = BuildScreen(map);
    // The screen and the map refer to each other. The map was made first so that the screen's
    // listeners could capture it, and its side of the link is filled in afterwards.
    map._homeOldCanvas = &screen;
    map._mapOldCanvas = &BuildMapOverlay(map, blocks);

    engine::GameObject& celebration = scene.CreateObject("LevelUpCelebration");
    celebration.GetTransform().SetPosition(glm::vec3(0.0f, 1.23f, 0.0f));
    celebration.AddComponent<LevelUpCelebration>().confetti = MatchEffects::Confetti();
    // Switched off after its confetti is set; the home controller gets the object itself, so it
    // can switch it on.
    celebration.SetActive(false);

    engine::GameObject& controllerObject = scene.CreateObject("HomeController");
    auto& controller = controllerObject.AddComponent<HomeController>();
    controller._homeOldCanvas = &screen;
    controller._oldMapController = &map;
    controller.levelUpCelebration = &celebration;
    // The review service sits on the controller's own object, so the two are destroyed together.
    controller.reviewService = &controllerObject.AddComponent<ReviewService>();
    controller._feedbackManager = &ServicePanels::BuildRatingPrompt();
}

} // namespace game
