// The language picker: the stored language marked when it opens, choosing stores the code, and closing
// restarts into the splash scene exactly when the stored code changed since the picker was first opened.
#include "game/ui/LanguageModal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/io/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/ui/LanguageTile.h"
#include "game/ui/UiKit.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::TestWorld;

namespace {

// Drives the language picker through its public calls and reads the outcome from the stored
// setting, the tile check marks and the scenes that get built. The fixture loads Home, builds the
// picker on a canvas and records each change notification as a (now, before) pair. A test then
// toggles to open, selects tiles by index and toggles again to close, which is the point where the
// restart is decided. Running the world in between lets the marks settle and lets a requested
// scene load happen.
class LanguageModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.World().Scenes().SetBuildList({{"Splash", [this](engine::Scene&) { ++splashBuilds; }, nullptr},
                                             {"Home", [](engine::Scene&) {}, nullptr}});
        // The enum value is used as an index into the build list, so the order of the list has to
        // match GameScene.
        world.World().Scenes().LoadScene(static_cast<int>(GameScene::Home));
        world.Step();
        // Cleared after the first step, so that a splash build during the setup can't pass for a
        // restart.
        splashBuilds = 0;
        engine::World::BuildScope scope(world.World());
        picker = &UiKit::BuildLanguagePicker(engine::UiFactory::CreateCanvas("HomeCanvas").Owner());
        changed = picker->LanguageChanged().AddListener(
            [this](const std::string& now, const std::string& before) { changes.emplace_back(now, before); });
    }
    // The event is reached through the class rather than the picker, and the listener captures
    // this fixture, so it is taken off before the fixture goes.
    void TearDown() override { LanguageModal::LanguageChanged().RemoveListener(changed); }

    // Whether the last toggle restarted the game: the splash scene is built in the next frame.
    bool Restarted() {
        world.Run(0.6);
        // The counter is not reset here: once a test has seen a restart, later calls also return
        // true. Expect the false answers first.
        return splashBuilds > 0;
    }
    std::vector<int> Marked() {
        std::vector<int> marked;
        for (size_t i = 0; i < picker->tiles.size(); ++i) {
            // Marks are told apart by scale, with half size as the limit, so run the world after a
            // choice before asking.
            if (picker->tiles[i]->checkMark->GetTransform().LocalScale().x > 0.5f) {
                marked.push_back(static_cast<int>(i));
            }
        }
        return marked;
    }

    TestWorld world{"language-picker"};
    LanguageModal* picker = nullptr;
    int splashBuilds = 0;
    int changed = 0;
    std::vector<std::pair<std::string, std::string>> changes;
};

} // namespace

TEST_F(LanguageModalTest, OnAFirstStartEnglishIsMarkedAndChoosingItRestartsBecauseTheCodesDiffer) {
    EXPECT_EQ(GameManager::Language(), "en");
    picker->ToggleModal();
    world.Run(0.5);
    EXPECT_TRUE(picker->Owner().ActiveSelf());
    EXPECT_EQ(picker->latestSelectedLang, "en");
    EXPECT_EQ(Marked(), (std::vector<int>{0}));
    EXPECT_EQ(picker->tiles[0]->outlineImage->Color(), LanguageTile::SELECTED_COLOR);
    EXPECT_EQ(picker->tiles[1]->outlineImage->Color(), LanguageTile::NORMAL_COLOR);
    EXPECT_NEAR(picker->backdrop->Alpha(), LanguageModal::BACKDROP_ALPHA, 1e-4f);

    picker->SelectLanguage(0);
    // Tile 0 stores "EN" while the default reads "en". The comparison respects case, so choosing
    // the language already marked still counts as a change.
    EXPECT_EQ(engine::Settings::GetString("language"), "EN");
    picker->ToggleModal();
    EXPECT_FALSE(picker->Owner().ActiveSelf());
    EXPECT_TRUE(Restarted());
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"EN", "en"}}));
}

TEST_F(LanguageModalTest, TheRestartRuleComparesTheStoredCodeAtCloseWithTheOneSeenAtTheFirstOpen) {
    const struct {
        const char* stored;
        std::vector<int> choices;
        bool restarts;
    } cases[] = {
        {"EN", {}, false},     // opened and closed
        {"EN", {1, 0}, false}, // TR, then EN again
        {"EN", {2}, true},     // DE
        {"DE", {2}, false},    // the same again
        {"de", {2}, true},     // "DE" differs from "de"
        {"XX", {}, false},     // unknown: EN is marked, nothing changes
    };
    for (const auto& c : cases) {
        // A fresh world and picker for each case, because a picker keeps its first seen code after
        // closing.
        TestWorld run("language-picker-case");
        // Stored before the first toggle, which is when the picker takes the code it later
        // compares with.
        engine::Settings::SetString("language", c.stored);
        int builds = 0;
        run.World().Scenes().SetBuildList({{"Splash", [&](engine::Scene&) { ++builds; }, nullptr},
                                           {"Home", [](engine::Scene&) {}, nullptr}});
        run.World().Scenes().LoadScene(1);
        run.Step();
        LanguageModal* modal = nullptr;
        {
            engine::World::BuildScope scope(run.World());
            modal = &UiKit::BuildLanguagePicker(engine::UiFactory::CreateCanvas("HomeCanvas").Owner());
        }
        modal->ToggleModal();
        for (int choice : c.choices) {
            modal->SelectLanguage(choice);
        }
        // The last stored code decides: with {1, 0} the setting goes EN, TR, EN and equals the
        // first one again, so nothing restarts.
        modal->ToggleModal();
        run.Run(0.2);
        EXPECT_EQ(builds > 0, c.restarts) << c.stored;
    }
}

TEST_F(LanguageModalTest, ChoosingMovesTheMarkAndReopeningKeepsTheFirstSeenLanguage) {
    // The picker was already built in SetUp, so finding FR marked shows that the setting is read
    // on opening and not on building.
    engine::Settings::SetString("language", "FR");
    picker->ToggleModal();
    world.Run(0.5);
    EXPECT_EQ(Marked(), (std::vector<int>{3}));
    picker->SelectLanguage(5);
    world.Run(0.5);
    EXPECT_EQ(Marked(), (std::vector<int>{5}));
    EXPECT_EQ(engine::Settings::GetString("language"), "NL");
    picker->SelectLanguage(9); // no such tile: nothing changes
    EXPECT_EQ(engine::Settings::GetString("language"), "NL");
    // Back to tile 3, FR: the detour over NL leaves no trace at closing.
    picker->SelectLanguage(3);
    picker->ToggleModal();
    EXPECT_FALSE(Restarted());
    picker->ToggleModal(); // opened again: still compares with "FR"
    picker->SelectLanguage(4);
    picker->ToggleModal();
    EXPECT_TRUE(Restarted());
    // One pair for four valid choices: listeners hear about the change at closing, not at each
    // selection, and the close on FR told them nothing.
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"ES", "FR"}}));
}
