// The app's warm-up runs beside the window's making and is over before the world's first build reads what it
// decoded; it is handed the assets folder, since it must not ask the world, and what it returns hands its
// results to the world on the main thread.
#include "engine/app/App.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(AppWarmUpTest, RunsOnItsOwnThreadWithTheAssetsFolderAndEndsBeforeTheFirstBuild) {
    engine::AppOptions options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = std::filesystem::temp_directory_path() / "brello-app-warm-up-test";
    options.assetsDir = BRELLO_SOURCE_DIR "/assets";
    std::atomic<bool> finished{false};
    std::filesystem::path seen;
    std::thread::id ranOn;
    std::thread::id handedOverOn;
    engine::World* handedTo = nullptr;
    const std::thread::id main = std::this_thread::get_id();
    {
        engine::App app(options, [&](const std::filesystem::path& assets) -> engine::App::WarmUpCommit {
            seen = assets;
            ranOn = std::this_thread::get_id();
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // longer than a headless platform
            finished = true;
            return [&](engine::World& world) {
                handedTo = &world;
                handedOverOn = std::this_thread::get_id();
            };
        });
        bool finishedAtBuild = false;
        bool handedOverAtBuild = false;
        app.Run([&](engine::World&) {
            finishedAtBuild = finished.load();
            handedOverAtBuild = handedTo != nullptr;
        });
        EXPECT_TRUE(finishedAtBuild);
        EXPECT_TRUE(handedOverAtBuild);
        EXPECT_EQ(handedTo, &app.GetWorld());
        EXPECT_EQ(handedOverOn, main);
        EXPECT_EQ(app.FramesRun(), 1);
    }
    EXPECT_EQ(std::filesystem::weakly_canonical(seen),
              std::filesystem::weakly_canonical(std::filesystem::path(BRELLO_SOURCE_DIR "/assets")));
#ifndef __EMSCRIPTEN__
    EXPECT_NE(ranOn, main);
#else
    EXPECT_EQ(ranOn, main); // no threads in the browser: the same work, before the window
#endif
}

TEST(AppWarmUpTest, AnAppThatNeverRunsStillWaitsForItsWarmUpAndDropsItsHandOver) {
    engine::AppOptions options;
    options.headless = true;
    options.dataDir = std::filesystem::temp_directory_path() / "brello-app-warm-up-test";
    std::atomic<bool> finished{false};
    bool handedOver = false;
    {
        engine::App app(options, [&](const std::filesystem::path&) -> engine::App::WarmUpCommit {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
            return [&](engine::World&) { handedOver = true; };
        });
    }
    EXPECT_TRUE(finished.load());
    EXPECT_FALSE(handedOver) << "an app that never ran has no world to hand over to";
}

} // namespace
