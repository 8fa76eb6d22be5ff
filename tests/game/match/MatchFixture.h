// A headless arena for the match tests: the real "QuestionBase1" and the Game scene's stage (camera and seven
// contestants), driven by a small stand-in for the match controller that records what the arena asks of it.
#pragma once

#include "engine/core/GameObject.h"
#include "game/match/ArenaBuilder.h"
#include "game/match/BaseObject.h"
#include "game/match/GameControllerBase.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace match_tests {

class StandInController : public game::GameControllerBase {
public:
    bool botsAnswered = false;
    int finished = 0;
    std::vector<int> selected;

    void SelectAnswer(int answer) override { selected.push_back(answer); }
    void FinishQuestion() override { ++finished; }
    bool BotsAnswered() const override { return botsAnswered; }
};

class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override;
    // Advances by whole frames until `seconds` of game time passed since the call.
    void Advance(double seconds);
    double Now() const;

    testing_support::TestWorld world{"match"};
    StandInController* controller = nullptr;
    game::BaseObject* arena = nullptr;
    game::ArenaStage stage;
};

} // namespace match_tests
