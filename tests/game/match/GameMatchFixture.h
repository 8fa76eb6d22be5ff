// A whole match, headless: the app-wide managers (save record, levels, ads over the test-ad network), then
// the real Game scene over a question list the test chooses, with a seeded random source. Tests answer
// through the controller or tap the screen, step the clock and read what the HUD, the bots and the story
// show.
#pragma once

#include "game/content/Question.h"
#include "game/match/AIManager.h"
#include "game/match/GameController.h"
#include "game/match/GameOldCanvas.h"
#include "game/match/PlayerController.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace match_tests {

class GameMatchFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A question: `image` names a picture of assets/Images ("" for none).
    static game::Question Q(int id, std::vector<std::string> answers, int right,
                            const std::string& image = "");
    static std::vector<game::Question> Plain(int count, int answers = 2);
    // Loads the Game scene over these questions and steps until the first question is up; theme -1 keeps the
    // level manager's theme as the test set it.
    void Start(std::vector<game::Question> questions, int questionType = 1, int theme = 0,
               bool launch = true);

    game::GameController& C();
    game::AIManager& Bots();
    game::PlayerController& Player();
    game::GameOldCanvas& Hud();
    double Now() const;
    // Whole frames until `seconds` of game time passed.
    void Advance(double seconds);
    // Steps until the condition holds or `seconds` of game time passed; returns whether it held.
    bool Until(const std::function<bool()>& condition, double seconds = 30.0);
    // Until the round is judged and the next one is up, or the match has ended.
    bool UntilNextQuestionOrEnd();
    bool GameoverShown();
    bool FinishShown();
    // The story's JSON lines written so far.
    std::vector<nlohmann::json> Story() const;

    uint64_t seed = 7;
    testing_support::TestWorld world{"game-match"};
    std::string storyFile;
};

} // namespace match_tests
