// The UI renderer keeps each canvas's geometry while nothing it draws changed: a still screen over a moving
// 3D scene builds nothing, and each kind of change the canvas shows (a text, a colour, a fill, a group's
// alpha, a UI transform, the hierarchy, the screen) builds it once, with the new look in the kept vertices.
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <functional>

using ui_test::ScreenSize;

namespace {

TEST(UiGeometryCache, BuildsOncePerChangeTheCanvasShows) {
    ScreenSize screen(1080, 1920);
    testing_support::TestWorld world;
    auto& canvas = engine::UiFactory::CreateCanvas("Screen");
    auto& panel = engine::UiFactory::CreateImage(canvas.Owner(), "Panel", nullptr, {400, 200});
    auto& group = panel.Owner().AddComponent<engine::CanvasGroup>();
    auto& label = engine::UiFactory::CreateLabel(panel.Owner(), "Text", "12", 40, {300, 80});
    auto& scenery = engine::GameObject::Create("Scenery"); // a 3D object, not under any canvas
    auto& ui = world.World().Service<engine::UiRenderer>();
    auto frame = [&] {
        world.Step();
        engine::UiSystem::Current().Layout();
        return &ui.Geometry(canvas);
    };
    const auto* geometry = frame();
    const auto vertices = geometry->mesh.Vertices().size();
    ASSERT_GT(vertices, 0u);

    auto builds = ui.GeometryBuilds();
    for (int i = 0; i < 3; ++i) {
        scenery.GetTransform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        frame();
    }
    EXPECT_EQ(ui.GeometryBuilds(), builds) << "3D motion and still frames keep the UI's geometry";

    auto firstColor = [&] { return ui.Geometry(canvas).mesh.Vertices().front().color; };
    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<void()> check;
    };
    const auto startColor = firstColor();
    const Change changes[] = {
        {"a colour",
         [&] {
             panel.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
         },
         [&] { EXPECT_NE(firstColor(), startColor); }},
        {"a group's alpha", [&] { group.SetAlpha(0.5f); }, [] {}},
        {"a text", [&] { label.SetText("12345"); },
         [&] { EXPECT_GT(ui.Geometry(canvas).mesh.Vertices().size(), vertices); }},
        {"a fill", [&] { panel.SetFillAmount(0.5f); }, [] {}},
        {"a UI transform",
         [&] {
             panel.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
         },
         [] {}},
        {"the hierarchy", [&] { label.Owner().SetActive(false); },
         [&] { EXPECT_LT(ui.Geometry(canvas).mesh.Vertices().size(), vertices); }},
        {"the screen", [&] { engine::Screen::SetSize(720, 1280); }, [] {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        builds = ui.GeometryBuilds();
        change.make();
        frame();
        frame();
        EXPECT_EQ(ui.GeometryBuilds(), builds + 1);
        change.check();
    }
    // Setting what is already there is no change.
    builds = ui.GeometryBuilds();
    panel.SetColor(panel.Color());
    group.SetAlpha(group.Alpha());
    frame();
    EXPECT_EQ(ui.GeometryBuilds(), builds);
}

} // namespace
