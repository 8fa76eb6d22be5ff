// Cost of a shop-sized screen of UI each frame: the layout pass (grid, rectangles synced into Transforms) and
// collecting and batching the canvas's geometry, the CPU half of drawing it; and a hit test of a tap. Prints
// timings; nothing here asserts them.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

using namespace engine;

// A top bar, a title, ten buttons with labels and a grid of 40 cells with an icon and a price each.
Canvas& BuildShopScreen() {
    Canvas& canvas = UiFactory::CreateCanvas("Shop");
    auto button = UiSprites::Load("Sprites/ui/button_orange");
    auto cell = UiSprites::Load("Sprites/ui/cell");
    auto gem = UiSprites::Load("Sprites/ui/gem");
    UiFactory::CreateLabel(canvas.Owner(), "Title", "Shop: characters and hats", 80, {1000, 120});
    for (int i = 0; i < 10; ++i) {
        Button& b =
            UiFactory::CreateButton(canvas.Owner(), "Button" + std::to_string(i), button, {200, 100}, "Tab");
        b.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({-450.0f + 100.0f * i, 700.0f});
    }
    ScrollRect& grid = UiFactory::CreateScrollGrid(canvas.Owner(), "Grid", {1000, 1200}, {300, 300}, 3);
    for (int i = 0; i < 40; ++i) {
        Button& c =
            UiFactory::CreateButton(grid.Content()->Owner(), "Cell" + std::to_string(i), cell, {300, 300});
        UiFactory::CreateImage(c.Owner(), "Icon", gem, {150, 150}).SetRaycastTarget(false);
        UiFactory::CreateLabel(c.Owner(), "Price", std::to_string(250 * (i + 1)), 44, {260, 60});
    }
    return canvas;
}

void BM_UiLayoutAndGeometry(benchmark::State& state) {
    Paths::Configure((std::filesystem::temp_directory_path() / "brello-bench").string(), "");
    World world;
    Canvas& canvas = BuildShopScreen();
    UiMesh mesh;
    std::vector<uint32_t> indices;
    for (auto _ : state) {
        UiSystem::Current().Layout();
        UiRenderer::BuildCanvas(canvas, mesh);
        auto batches = mesh.BuildBatches(indices);
        benchmark::DoNotOptimize(batches.data());
    }
    state.counters["triangles"] = static_cast<double>(mesh.TriangleCount());
}
BENCHMARK(BM_UiLayoutAndGeometry)->Unit(benchmark::kMicrosecond);

// One frame of a still shop screen as the app runs it on the CPU: the world's step (its UI pass after
// OnLateUpdate), then what the UI renderer does before drawing (its layout call, the canvas list, the
// canvas's geometry, kept while nothing it draws changed).
void BM_UiStillShopFrame(benchmark::State& state) {
    Paths::Configure((std::filesystem::temp_directory_path() / "brello-bench").string(), "");
    World world;
    BuildShopScreen();
    auto& ui = world.Service<UiRenderer>();
    world.Step(1.0 / 60.0);
    for (auto _ : state) {
        world.Step(1.0 / 60.0);
        UiSystem::Current().Layout();
        for (Canvas* root : UiSystem::Current().RootCanvases()) {
            benchmark::DoNotOptimize(ui.Geometry(*root).batches.data());
        }
    }
    state.counters["builds"] = static_cast<double>(ui.GeometryBuilds());
}
BENCHMARK(BM_UiStillShopFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the geometry collected again every frame, as the renderer did before it kept it.
void BM_UiStillShopFrameRebuilt(benchmark::State& state) {
    Paths::Configure((std::filesystem::temp_directory_path() / "brello-bench").string(), "");
    World world;
    Canvas& canvas = BuildShopScreen();
    UiMesh mesh;
    std::vector<uint32_t> indices;
    world.Step(1.0 / 60.0);
    for (auto _ : state) {
        world.Step(1.0 / 60.0);
        UiSystem::Current().Layout();
        for (Canvas* root : UiSystem::Current().RootCanvases()) {
            benchmark::DoNotOptimize(root);
        }
        UiRenderer::BuildCanvas(canvas, mesh);
        benchmark::DoNotOptimize(mesh.BuildBatches(indices).data());
    }
}
BENCHMARK(BM_UiStillShopFrameRebuilt)->Unit(benchmark::kMicrosecond);

// A shop whose price labels change every frame (a counter running): the cache is built again each time.
void BM_UiShopFrameWithChangingLabel(benchmark::State& state) {
    Paths::Configure((std::filesystem::temp_directory_path() / "brello-bench").string(), "");
    World world;
    Canvas& canvas = BuildShopScreen();
    auto* title = canvas.Owner().FindChild("Title")->GetComponent<Label>();
    auto& ui = world.Service<UiRenderer>();
    world.Step(1.0 / 60.0);
    int count = 0;
    for (auto _ : state) {
        title->SetText(std::to_string(++count % 100));
        world.Step(1.0 / 60.0);
        UiSystem::Current().Layout();
        for (Canvas* root : UiSystem::Current().RootCanvases()) {
            benchmark::DoNotOptimize(ui.Geometry(*root).batches.data());
        }
    }
}
BENCHMARK(BM_UiShopFrameWithChangingLabel)->Unit(benchmark::kMicrosecond);

// The UI's share of a frame's step alone (no drawing), still and with one scroll move a frame.
void BM_UiShopStep(benchmark::State& state) {
    Paths::Configure((std::filesystem::temp_directory_path() / "brello-bench").string(), "");
    World world;
    Canvas& canvas = BuildShopScreen();
    auto* content = canvas.Owner().FindChild("Grid")->GetComponent<ScrollRect>()->Content();
    const bool moving = state.range(0) != 0;
    world.Step(1.0 / 60.0);
    float y = 0.0f;
    for (auto _ : state) {
        if (moving) {
            content->SetAnchoredPosition({0.0f, y += 1.0f});
        }
        world.Step(1.0 / 60.0);
        UiSystem::Current().Layout(); // the renderer's call
    }
}
BENCHMARK(BM_UiShopStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_UiTapHitTest(benchmark::State& state) {
    Paths::Configure((std::filesystem::temp_directory_path() / "brello-bench").string(), "");
    World world;
    BuildShopScreen();
    UiSystem::Current().Layout();
    for (auto _ : state) {
        benchmark::DoNotOptimize(EventSystem::Current().RaycastUi({540.0f, 700.0f}));
    }
}
BENCHMARK(BM_UiTapHitTest)->Unit(benchmark::kMicrosecond);

} // namespace
