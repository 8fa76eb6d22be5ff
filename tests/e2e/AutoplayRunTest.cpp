// The game played by its autoplay from a fresh install, headless, as `./run` does without a display: boot,
// Home's Play, the first level's tutorial and its tournament to the finish screen, with the match story on
// file.
#include "engine/core/AppOptions.h"
#include "engine/core/Log.h"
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

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using testing_support::LocalHttpServer;
using testing_support::TestWorld;
using Route = LocalHttpServer::Route;

namespace {

class AutoplayRun : public ::testing::Test {
protected:
    void Boot(const std::string& policy, const std::string& ads = "watch", int matches = 1) {
        server.Serve("/cloud/remote_config.json", Route::Body("{\"q_version\":\"0\"}"));
        engine::Random::Seed(3);
        story = (world.DataDir() / "story.jsonl").string();
        std::string error;
        auto options = engine::AppOptions::Parse({"--headless", "--cloud", server.Url("/cloud"), "--autoplay",
                                                  policy, "--autoplay-ads", ads, "--autoplay-matches",
                                                  std::to_string(matches), "--story", story},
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
    std::vector<std::string> memory;
    int listener = engine::Log::AddListener([&memory](engine::LogLevel, std::string_view line) {
        if (line.starts_with("Memory after match ")) {
            memory.emplace_back(line);
        }
    });
    Boot("right");
    int ends = game::MatchStory::MatchEnds();
    ASSERT_TRUE(world.StepUntil([&] { return game::MatchStory::MatchEnds() > ends; }, 60 * 200));
    world.Step(2);
    engine::Log::RemoveListener(listener);
    // The soak's memory curve: one line at the match's end, with figures (scripts/soak reads them).
    ASSERT_EQ(memory.size(), 1u);
    long long heap = 0;
    long long resident = 0;
    const std::string format =
        "Memory after match " + std::to_string(ends + 1) + ": live heap %lld KiB, resident %lld KiB.";
    ASSERT_EQ(std::sscanf(memory[0].c_str(), format.c_str(), &heap, &resident), 2) << memory[0];
    EXPECT_GT(heap, 1024);
    EXPECT_GT(resident, 1024);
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
        // Game time: the match's models are read on the loader's worker while Home's frames keep running, so
        // a loaded machine spends more of it before the match opens.
        60 * 60 * 3));
    world.Step(60 * 20);
    EXPECT_TRUE(game::GameManager::GameController()->TutorialManager->IsInTutorial());
    EXPECT_TRUE(Story().empty()) << "no round was judged and no timer ran out";
}

TEST_F(AutoplayRun, MixedDrawsAPolicyPerMatchAndPlaysIt) {
    std::vector<std::string> drawn;
    int listener = engine::Log::AddListener([&drawn](engine::LogLevel, std::string_view line) {
        const std::string_view prefix = "Autoplay: match ";
        if (line.substr(0, prefix.size()) == prefix) {
            drawn.emplace_back(line);
        }
    });
    Boot("mixed", "mixed", 3);
    ASSERT_TRUE(world.StepUntil([&] { return game::MatchStory::MatchEnds() >= 3; }, 60 * 900));
    engine::Log::RemoveListener(listener);
    ASSERT_GE(drawn.size(), 3u);
    // Each match's rounds follow the policy drawn for it: right answers for right and right-fast, never the
    // right one for wrong (the first level's tutorial answers the first question of each match itself).
    size_t match = 0;
    for (const nlohmann::json& line : Story()) {
        if (line["event"] == "match_end") {
            ++match;
            continue;
        }
        ASSERT_LT(match, drawn.size());
        const std::string& choice = drawn[match];
        EXPECT_NE(choice.find("Autoplay: match " + std::to_string(match + 1) + " plays "), std::string::npos)
            << choice;
        const bool tutorial = line["level"] == 0 && line["round"] == 0;
        if (tutorial || line["player"]["answer"] == -1) {
            continue;
        }
        if (choice.find("plays right") != std::string::npos) {
            EXPECT_EQ(line["player"]["answer"], line["right"]) << choice << ": " << line.dump();
        } else if (choice.find("plays wrong") != std::string::npos) {
            EXPECT_NE(line["player"]["answer"], line["right"]) << choice << ": " << line.dump();
        }
    }
    EXPECT_EQ(match, 3u);
}
