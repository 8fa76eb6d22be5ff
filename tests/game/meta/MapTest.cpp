// The world map: which countries the indices pick, the banner's share, the level list read with its
// whitespace removed, and the Map scene itself from a downloaded level list (the walk, the marks, the label,
// the way on), and its world read on the loader's worker before it opens.
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoad.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/render/Model.h"
#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/core/ScenePreloads.h"
#include "game/meta/MapCanvas.h"
#include "game/meta/MapCharacter.h"
#include "game/meta/MapController.h"
#include "game/meta/MapPart.h"
#include "tests/game/meta/MetaScreensFixture.h"

#include <gtest/gtest.h>

namespace meta_tests {
namespace {

using game::MapController;

// Checks the map's index and share arithmetic without a scene, then opens the Map scene on short
// level lists written to the test's data folder. The list and the current level must be in place
// before the scene opens, because the starting country, the marks and the walk's target follow
// from them. From there the tests step the world until the character arrives or the scene changes.
// One test holds a background load before its switch to see what has been read by then.
TEST(MapRules, IndicesAndShareDiscovered) {
    struct Case {
        int levels, parts, currentLevel;
        int currentPart, targetPart, percentage;
    };
    // Current part is (level - 1) modulo the parts, and the target is the one after it, wrapping
    // at the end. For 300 levels, 50 parts and level 120, 119 modulo 50 is 19, the target is 20,
    // and 20 of 300 is 6.67, cut to 6.
    const Case cases[] = {
        {50, 50, 1, 0, 1, 2},     // the first level just completed
        {50, 50, 50, 49, 0, 100}, // the last: the target wraps to the first country
        {50, 50, 51, 0, 1, 2},    // the second round of the world
        {12, 235, 12, 11, 12, 100}, {300, 50, 120, 19, 20, 6},
    };
    for (const Case& c : cases) {
        glm::ivec2 indices = MapController::PartIndices(c.levels, c.parts, c.currentLevel);
        EXPECT_EQ(indices, glm::ivec2(c.currentPart, c.targetPart)) << c.currentLevel;
        // The share takes the zero-based part index and counts that part as discovered: index 0 of
        // 50 gives 2, not 0.
        EXPECT_EQ(MapController::Percentage(indices.x, c.levels), c.percentage) << c.currentLevel;
    }
    // A share of 0 is shown as 1.
    EXPECT_EQ(game::MapCanvas::PercentageText(0), "DISCOVERED 1%");
    EXPECT_EQ(game::MapCanvas::PercentageText(100), "DISCOVERED 100%");
}

TEST(MapRules, TheLevelListLosesEveryWhitespace) {
    // Spaces go inside the quoted values too, not just between tokens, so a name from this list
    // has lost its word breaks.
    auto levels = MapController::ParseStripped(
        "{ \"levels\" : [ {\"id\":\"1\", \"name\":\"New  Zealand\", \"countryCode\":\" NZ\",\n"
        "  \"tournaments\":[{\"id\":\"a b\",\"questiontype\":1}]} ] }");
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->levels.size(), 1u);
    EXPECT_EQ(levels->levels[0].name, "NewZealand");
    EXPECT_EQ(levels->levels[0].countryCode, "NZ");
    EXPECT_EQ(levels->levels[0].tournaments.size(), 1u);
}

class MapSceneTest : public MetaScreensFixture {
protected:
    // Dereferenced unchecked, so the Map scene must be open.
    MapController& Map() { return *engine::GameObject::Find("MapController")->GetComponent<MapController>(); }
    // Call before opening the map. A failed write ends this helper only, not the test that called
    // it.
    void WriteLevels(const std::string& text) {
        ASSERT_TRUE(engine::Files::WriteTextAtomic(world.DataDir() / "levels.json", text));
    }
};

TEST_F(MapSceneTest, WalksFromTheCompletedCountryToTheNextAndMarksOnlyThePlayedOnes) {
    // Codes in other letter cases than the map's; names with spaces.
    WriteLevels(
        R"({"levels":[{"id":"1","name":"It aly","countryCode":"it","tournaments":[{"id":"a","questiontype":1}]},
        {"id":"2","name":"Fr ance","countryCode":"Fr","tournaments":[{"id":"a","questiontype":1}]},
        {"id":"3","name":"Ja pan","countryCode":"JP","tournaments":[{"id":"a","questiontype":1}]}]})");
    // Level 1 is the one completed: the walk starts at index 0, Italy, and heads for index 1,
    // France.
    game::GameManager::GameData().CurrentLevel = 1;
    Open(game::GameScene::Map);
    MapController& map = Map();
    ASSERT_TRUE(map.character);
    // Codes match whatever their letter case: the list has "it" and "Fr", the lookups "IT" and
    // "fr".
    game::MapPart* italy = map.FindPart("IT");
    game::MapPart* france = map.FindPart("fr");
    game::MapPart* japan = map.FindPart("JP");
    ASSERT_TRUE(italy && france && japan);
    glm::vec3 start = map.character->GetTransform().Position();
    EXPECT_NEAR(start.x, italy->GetTransform().Position().x, 1e-3f);
    EXPECT_NEAR(start.z, italy->GetTransform().Position().z, 1e-3f);
    EXPECT_NEAR(start.y, 1.85f, 1e-3f);
    // Marks stop at the completed level, so the country being walked to is still unfilled.
    EXPECT_TRUE(italy->Filled());
    EXPECT_FALSE(france->Filled());
    EXPECT_FALSE(japan->Filled());

    world.Run(1.5);
    // Seen in mid-walk, which rules out a character that simply jumps to its target.
    EXPECT_TRUE(map.character->Walking());
    ASSERT_TRUE(world.StepUntil([&] { return map.Arrived(); }, 60 * 4));
    glm::vec3 end = map.character->GetTransform().Position();
    EXPECT_NEAR(end.x, france->GetTransform().Position().x, 1e-3f);
    EXPECT_NEAR(end.z, france->GetTransform().Position().z, 1e-3f);
    auto* canvas = engine::GameObject::Find("MapCanvas")->GetComponent<game::MapCanvas>();
    // One of three levels is 33.3, cut to 33.
    EXPECT_EQ(canvas->percentageTitle->Text(), "DISCOVERED 33%");
    EXPECT_EQ(canvas->levelLabel->Text(), "PLAY FRANCE") << "the part's own name, not the level's";
    world.Run(2.6);
    ASSERT_TRUE(Tap("MapCanvas/Continue"));
    // The match loads in the background (its models on the loader's worker), then opens.
    EXPECT_TRUE(
        world.RunRealTimeUntil([&] { return Scene() == static_cast<int>(game::GameScene::Game); }, 20.0));
}

TEST_F(MapSceneTest, AfterTheLastLevelEveryCountryIsMarkedAndTheWalkGoesToTheFirst) {
    WriteLevels(
        R"({"levels":[{"id":"1","name":"A","countryCode":"IT","tournaments":[{"id":"a","questiontype":1}]},
        {"id":"2","name":"B","countryCode":"FR","tournaments":[{"id":"a","questiontype":1}]}]})");
    game::GameManager::GameData().CurrentLevel = 2;
    Open(game::GameScene::Map);
    MapController& map = Map();
    EXPECT_EQ(map._currentPartIndex, 1);
    // The index wraps at the number of countries, not of levels, so after level 2 of 2 it is 2,
    // one past the end of the list.
    EXPECT_EQ(map._targetPartIndex, 2); // the map has more countries than the list has levels
    EXPECT_TRUE(map.FindPart("IT")->Filled());
    EXPECT_TRUE(map.FindPart("FR")->Filled());
    ASSERT_TRUE(world.StepUntil([&] { return map.Arrived(); }, 60 * 5));
    // A target with no level of its own falls back to the first level's country.
    EXPECT_NEAR(map.character->GetTransform().Position().x, map.FindPart("IT")->GetTransform().Position().x,
                1e-3f);
}

TEST_F(MapSceneTest, ItsWorldIsReadOnTheLoadersWorkerWhileTheScreenBeforeItStaysUp) {
    WriteLevels(
        R"({"levels":[{"id":"1","name":"A","countryCode":"IT","tournaments":[{"id":"a","questiontype":1}]},
        {"id":"2","name":"B","countryCode":"FR","tournaments":[{"id":"a","questiontype":1}]}]})");
    game::GameManager::GameData().CurrentLevel = 1;
    const int before = Scene();
    std::shared_ptr<engine::SceneLoad> load = game::ScenePreloads::LoadMap();
    ASSERT_NE(load, nullptr);
    // Set before the world is stepped, or the scene could switch as soon as the reading is done.
    load->SetAllowActivation(false); // hold the switch to look behind the screen
    EXPECT_FALSE(engine::Resources::IsLoaded<engine::Model>("Map/World")) << "nothing read on this thread";
    // Waits in real time, since the worker's reading is not paced by the world's steps.
    ASSERT_TRUE(world.RunRealTimeUntil([&] { return load->Preloaded(); }, 20.0));
    // Everything is read by now, yet the old scene stays until activation is allowed.
    EXPECT_EQ(Scene(), before);
    EXPECT_TRUE(engine::Resources::IsLoaded<engine::Model>("Map/World"));
    load->SetAllowActivation(true);
    // Only the switch itself is left, so three steps are enough.
    ASSERT_TRUE(world.StepUntil([&] { return Scene() == static_cast<int>(game::GameScene::Map); }, 3));
    EXPECT_NE(Map().FindPart("IT"), nullptr) << "built from the copy read in the background";
}

TEST_F(MapSceneTest, WithoutADownloadedLevelListTheMapGoesHome) {
    // No WriteLevels call comes first; without a list the scene gives up within ten steps.
    Open(game::GameScene::Map);
    EXPECT_TRUE(world.StepUntil([&] { return Scene() == static_cast<int>(game::GameScene::Home); }, 10));
}

} // namespace
} // namespace meta_tests
