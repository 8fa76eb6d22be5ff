// A window whose screen is still sleeps instead of drawing: over a second of nothing moving it draws a
// handful of frames, not sixty, and work posted from another thread wakes it. Counts, not timings: the
// machine is shared, so the bounds are wide.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "samples/Sample3d.h"
#include "tests/render/RenderFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace render_tests {
namespace {

class StillWindow : public RenderFixture {
protected:
    StillWindow() {
        fixedFrameTime = 0.0; // the wall clock, as a player's window runs
        runSeconds = 1.0;
    }
};

TEST_F(StillWindow, SleepsThroughStillFramesAndWakesForPostedWork) {
    ASSERT_TRUE(app->SleepsWhenStill());
    std::atomic<bool> ran{false};
    std::thread poster([this, &ran] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        app->GetWorld().MainThread().Post([&ran] { ran = true; });
    });
    int code = app->Run([](engine::World&) { engine::GameObject::Create("Still"); });
    poster.join();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ran.load())
        << "the post woke the sleeping loop; a loop that missed it would sleep to the end";
    EXPECT_GT(app->StillWaits(), 0);
    EXPECT_LT(app->FramesRun(), 8) << "a still second draws a few frames, not one per 1/60 s";
    EXPECT_GT(app->SecondsSlept(), 0.5);
}

TEST_F(StillWindow, SomethingThatMovesKeepsTheFramesComing) {
    int code = app->Run([this](engine::World& world) { samples::Sample3d::Build(world, app->Options()); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app->StillWaits(), 0) << "the sample's runners move every frame: no turn of the loop waits";
    EXPECT_EQ(app->SecondsSlept(), 0.0);
}

} // namespace
} // namespace render_tests
