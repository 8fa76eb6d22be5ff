/*
 * Fills the home screen in one pass when it is created. The saved level and tournament go to the
 * canvas as text, and the player's character is made and handed to the map controller. Two
 * one-time events follow, a level-up celebration and a review prompt, each remembered in the
 * settings so that it does not return on the next visit. A missing level list or asset manager is
 * logged and the rest still runs.
 */
#include "game/meta/HomeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Settings.h"
#include "game/content/LevelManager.h"
#include "game/core/GameManager.h"
#include "game/match/AssetManager.h"
#include "game/match/CharacterSkin.h"
#include "game/meta/HomeOldCanvas.h"
#include "game/meta/OldMapController.h"
#include "game/services/FeedbackManager.h"
#include "game/services/ReviewService.h"
#include "game/ui/AudioManager.h"

#include <algorithm>
#include <cctype>

namespace game {
namespace {

std::string Mapped(std::string text, int (*map)(int)) {
    // The character goes through unsigned char because tolower and toupper are undefined for
    // negative values, which bytes outside ASCII can give.
    std::transform(text.begin(), text.end(), text.begin(),
                   [map](unsigned char c) { return static_cast<char>(map(c)); });
    return text;
}

} // namespace

std::string HomeController::LevelTitle(const std::string& name, int levelIndex) {
    std::string lower = Mapped(name, &tolower);
    // Any name containing "level", in whatever case, is replaced by its number: "Level_07" at
    // index 4 becomes "LEVEL 5", while "Desert" becomes "DESERT".
    if (lower.find("level") != std::string::npos) {
        return "LEVEL " + std::to_string(levelIndex + 1);
    }
    return Mapped(name, &toupper);
}

void HomeController::OnCreate() {
    GameData& data = GameManager::GameData();
    LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr || levels->levelList.levels.empty()) {
        engine::Log::Error("Failed to show the home screen's level: the level list is empty.");
    } else {
        const auto& list = levels->levelList.levels;
        // Past the end of the list the levels repeat, but the title keeps counting: with 5 levels,
        // index 12 takes entry 2 and a numbered title reads "LEVEL 13".
        const Level& level = list[static_cast<size_t>(data.CurrentLevel) % list.size()];
        std::string title = LevelTitle(level.name, data.CurrentLevel);
        int tournaments = static_cast<int>(level.tournaments.size());
        if (_homeOldCanvas) {
            _homeOldCanvas->SetLevelText(title);
            _homeOldCanvas->SetTournamentInfo(data.CurrentTournament, tournaments);
        }
        // The logged number is held to the last tournament: a saved index of 3 with 3 tournaments
        // prints 3 / 3.
        engine::Log::Info("Home: level '" + level.name + "', Tournament " +
                          std::to_string(std::min(data.CurrentTournament, std::max(tournaments - 1, 0)) + 1) +
                          " / " + std::to_string(tournaments) + ", " + std::to_string(data.Gems) + " gems.");
    }

    engine::Transform* player = nullptr;
    if (AssetManager* assets = AssetManager::Instance()) {
        if (CharacterSkin* skin = assets->InstantiateCharacter(
                glm::vec3(0.0f, 1.23f, 0.0f), engine::Transform::FromEuler(glm::vec3(0.0f, 180.0f, 0.0f)),
                false)) {
            player = &skin->GetTransform();
        }
    } else {
        engine::Log::Error("Failed to make the home character: there is no asset manager.");
    }
    // Runs even when no character could be made; player is then null.
    if (_oldMapController) {
        _oldMapController->Initialize(player);
    }

    if (engine::Settings::GetInt(OLD_LEVEL_KEY, 0) < data.CurrentLevel) {
        if (_homeOldCanvas) {
            _homeOldCanvas->ShowLevelUpText();
        }
        if (levelUpCelebration) {
            levelUpCelebration->SetActive(true);
        }
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayAudio("WinTournament", 1.0f);
        }
        // Stored right after the celebration, so each rise of the level is celebrated once.
        engine::Settings::SetInt(OLD_LEVEL_KEY, data.CurrentLevel);
    }

    if (engine::Settings::GetInt(REVIEW_KEY, 0) == 0 && GameManager::Playtime() > PROMPT_AFTER_MATCHES) {
        if (_feedbackManager) {
            _feedbackManager->Show(reviewService.Get());
        }
        engine::Settings::SetInt(REVIEW_KEY, 1);
    }
}

} // namespace game
