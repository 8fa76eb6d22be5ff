// The bot manager of the Game scene: it owns the six bot contestants of a match. On the first frame it
// decides who plays (the smart bot always; every other bot sits out with probability 0.2), gives each playing
// bot a random model and a name from the name list, lets them pop into the arena one after another and then
// launches the match. Each round its routine makes the bots answer one after another: the smart bot answers
// right (waiting for the player once it is the last bot), ordinary bots pick answer 0 or 1, and in the last
// round every bot answers wrong, so the player's last answer decides the tournament. The bots are Character
// contestants of the arena (owned by the scene); this class holds handles to them and decides what they do;
// the contestants decide how they move.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <set>
#include <string>
#include <vector>

namespace game {

class Character;
class GameController;

class AIManager : public engine::Component {
public:
    static constexpr float SIT_OUT_CHANCE = 0.2f;
    static constexpr float ENTRANCE_MIN = 0.05f;
    static constexpr float ENTRANCE_MAX = 3.5f;
    static constexpr float LAUNCH_AFTER_ENTRANCE = 0.5f;

    // Set by the scene builder: the bot contestants in their fixed order, and the text of the name list
    // ({"names": [...]}; the first entry is never given to a bot).
    std::vector<engine::Handle<Character>> bots;
    std::string botNamesJson;

    const std::vector<engine::Handle<Character>>& Bots() const { return bots; }
    // The bots still in the match, in `bots` order.
    std::vector<Character*> AliveBots() const;
    bool AllAnswered() const { return allAnswered; }
    int SmartBotIndex() const { return smartBotIndex; }
    const std::vector<std::string>& BotNames() const { return botNames; }
    // The names given to the playing bots, by bot index ("" for a bot that sits out).
    const std::vector<std::string>& GivenNames() const { return givenNames; }
    // The entrance delay of each bot (-1 for a bot that sits out), and when LaunchGame was scheduled for.
    const std::vector<float>& EntranceDelays() const { return entranceDelays; }
    float LaunchDelay() const { return launchDelay; }

    // Starts the answering routine of the current question; a routine still running from an earlier round
    // (a smart bot waiting for a player who ran out of time) is ended first, so every round has one routine.
    void AnswerAllBots();
    void ResetPositions();
    void HideAllNames();

    // The wrong answer the bots pick in the last round: the neighbour of `right` within 0..questionType.
    static int Wrong(int right, int questionType);
    // A uniform draw among start+1 .. start+end without `exclude`; -1 when nothing is left to draw.
    static int GetRandomExcluding(int start, int end, const std::set<int>& exclude);

    void OnStart() override;

private:
    void LaunchGame();
    engine::Routine AnswerAll();
    GameController* Controller() const;

    std::vector<std::string> botNames;
    std::vector<std::string> givenNames;
    std::vector<float> entranceDelays;
    float launchDelay = 0.0f;
    bool allAnswered = false;
    int questionType = 1;
    int smartBotIndex = 0;
    engine::Handle<GameController> gameController;
    engine::RoutineHandle answering;
};

} // namespace game
