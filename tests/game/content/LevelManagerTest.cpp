// Level, tournament and theme selection, question preparation, pictures, and the advance after a won match.
#include "game/content/LevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "game/core/GameManager.h"
#include "sdk/analytics/EventRecorder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

using game::GameManager;
using game::LevelManager;
using game::Question;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// A level file of `count` levels "L0".."Ln" with three tournaments of the given types, countries C0..Cn.
std::string LevelFile(int count, std::vector<int> types = {1, 2, 3}) {
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        nlohmann::json tournaments = nlohmann::json::array();
        // The ids "t0", "t1" and so on repeat in each level, so a test tells levels apart by name
        // and tournaments by id.
        for (size_t t = 0; t < types.size(); ++t) {
            tournaments.push_back(
                {{"id", "t" + std::to_string(t)}, {"questiontype", types[t]}, {"round", 5}});
        }
        levels.push_back({{"id", std::to_string(i)},
                          {"name", "L" + std::to_string(i)},
                          {"countryCode", "C" + std::to_string(i)},
                          {"tournaments", tournaments}});
    }
    return nlohmann::json{{"levels", levels}}.dump();
}

// Three questions belong to C0, one of them written "c0", and one to C1. Levels from L2 on have
// none, so tests about questions stay on level 0 or 1.
std::string QuestionFile() {
    auto q = [](int id, const char* country, std::vector<std::string> answers, int right, const char* image) {
        return nlohmann::json{{"id", id},
                              {"type", 1},
                              {"title", "Q" + std::to_string(id)},
                              {"image", image},
                              {"answers", answers},
                              {"correctAnswer", right},
                              {"countryCode", country}};
    };
    // shape_7f49f0f7 is Italy's outline among the committed question pictures (their names are digests).
    nlohmann::json list = nlohmann::json::array({
        q(1, "C0", {"a", "b", "c", "d"}, 2, "folder/shape_7f49f0f7.png?x=1"),
        q(2, "c0", {"a", "b"}, 0, ""), // the country code differs only in case
        q(3, "C1", {"x", "y", "z"}, 1, "missing_picture.png"),
        q(4, "C0", {"e", "f", "g"}, 0, ""),
    });
    return nlohmann::json{{"questions", list}}.dump();
}

class LevelManagerTest : public ::testing::Test {
protected:
    // A fixed seed makes the random cuts and picks repeat from run to run.
    void SetUp() override { engine::Random::Seed(1234); }

    // Call it before Create, because the manager reads both files while it is being created. A
    // failed ASSERT in here leaves only this helper, not the calling test.
    void WriteContent(const std::string& levels, const std::string& questions) {
        ASSERT_TRUE(engine::Files::WriteTextAtomic(world.DataDir() / "levels.json", levels));
        ASSERT_TRUE(engine::Files::WriteTextAtomic(world.DataDir() / "questions1.json", questions));
    }
    // The manager has loaded its level when this returns: tests read its fields without stepping a
    // frame. The world keeps the object, so the reference is good only as long as the world and
    // the component live.
    LevelManager& Create() {
        auto& manager = engine::GameObject::Create("LevelManager").AddComponent<LevelManager>();
        return manager;
    }

    TestWorld world{"levels"};
};

} // namespace

TEST_F(LevelManagerTest, CurrentThemeFollowsTheLevel) {
    // The pairs follow (level + 2) % 3: level 0 gives 2, level 1 gives 0, and level 7 gives 9 % 3
    // = 0.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 0}, {2, 1}, {3, 2}, {7, 0}};
    for (auto [level, theme] : cases) {
        GameManager::GameData().CurrentLevel = level;
        EXPECT_EQ(GameManager::CurrentTheme(), theme) << level;
    }
}

TEST_F(LevelManagerTest, LevelsWrapAndTheThemeComesFromTheRecord) {
    WriteContent(LevelFile(5), QuestionFile());
    // With five levels, 7 wraps to index 2, hence "L2". The theme is worked out from the unwrapped
    // 7 and is 0; the wrapped 2 would give theme 1.
    GameManager::GameData().CurrentLevel = 7;
    GameManager::GameData().CurrentTournament = 1;
    LevelManager& m = Create();
    EXPECT_EQ(LevelManager::Instance(), &m);
    EXPECT_EQ(m.Level().name, "L2");
    EXPECT_EQ(m.Tournament.id, "t1");
    ASSERT_TRUE(m.activeTheme);
    EXPECT_EQ(m.activeTheme->name, "Factory"); // Theme_0
    EXPECT_FALSE(m.LevelAsset);                // the downloaded file was used
}

TEST_F(LevelManagerTest, KeepsTheCountrysQuestionsAndCutsThemForTypeTwo) {
    WriteContent(LevelFile(2), QuestionFile());
    LevelManager& m = Create(); // tournament 0 is type 1
    ASSERT_EQ(m.Questions.size(), 3u);
    EXPECT_EQ(m.Questions[0].id, 1);
    EXPECT_EQ(m.Questions[1].id, 2); // "c0" matches "C0"
    EXPECT_EQ(m.Questions[0].answers.size(), 4u);

    GameManager::GameData().CurrentTournament = 1; // type 2
    // Changing the record does nothing by itself; the questions are prepared again only by this
    // call.
    m.LoadLevel();
    ASSERT_EQ(m.Questions.size(), 3u);
    for (const Question& q : m.Questions) {
        ASSERT_EQ(q.answers.size(), 2u);
    }
    // Looked up through correctAnswer, since the cut may move the right answer: "c" stood at index
    // 2 of four and must now be at 0 or 1.
    EXPECT_EQ(m.Questions[0].answers[static_cast<size_t>(m.Questions[0].correctAnswer)], "c");
}

TEST_F(LevelManagerTest, CuttingHasEvenOddsAndPicksTheWrongAnswerUniformly) {
    std::map<std::string, int> wrongPicked;
    int rightFirst = 0;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        Question q;
        q.answers = {"a", "b", "c", "d"};
        q.correctAnswer = 1;
        LevelManager::CutToTwoAnswers(q);
        ASSERT_EQ(q.answers.size(), 2u);
        ASSERT_EQ(q.answers[static_cast<size_t>(q.correctAnswer)], "b");
        rightFirst += q.correctAnswer == 0;
        // With two answers left, 1 - correctAnswer is the index of the wrong one.
        ++wrongPicked[q.answers[static_cast<size_t>(1 - q.correctAnswer)]];
    }
    // 3000 of 6000 is expected with a standard deviation of about 39, so 250 leaves chance ample
    // room and still catches a lopsided draw. The wrong answers below expect 2000 each, with a
    // deviation of about 37.
    EXPECT_NEAR(rightFirst, draws / 2, 250);
    ASSERT_EQ(wrongPicked.size(), 3u);
    for (const auto& [answer, count] : wrongPicked) {
        EXPECT_NEAR(count, draws / 3, 250) << answer;
    }
    Question single;
    single.answers = {"only"};
    LevelManager::CutToTwoAnswers(single); // no endless redraw
    EXPECT_EQ(single.answers.size(), 1u);
}

TEST_F(LevelManagerTest, PicturesLoadByStemAndMissingOnesAreLogged) {
    WriteContent(LevelFile(2), QuestionFile());
    LogCapture log;
    GameManager::GameData().CurrentLevel = 0;
    LevelManager& m = Create();
    // Pictures arrive over several frames, so the sprites can be checked only once loading has
    // ended.
    EXPECT_TRUE(world.StepUntil([&] { return !m.IsLoadingImages(); }, 10));
    EXPECT_NE(m.Questions[0].imageSprite, nullptr);
    EXPECT_EQ(m.Questions[1].imageSprite, nullptr);

    GameManager::GameData().CurrentLevel = 1;
    // The only question of level 1 names a picture that does not exist. Loading must still come to
    // an end, and the log line is the evidence.
    m.LoadLevel();
    world.StepUntil([&] { return !m.IsLoadingImages(); }, 10);
    EXPECT_TRUE(log.Contains("Error loading image from path Images/missing_picture: Sprite not found."));
}

TEST_F(LevelManagerTest, WinningAdvancesTournamentsThenLevelsWithBothEvents) {
    WriteContent(LevelFile(10), QuestionFile());
    auto& d = GameManager::GameData();
    d.CurrentTournament = 1;
    LevelManager& m = Create();
    // Starts at the second of three tournaments: this win leads to the third, and no event is due
    // because the level is not finished.
    m.NextTournament();
    EXPECT_EQ(d.CurrentLevel, 0);
    EXPECT_EQ(d.CurrentTournament, 2);
    EXPECT_TRUE(sdk::EventRecorder::Instance().ReadAll().empty());

    m.NextTournament();
    EXPECT_EQ(d.CurrentLevel, 1);
    EXPECT_EQ(d.CurrentTournament, 0);
    EXPECT_EQ(m.Level().name, "L1");
    auto events = sdk::EventRecorder::Instance().ReadAll();
    ASSERT_EQ(events.size(), 2u);
    // Event names count levels from one, so finishing index 0 reports level 1.
    EXPECT_EQ(events[0]["name"], "level1_completed");
    EXPECT_EQ(events[1]["progression"], "Level_1");
    EXPECT_EQ(events[1]["status"], "complete");

    d.CurrentLevel = 9; // the last level: its first win completes it
    d.CurrentTournament = 0;
    m.LoadLevel();
    m.NextTournament();
    // The record runs on past the ten levels while the lookup wraps: 10 % 10 is 0.
    EXPECT_EQ(d.CurrentLevel, 10);
    EXPECT_EQ(d.CurrentTournament, 0);
    EXPECT_EQ(m.Level().name, "L0"); // wraps to the first
}

TEST_F(LevelManagerTest, DamagedDownloadsFallBackToTheBuiltInContent) {
    WriteContent("{\"levels\": [", "not json");
    LogCapture log;
    GameManager::GameData().CurrentTournament = 99; // beyond the level's list
    LevelManager& m = Create();
    EXPECT_TRUE(log.Contains("Failed to parse 'levels.json'"));
    EXPECT_TRUE(log.Contains("Failed to parse 'questions1.json'"));
    // Each of the two files falls back separately, with one line each.
    EXPECT_EQ(log.Count("using the built-in content"), 2);
    ASSERT_TRUE(m.LevelAsset);
    ASSERT_FALSE(m.levelList.levels.empty());
    // Tournament 99 is brought back to the last one the level has.
    EXPECT_EQ(m.Tournament.id, m.Level().tournaments.back().id);
    EXPECT_FALSE(m.Questions.empty());
}

TEST_F(LevelManagerTest, ASecondManagerDestroysItself) {
    WriteContent(LevelFile(2), QuestionFile());
    LevelManager& first = Create();
    // A handle rather than a pointer, because the second object goes away in the next step and the
    // handle then tests false.
    engine::Handle<engine::GameObject> second(&Create().Owner());
    world.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(LevelManager::Instance(), &first);
}
