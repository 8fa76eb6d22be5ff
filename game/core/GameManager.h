// The app-wide manager: made in the splash scene, it loads the save record once per run and survives every
// scene load. It holds the match state, the player's stored name, language and match count, and reports the
// player's user properties. A second copy (the splash scene entered again) destroys itself on creation.
// What the static calls hold (the record, the match state, the live manager) belongs to the current world:
// a new world (a new run, a test) loads its own record.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldService.h"
#include "game/core/GameData.h"
#include "game/core/GameState.h"

#include <memory>
#include <string>

namespace game {

class GameController;

class GameManager : public engine::Component {
public:
    // Runs before the other managers of the splash scene, which read the save record on their creation.
    int ExecutionOrder() const override { return -100; }

    static GameManager* Instance() { return Current().instance.Get(); }
    // The save record of this run. Other code changes it in place and calls DataManager::Save().
    static ::game::GameData& GameData();
    static bool HasGameData() { return Current().gameData != nullptr; }
    static ::game::GameState GameState() { return Current().state; }
    static void SetGameState(::game::GameState value) { Current().state = value; }

    // The match controller of the Game scene while one exists (it registers itself on its first frame).
    static ::game::GameController* GameController();
    static void SetGameController(::game::GameController* value);

    // Stored settings, read and written through on every access.
    static std::string PlayerName();
    static void SetPlayerName(const std::string& value);
    static std::string Language();
    static void SetLanguage(const std::string& value);
    static int Playtime();
    static void SetPlaytime(int value);
    // The theme of the current level: (CurrentLevel + 2) mod 3 (not the saved CurrentTheme field).
    static int CurrentTheme();

    // Sends gems, level, tournament and owned-item counts to the analytics service.
    void SendUserProperties();

    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Session : engine::WorldService {
        engine::Handle<GameManager> instance;
        std::unique_ptr<::game::GameData> gameData;
        ::game::GameState state = ::game::GameState::HOME;
        engine::Handle<::game::GameController> gameController;
    };
    static Session& Current();
};

} // namespace game
