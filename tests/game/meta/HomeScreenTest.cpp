// The home screen's pieces on their own: the level title, the tournament markers and the show/hide of the
// screen and of the map view's overlay.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSprites.h"
#include "game/meta/HomeController.h"
#include "game/meta/HomeOldCanvas.h"
#include "game/meta/MapOldCanvas.h"
#include "game/meta/TournamentInfo.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

TEST(HomeScreen, TheLevelTitleIsNumberedForLevelNamesAndCapitalisedForCountries) {
    const struct {
        const char* name;
        int index;
        const char* title;
    } cases[] = {
        {"Level 3", 2, "LEVEL 3"},
        {"Final Level", 6, "LEVEL 7"},
        {"Level 1", 12, "LEVEL 13"}, // the numbered form counts on past the list; only the name repeats
        {"Brazil", 0, "BRAZIL"},
        {"LEVELLER", 4, "LEVEL 5"},
        {"Côte", 1, "CôTE"}, // capitals of plain letters only; the rest is kept as written
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::HomeController::LevelTitle(c.name, c.index), c.title) << c.name;
    }
}

TEST(HomeScreen, TournamentMarkersShowPassedCurrentAndLockedAndHideTheRest) {
    TestWorld world;
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("C", 0);
    auto& info = canvas.Owner().AddComponent<game::TournamentInfo>();
    info.passedTournamentSprite = engine::UiSprites::Load("Sprites/ui/tournament_passed");
    info.currentTournamentSprite = engine::UiSprites::Load("Sprites/ui/tournament_current");
    info.lockedTournamentSprite = engine::UiSprites::Load("Sprites/ui/tournament_locked");
    for (int i = 0; i < 4; ++i) {
        info.images.emplace_back(
            &engine::UiFactory::CreateImage(canvas.Owner(), "M" + std::to_string(i), nullptr, {10, 10}));
    }
    const struct {
        int current;
        int count;
        std::vector<std::string> expected; // p, c, l, or - for hidden
    } cases[] = {
        {1, 3, {"p", "c", "l", "-"}},
        {0, 4, {"c", "l", "l", "l"}},
        {3, 3, {"p", "p", "p", "-"}}, // a tournament past the last: every marker won
        {0, 1, {"c", "-", "-", "-"}},
    };
    for (const auto& c : cases) {
        info.SetCurrentTournament(c.current, c.count);
        for (int i = 0; i < 4; ++i) {
            engine::UiImage& image = *info.images[i];
            std::string got = !image.Owner().ActiveSelf()                         ? "-"
                              : image.GetSprite() == info.passedTournamentSprite  ? "p"
                              : image.GetSprite() == info.currentTournamentSprite ? "c"
                              : image.GetSprite() == info.lockedTournamentSprite  ? "l"
                                                                                  : "?";
            EXPECT_EQ(got, c.expected[i]) << "marker " << i << " of " << c.current << "/" << c.count;
        }
    }
    // The shown markers pop in one after another: the third is still at 0 when the first has grown.
    info.SetCurrentTournament(0, 3);
    world.Step(18); // 0.3 s
    EXPECT_NEAR(info.images[0]->GetTransform().LocalScale().x, 1.0f, 0.01f);
    EXPECT_NEAR(info.images[2]->GetTransform().LocalScale().x, 0.0f, 0.01f);
}

TEST(HomeScreen, HideShrinksEveryChildThenSwitchesTheCanvasOffAndShowBringsThemBack) {
    TestWorld world;
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("HomeCanvas", 0);
    auto& screen = canvas.Owner().AddComponent<game::HomeOldCanvas>();
    screen.canvas = &canvas;
    auto& a = engine::UiFactory::CreateElement(canvas.Owner(), "A");
    auto& b = engine::UiFactory::CreateElement(canvas.Owner(), "B");
    world.Step();
    screen.Hide();
    world.Step(15);
    EXPECT_TRUE(canvas.Enabled()) << "still shrinking";
    world.Step(20);
    EXPECT_FALSE(canvas.Enabled());
    EXPECT_NEAR(a.GetTransform().LocalScale().x, 0.0f, 0.01f);
    screen.Show();
    EXPECT_TRUE(canvas.Enabled());
    world.Step(35);
    EXPECT_NEAR(b.GetTransform().LocalScale().x, 1.0f, 0.01f);
}

// The map view's overlay: its children grow in after the camera has started to swing and shrink quickly on
// the way back, and the canvas goes off just after them. A toggle back before the switch-off keeps it on.
TEST(HomeScreen, TheMapOverlayGrowsInLateAndGoesOffJustAfterShrinking) {
    TestWorld world;
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("MapCanvas", 0);
    auto& overlay = canvas.Owner().AddComponent<game::MapOldCanvas>();
    overlay.canvas = &canvas;
    auto& label = engine::UiFactory::CreateElement(canvas.Owner(), "Level1");
    label.GetTransform().SetLocalScale(glm::vec3(0.0f));
    canvas.SetEnabled(false);
    world.Step();
    overlay.Show();
    EXPECT_TRUE(canvas.Enabled());
    world.Step(27); // 0.45 s: still waiting
    EXPECT_NEAR(label.GetTransform().LocalScale().x, 0.0f, 0.01f);
    world.Step(70); // 1.6 s
    EXPECT_NEAR(label.GetTransform().LocalScale().x, 1.0f, 0.01f);

    overlay.Hide();
    world.Step(18); // 0.3 s: shrunk, the canvas still on
    EXPECT_NEAR(label.GetTransform().LocalScale().x, 0.0f, 0.01f);
    EXPECT_TRUE(canvas.Enabled());
    world.Step(12); // 0.5 s
    EXPECT_TRUE(canvas.Enabled());
    world.Step(4);
    EXPECT_FALSE(canvas.Enabled());

    overlay.Show();
    world.Step(100);
    overlay.Hide();
    world.Step(6);
    overlay.Show(); // back before the switch-off
    world.Step(120);
    EXPECT_TRUE(canvas.Enabled());
    EXPECT_NEAR(label.GetTransform().LocalScale().x, 1.0f, 0.01f);
}

TEST(HomeScreen, ShowingTheHomeScreenDuringItsHideKeepsItOn) {
    TestWorld world;
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas("HomeCanvas", 0);
    auto& screen = canvas.Owner().AddComponent<game::HomeOldCanvas>();
    screen.canvas = &canvas;
    auto& a = engine::UiFactory::CreateElement(canvas.Owner(), "A");
    world.Step();
    screen.Hide();
    world.Step(10);
    screen.Show();
    world.Step(60);
    EXPECT_TRUE(canvas.Enabled());
    EXPECT_NEAR(a.GetTransform().LocalScale().x, 1.0f, 0.01f);
}

} // namespace
