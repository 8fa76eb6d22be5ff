// The UI's layout pass runs once per change, not once per caller: a still screen is not laid out again by the
// frame, the renderer or a tap, and each kind of change (a rectangle, a transform, the hierarchy, a grid's
// setting, the screen) brings exactly one pass with the right result. The canvas list follows its canvases.
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::UiSystem;
using ui_test::ScreenBox;
using ui_test::ScreenSize;

namespace {

TEST(UiLayoutPass, EachChangeBringsOnePassAndAStillScreenNone) {
    ScreenSize screen(1080, 1920);
    testing_support::TestWorld world;
    auto& canvas = engine::UiFactory::CreateCanvas("Screen");
    auto& panel = engine::UiFactory::CreateElement(canvas.Owner(), "Panel", {200, 100});
    auto& grid = panel.Owner().AddComponent<engine::GridLayout>();
    grid.SetCellSize({50, 50});
    grid.SetColumns(2);
    auto& cell = engine::UiFactory::CreateElement(panel.Owner(), "Cell", {10, 10});
    engine::UiFactory::CreateElement(panel.Owner(), "Other", {10, 10});
    auto& ui = UiSystem::Current();
    world.Step();

    // Still: the frame, the renderer's and the event system's calls do no work.
    auto passes = ui.LayoutPasses();
    world.Step(3);
    ui.Layout();
    engine::EventSystem::Current().Tap({5.0f, 5.0f});
    EXPECT_EQ(ui.LayoutPasses(), passes);

    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<void()> check;
    };
    const Change changes[] = {
        {"anchored position",
         [&] {
             panel.SetAnchoredPosition({100, 0});
         },
         [&] { EXPECT_NEAR(ScreenBox(panel).x, 540.0f, 0.1f); }},
        {"transform",
         [&] {
             panel.GetTransform().SetLocalPosition(panel.GetTransform().LocalPosition() -
                                                   glm::vec3(200, 0, 0));
         },
         [&] { EXPECT_NEAR(ScreenBox(panel).x, 340.0f, 0.1f); }},
        {"grid setting",
         [&] {
             grid.SetCellSize({80, 80});
         },
         [&] { EXPECT_NEAR(cell.Size().x, 80.0f, 0.1f); }},
        {"hierarchy",
         [&] {
             engine::UiFactory::CreateElement(panel.Owner(), "Third", {10, 10});
         },
         [&] { EXPECT_EQ(panel.Owner().ChildCount(), 3u); }},
        {"screen size", [&] { engine::Screen::SetSize(540, 960); },
         [&] { EXPECT_NEAR(ScreenBox(panel).z - ScreenBox(panel).x, 100.0f, 0.1f); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        passes = ui.LayoutPasses();
        change.make();
        world.Step();
        ui.Layout(); // the renderer's call: nothing new since the frame's pass
        EXPECT_EQ(ui.LayoutPasses(), passes + 1);
        change.check();
    }
}

TEST(UiLayoutPass, TheCanvasListFollowsCanvasesTheirOrderAndTheirParents) {
    testing_support::TestWorld world;
    auto& back = engine::UiFactory::CreateCanvas("Back");
    auto& front = engine::UiFactory::CreateCanvas("Front");
    auto& ui = UiSystem::Current();
    EXPECT_EQ(ui.RootCanvases(), (std::vector<engine::Canvas*>{&back, &front}));
    back.SetSortOrder(5);
    EXPECT_EQ(ui.RootCanvases(), (std::vector<engine::Canvas*>{&front, &back}));
    front.Owner().SetParent(&back.Owner()); // nested: no longer a root
    EXPECT_EQ(ui.RootCanvases(), (std::vector<engine::Canvas*>{&back}));
    auto& late = engine::UiFactory::CreateCanvas("Late");
    EXPECT_EQ(ui.RootCanvases(), (std::vector<engine::Canvas*>{&late, &back}));
    engine::Object::Destroy(&back); // the component: out of the list at once
    EXPECT_EQ(ui.RootCanvases(), (std::vector<engine::Canvas*>{&late}));
    world.Step(); // gone: the canvas nested below it is a root again
    EXPECT_EQ(ui.RootCanvases(), (std::vector<engine::Canvas*>{&front, &late}));
}

} // namespace
