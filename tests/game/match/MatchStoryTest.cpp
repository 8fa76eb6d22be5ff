// The match story's lines: the JSON form that tests and tools parse, and the plain words of a headless run.
#include "game/match/MatchStory.h"

#include "tests/support/TestWorld.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using game::MatchStory;

namespace {

// Sample record that each test starts from. The expected texts below spell out these values, so a
// change here has to be made there too. Tournament and round count from zero.
MatchStory::RoundRecord Round() {
    MatchStory::RoundRecord r;
    r.level = 2;
    r.country = "Turkey";
    r.tournament = 1;
    r.type = 3;
    r.round = 4;
    r.rounds = 5;
    r.question = "Which city is the capital?";
    r.answers = {"Ankara", "Istanbul"};
    r.right = 0;
    r.picture = true;
    r.playerAnswer = 0;
    // Has to come out as 2.9 in the JSON, without the extra digits a float shows when widened to
    // double, and as 2.90 in the plain words.
    r.playerSeconds = 2.9f;
    r.bots = {{"Mia", 1}, {"Kemal", 0}};
    r.eliminated = {"Mia"};
    r.gems = 150;
    return r;
}

} // namespace

TEST(MatchStoryTest, RoundAndMatchEndLinesHaveTheDocumentedKeysInOrder) {
    // Compared as raw text, so a reordered key fails even though the JSON would mean the same. The
    // record's `rounds` has no key in this line.
    EXPECT_EQ(
        MatchStory::RoundJson(Round()),
        R"({"event":"round","level":2,"country":"Turkey","tournament":1,"type":3,"round":4,)"
        R"("question":"Which city is the capital?","answers":["Ankara","Istanbul"],"right":0,"picture":true,)"
        R"("player":{"answer":0,"seconds":2.9},"bots":[{"name":"Mia","answer":1},{"name":"Kemal","answer":0}],)"
        R"("eliminated":["Mia"],"gems":150})");
    EXPECT_EQ(MatchStory::MatchEndJson("gameover", true, 75),
              R"({"event":"match_end","result":"gameover","revived":true,"gems":75})");
    // With no bots and nobody out, both keys must still hold arrays, not null, so that a reader
    // can loop over them unchecked.
    MatchStory::RoundRecord empty = Round();
    empty.bots.clear();
    empty.eliminated.clear();
    empty.playerAnswer = -1;
    auto parsed = nlohmann::json::parse(MatchStory::RoundJson(empty));
    EXPECT_TRUE(parsed["bots"].is_array());
    EXPECT_TRUE(parsed["eliminated"].is_array());
    EXPECT_EQ(parsed["player"]["answer"], -1);
}

TEST(MatchStoryTest, PlainWordsTellTheRoundAsAPersonWould) {
    std::string words = MatchStory::RoundWords(Round());
    // People count from one: tournament 1 reads as 2, and round 4 of 5 as 5/5.
    EXPECT_NE(words.find("Turkey, tournament 2, round 5/5: \"Which city is the capital?\" (with a picture)"),
              std::string::npos);
    EXPECT_NE(words.find("A) Ankara B) Istanbul; right: A"), std::string::npos);
    EXPECT_NE(words.find("you: A after 2.90 s (right)"), std::string::npos);
    // Answer indices turn into letters: Mia's 1 is B, Kemal's 0 is A.
    EXPECT_NE(words.find("bots: Mia B, Kemal A"), std::string::npos);
    EXPECT_NE(words.find("out: Mia; gems so far: 150"), std::string::npos);
    MatchStory::RoundRecord timeUp = Round();
    // The seconds stay at 2.9, so the -1 alone must select the time-up wording.
    timeUp.playerAnswer = -1;
    timeUp.eliminated.clear();
    EXPECT_NE(MatchStory::RoundWords(timeUp).find("you: no answer, time is up"), std::string::npos);
    EXPECT_NE(MatchStory::RoundWords(timeUp).find("out: nobody"), std::string::npos);
    EXPECT_EQ(MatchStory::MatchEndWords("win", false, 250), "Tournament won, 250 gems from the match.");
}

TEST(MatchStoryTest, AppendsOneLinePerEventAndKeepsEarlierLines) {
    testing_support::TestWorld world("story");
    auto file = world.DataDir() / "story.jsonl";
    {
        // The inner scope closes this stream, so its line is on disk before the story appends.
        std::ofstream earlier(file);
        earlier << "{\"event\":\"earlier\"}\n";
    }
    MatchStory::Configure(file.string(), false);
    MatchStory::WriteRound(Round());
    MatchStory::WriteMatchEnd("win", false, 150);
    // The target is static state that outlives this test, so it is set anew here.
    MatchStory::Configure("", false);
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // Stops the test here on a wrong count, since the checks below index into the list.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"event\":\"earlier\"}");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "round");
    EXPECT_EQ(lines[2], MatchStory::MatchEndJson("win", false, 150));
}
