// Sliders and progress fills, grids, and the tween helpers of UI properties.
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using ui_test::ExpectBox;
using ui_test::ScreenBox;

// Traces one slider through set values, a reversed direction, taps and whole numbers. The
// listener's log is compared once at the end, so a missing or an extra notification anywhere on
// the way fails the last check.
TEST(UiWidgetsTest, SliderFillSpansItsValueAndFollowsThePointer) {
    testing_support::TestWorld world("ui");
    ui_test::ScreenSize screen(1080, 1920);
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    Slider& slider = UiFactory::CreateSlider(canvas.Owner(), "Progress", nullptr, nullptr, {800, 60});
    std::vector<float> seen;
    slider.OnValueChanged().AddListener([&](float v) { seen.push_back(v); });
    slider.SetValue(0.25f);
    // The 800 x 60 slider sits centred on the 1080 x 1920 screen and covers x 140 to 940, y 930 to
    // 990. A quarter of 800 is 200, so the fill ends at 340.
    ExpectBox(ScreenBox(*slider.FillRect()), {140, 930, 340, 990});
    slider.SetValue(7.0f); // clamped
    EXPECT_EQ(slider.Value(), 1.0f);
    slider.SetDirection(SliderDirection::RightToLeft);
    slider.SetValue(0.5f);
    ExpectBox(ScreenBox(*slider.FillRect()), {540, 930, 940, 990});
    // Turned back before the taps, since the tap positions below are measured from the left edge.
    slider.SetDirection(SliderDirection::LeftToRight);

    EventSystem::Current().Tap({140 + 600, 960}); // three quarters along
    EXPECT_NEAR(slider.Value(), 0.75f, 1e-4f);
    // 0.75 lies inside 0 to 10, so the wider range alone adds no entry to the log.
    slider.SetRange(0, 10);
    slider.SetWholeNumbers(true);
    // 330 of 800 pixels is 0.4125 of the range, so 4.125, which rounds to 4.
    EventSystem::Current().Tap({140 + 330, 960});
    EXPECT_EQ(slider.Value(), 4.0f);
    // A tap at the right end would otherwise give 10; the value stays at 4 and the listener hears
    // nothing.
    slider.SetInteractable(false);
    EventSystem::Current().Tap({140 + 800, 960});
    EXPECT_EQ(slider.Value(), 4.0f);
    EXPECT_EQ(seen,
              (std::vector<float>{0.25f, 1.0f, 0.5f, 0.75f, 1.0f, 4.0f})); // whole numbers round 0.75 up
}

TEST(UiWidgetsTest, GridPlacesCellsRowByRowAndGrowsWithThem) {
    testing_support::TestWorld world("ui");
    ui_test::ScreenSize screen(1080, 1920);
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    RectTransform& content = UiFactory::CreateElement(canvas.Owner(), "Content", {900, 100});
    content.SetPivot({0.5f, 1.0f});
    auto& grid = content.Owner().AddComponent<GridLayout>();
    grid.SetCellSize({200, 150});
    grid.SetSpacing({50, 30});
    grid.SetPadding({0, 10, 0, 10});
    grid.SetFitHeight(true);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) {
        cells.push_back(&UiFactory::CreateElement(content.Owner(), "Cell", {10, 10}));
    }
    cells[5]->Owner().SetActive(false); // hidden cells leave no gap
    // Layout is run by hand because this test steps no frame.
    UiSystem::Current().Layout();
    EXPECT_EQ(grid.ColumnCount(), 3); // 3 x 200 + 2 x 50 fits 900, 4 would not
    // Six visible cells in three columns make two rows: 10 + 150 + 30 + 150 + 10 = 350.
    EXPECT_NEAR(content.Size().y, 10 + 2 * 150 + 30 + 10, 1e-3f);
    float top = ScreenBox(content).w;
    EXPECT_NEAR(top, 960.0f, 1e-3f); // grown downwards from its pivot at the top
    // The content's left edge is at 540 - 450 = 90. A row is 700 wide, so the 200 left over are
    // split evenly and the first column starts at 190.
    float left = 540 - 450 + (900 - 700) * 0.5f;
    ExpectBox(ScreenBox(*cells[0]), {left, top - 10 - 150, left + 200, top - 10});
    ExpectBox(ScreenBox(*cells[4]), {left + 250, top - 10 - 330, left + 450, top - 190});
    // The seventh cell moves up into the hidden one's slot, the third column of the second row.
    ExpectBox(ScreenBox(*cells[6]), {left + 500, top - 10 - 330, left + 700, top - 190});
}

TEST(UiWidgetsTest, TweensOfSizePositionColourAlphaAndFill) {
    testing_support::TestWorld world("ui");
    ui_test::ScreenSize screen(1080, 1920);
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    UiImage& frame = UiFactory::CreateImage(canvas.Owner(), "Frame", nullptr, {100, 100});
    auto& group = frame.Owner().AddComponent<CanvasGroup>();
    bool zoomed = false;
    UiTweens::Size(frame.GetRectTransform(), {400, 400}, 0.4f).SetEase(Ease::OutBack).OnComplete([&] {
        zoomed = true;
    });
    UiTweens::AnchoredPositionY(frame.GetRectTransform(), 300.0f, 0.5f);
    UiTweens::Color(frame, {0, 1, 0.2f, 1}, 1.0f);
    UiTweens::Fill(frame, 0.3f, 0.5f);
    UiTweens::Alpha(group, 0.0f, 0.5f);
    // The size tween lasts 0.4 s, so it is still running here. Its ease can overshoot the target,
    // which is why only growth past 100 is checked.
    world.Run(0.25);
    EXPECT_GT(frame.GetRectTransform().Size().x, 100.0f);
    EXPECT_FALSE(zoomed);
    // 1.25 s in total outlasts the longest tween, the colour's 1 s.
    world.Run(1.0);
    EXPECT_TRUE(zoomed);
    EXPECT_NEAR(frame.GetRectTransform().Size().x, 400.0f, 1e-3f);
    EXPECT_NEAR(frame.GetRectTransform().AnchoredPosition().y, 300.0f, 1e-3f);
    EXPECT_EQ(frame.Color(), glm::vec4(0, 1, 0.2f, 1));
    EXPECT_NEAR(frame.FillAmount(), 0.3f, 1e-5f);
    EXPECT_NEAR(group.Alpha(), 0.0f, 1e-5f);
    // Alpha leaves the colour's other channels as they are, and stopping the image's tweens leaves its
    // scale's.
    UiTweens::Alpha(frame, 0.5f, 0.2f);
    TweenManager::Current().Scale(frame.GetTransform(), 2.0f, 0.2f);
    // Only the alpha tween counts: the scale tween's target is the transform, and the earlier
    // tweens of the image have already finished.
    EXPECT_EQ(TweenManager::Current().KillAll(&frame), 1);
    world.Run(0.5);
    EXPECT_EQ(frame.Color(), glm::vec4(0, 1, 0.2f, 1));
    EXPECT_NEAR(frame.GetTransform().LocalScale().x, 2.0f, 1e-4f);
}
