// The home scene for now: the current level's name and tournament over the home colours, and the language picker.
// The full home screen (character, environments, play and shop buttons) replaces it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"
#include "game/content/LevelManager.h"
#include "game/core/GameManager.h"
#include "engine/ui/Graphic.h"
#include "game/core/SceneMaster.h"
#include "game/scenes/SceneBuilders.h"
#include "game/scenes/UiParts.h"
#include "game/scenes/SceneStyle.h"
#include "game/ui/ButtonTweener.h"
#include "game/ui/LanguageModal.h"
#include "game/ui/Localization.h"
#include "game/ui/TextFit.h"
#include "game/ui/UiKit.h"

namespace game {

void SceneBuilders::BuildHome(engine::Scene& scene) {
    auto& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    camera.SetBackgroundColor(SceneStyle::HOME_BACKGROUND);

    std::string levelName = "-";
    std::string tournament = "-";
    std::string tournamentText = "-"; // on screen, in the player's language; the log line stays English
    if (LevelManager* levels = LevelManager::Instance(); levels != nullptr && !levels->levelList.levels.empty()) {
        levelName = levels->Level().name;
        int count = static_cast<int>(levels->Level().tournaments.size());
        int current = std::min(GameManager::GameData().CurrentTournament, count - 1) + 1;
        std::string position = std::to_string(current) + " / " + std::to_string(count);
        tournament = "Tournament " + position;
        tournamentText = Localization::GetLine("home_tournament") + " " + position;
    }
    engine::Log::Info("Home: level '" + levelName + "', " + tournament + ", " +
                      std::to_string(GameManager::GameData().Gems) + " gems.");

    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("HomeCanvas", 0);
    engine::GameObject& root = canvas.Owner();
    engine::UiImage& panel = engine::UiFactory::CreateImage(root, "LevelPanel",
                                                          engine::UiSprites::Load("Sprites/ui/panel"), {900, 420});
    panel.GetRectTransform().Place({0.5f, 0.62f}, {900, 420});
    engine::Label& title = engine::UiFactory::CreateLabel(panel.Owner(), "LevelTitle", levelName, 110, {820, 160});
    title.GetRectTransform().Place({0.5f, 0.62f}, {820, 160});
    title.SetFont(engine::Font::Named("display"));
    title.SetColor(SceneStyle::TEXT_DARK);
    engine::Label& round = engine::UiFactory::CreateLabel(panel.Owner(), "Tournament", tournamentText, 60, {820, 90});
    round.GetRectTransform().Place({0.5f, 0.25f}, {820, 90});
    round.SetColor(SceneStyle::TEXT_DARK);
    TextFit::Fit(title);
    TextFit::Fit(round);

    // Play: into the match of the current tournament.
    engine::Button& play = UiParts::SpriteButton(root, "Play", "button_green", {560, 190});
    UiParts::Rect(play).Place({0.5f, 0.3f}, {560, 190});
    engine::Label& playText = UiParts::Localized(play.Owner(), "Label", "home_play", 84, {460, 130}, true);
    playText.GetRectTransform().Place({0.5f, 0.5f}, {460, 130}, {0, 6});
    play.AddClickListener([] { SceneMaster::LoadScene(GameScene::Game); });

    // The language button, and the picker it opens, made last so that it draws over the whole screen.
    engine::Button& language = engine::UiFactory::CreateButton(root, "LanguageButton",
                                                               engine::UiSprites::Load("Sprites/ui/round_language"),
                                                               {150, 150});
    language.Owner().GetComponent<engine::RectTransform>()->Place({1.0f, 1.0f}, {150, 150}, {-50, -80});
    language.Owner().AddComponent<ButtonTweener>();
    engine::Handle<LanguageModal> opens(&UiKit::BuildLanguagePicker(root));
    language.AddClickListener([opens] {
        if (opens) {
            opens->ToggleModal();
        }
    });
}

} // namespace game
