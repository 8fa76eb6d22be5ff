// The game played by its autoplay from a fresh install, headless, as `./run` does without a display: boot,
// Home's Play, the first level's tutorial and its tournament to the finish screen, with the match story on
// file.
#include "engine/app/AppOptions.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/content/LevelManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/match/GameController.h"
#include "game/match/MatchStory.h"
#include "game/match/TutorialManager.h"
#include "game/scenes/GameBoot.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using testing_support::LocalHttpServer;
using testing_support::TestWorld;
using Route = LocalHttpServer::Route;

namespace {

class AutoplayRun : public ::testing::Test {
protected:
    void Boot(const std::string& policy) {
        server.Serve("/cloud/remote_config.json", Route::Body("{\"q_version\":\"0\"}"));
        engine::Random::Seed(3);
        story = (world.DataDir() / "story.jsonl").string();
        std::string error;
        auto options = engine::AppOptions::Parse({"--headless", "--cloud", server.Url("/cloud"), "--autoplay",
                                                  policy, "--autoplay-matches", "1", "--story", story},
                                                 game::GameOptions::Layers(), error);
        ASSERT_EQ(error, "");
        game::GameBoot::Start(world.World(), options);
    }
    void TearDown() override { game::MatchStory::Configure("", false); }
    std::vector<nlohmann::json> Story() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(story);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    LocalHttpServer server;
    TestWorld world{"autoplay-run"};
    std::string story;
};

} // namespace

TEST_F(AutoplayRun, RightPlaysTheFirstTournamentThroughTheTutorialToAWin) {
    Boot("right");
    int ends = game::MatchStory::MatchEnds();
    ASSERT_TRUE(world.StepUntil([&] { return game::MatchStory::MatchEnds() > ends; }, 60 * 200));
    auto lines = Story();
    ASSERT_GE(lines.size(), 2u);
    size_t rounds = lines.size() - 1;
    EXPECT_EQ(rounds, game::LevelManager::Instance()->Questions.size());
    for (size_t i = 0; i < rounds; ++i) {
        EXPECT_EQ(lines[i]["event"], "round");
        EXPECT_EQ(lines[i]["round"], static_cast<int>(i));
        EXPECT_EQ(lines[i]["player"]["answer"], lines[i]["right"]);
        EXPECT_EQ(lines[i]["level"], 0);
    }
    EXPECT_EQ(lines.back()["event"], "match_end");
    EXPECT_EQ(lines.back()["result"], "win");
    EXPECT_EQ(lines.back()["revived"], false);
    EXPECT_GT(lines.back()["gems"].get<int>(), 0);
}

TEST_F(AutoplayRun, NoneWaitsAtTheTutorialsAnswerStepAsAPlayerWould) {
    Boot("none");
    ASSERT_TRUE(world.StepUntil(
        [] {
            auto* controller = game::GameManager::GameController();
            return controller != nullptr && controller->TutorialManager &&
                   controller->TutorialManager->Step() == 3;
        },
        60 * 60));
    world.Step(60 * 20);
    EXPECT_TRUE(game::GameManager::GameController()->TutorialManager->IsInTutorial());
    EXPECT_TRUE(Story().empty()) << "no round was judged and no timer ran out";
}
