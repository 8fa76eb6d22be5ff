/*
 * Keeps the save record and match state in a session owned by the current world, while name,
 * language and match count go straight to the engine settings. The record is loaded once, by
 * OnCreate or by an earlier call to GameData(), and is not replaced afterwards, so references to
 * it hold as long as the session does. The component only registers itself there: destroying it
 * clears the instance handle and leaves the record and match state in place.
 */
#include "game/core/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"
#include "game/core/DataManager.h"
#include "game/core/SaveNotice.h"
#include "game/match/GameController.h"
#include "sdk/analytics/EventAnalytics.h"

#include <algorithm>

namespace game {

GameManager::Session& GameManager::Current() {
    return engine::World::Current().Service<Session>();
}

GameController* GameManager::GameController() {
    return Current().gameController.Get();
}
void GameManager::SetGameController(::game::GameController* value) {
    Current().gameController = value;
}

GameData& GameManager::GameData() {
    Session& session = Current();
    if (!session.gameData) {
        // Only reached by code running without a splash scene (tools, tests): load like the manager would.
        session.gameData = std::make_unique<::game::GameData>(DataManager::Load());
    }
    return *session.gameData;
}

void GameManager::OnCreate() {
    Session& session = Current();
    if (session.instance && session.instance.Get() != this) {
        engine::Object::Destroy(&Owner());
        return;
    }
    session.instance = this;
    // GameData() may have loaded the record before this manager was created. Loading again would
    // destroy the object its callers hold references to, along with changes not yet saved.
    if (!session.gameData) {
        session.gameData = std::make_unique<::game::GameData>(DataManager::Load());
    }
    Owner().SurviveSceneLoads();
    Owner().AddComponent<SaveNotice>();
}

void GameManager::OnDestroy() {
    // A second copy is destroyed too, and must not clear the handle of the live manager.
    if (Current().instance.Get() == this) {
        Current().instance.Reset();
    }
}

std::string GameManager::PlayerName() {
    return engine::Settings::GetString("name", "Player");
}
void GameManager::SetPlayerName(const std::string& value) {
    engine::Settings::SetString("name", value);
}
std::string GameManager::Language() {
    return engine::Settings::GetString("language", "en");
}
void GameManager::SetLanguage(const std::string& value) {
    engine::Settings::SetString("language", value);
}
int GameManager::Playtime() {
    return engine::Settings::GetInt("playtime", 0);
}
void GameManager::SetPlaytime(int value) {
    engine::Settings::SetInt("playtime", value);
}

int GameManager::CurrentTheme() {
    int level = GameData().CurrentLevel;
    // The outer + 3 and second % 3 keep the result in 0 to 2 for a negative level as well: level 0
    // gives 2, level 1 gives 0, and level -4 gives -2, then 1.
    return ((level + 2) % 3 + 3) % 3;
}

void GameManager::SendUserProperties() {
    const auto& d = GameData();
    auto owned = [](const std::vector<bool>& list) { return std::count(list.begin(), list.end(), true); };
    auto& analytics = sdk::EventAnalytics::Instance();
    analytics.SetUserProperty("gems", std::to_string(d.Gems));
    analytics.SetUserProperty("current_level", std::to_string(d.CurrentLevel));
    analytics.SetUserProperty("current_tournament", std::to_string(d.CurrentTournament));
    analytics.SetUserProperty("unlocked_characters", std::to_string(owned(d.UnlockedCharacters)));
    analytics.SetUserProperty("unlocked_hats", std::to_string(owned(d.UnlockedHats)));
}

} // namespace game
