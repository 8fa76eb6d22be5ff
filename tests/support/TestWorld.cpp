/*
 * Drives an engine world frame by frame from a test, with no app loop. The constructor prepares
 * the data folder, creates the world and points the engine's paths at that folder and the source
 * assets. The stepping helpers advance a frame the same way, world step first and end-of-frame
 * services after it, and differ in when they stop and how much time a frame covers. The log
 * capture stands apart: a listener fills a list that its readers share under one mutex.
 */
#include "tests/support/TestWorld.h"

#include "engine/io/Paths.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace testing_support {
namespace {

// ctest runs every test case in its own process, in parallel: each case gets a folder of its own.
std::filesystem::path FolderFor(const std::string& name) {
    std::filesystem::path path = std::filesystem::path(BRELLO_BINARY_DIR) / "test-data" / name;
    // Outside a running test there is no test info, so callers passing the same name then share
    // one folder.
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        path /= std::string(info->test_suite_name()) + "." + info->name();
    }
    return path;
}

} // namespace

TestWorld::TestWorld(const std::string& name, bool keepData) : dataDir(FolderFor(name)) {
    std::error_code ec;
    if (!keepData) {
        std::filesystem::remove_all(dataDir, ec);
    }
    std::filesystem::create_directories(dataDir, ec);
    world = std::make_unique<engine::World>();
    engine::Paths::Configure(dataDir, BRELLO_SOURCE_DIR "/assets");
}

TestWorld::~TestWorld() {
    world.reset();
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world->Step(STEP);
        world->TickServices(engine::FramePhase::EndOfFrame);
    }
}

void TestWorld::Run(double seconds) {
    // Summed steps of 1/60 can land a hair short of the target; the tiny allowance keeps that from
    // costing an extra frame.
    double end = world->GetClock().RealTime() + seconds - 1e-9;
    while (world->GetClock().RealTime() < end) {
        Step();
    }
}

bool TestWorld::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        Step();
    }
    // One last look, so a condition met by the final frame counts and a maxFrames of 0 still
    // checks once.
    return condition();
}

bool TestWorld::RunRealTimeUntil(const std::function<bool()>& condition, double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    while (!condition()) {
        const auto now = Clock::now();
        if (std::chrono::duration<double>(now - start).count() > maxSeconds) {
            return false;
        }
        world->Step(std::chrono::duration<double>(now - last).count());
        world->TickServices(engine::FramePhase::EndOfFrame);
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

LogCapture::LogCapture() {
    id = engine::Log::AddListener([this](engine::LogLevel, std::string_view line) {
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
    });
}

LogCapture::~LogCapture() {
    // The listener holds a pointer to this object, so it has to go before the mutex and the lines
    // do.
    engine::Log::RemoveListener(id);
}

bool LogCapture::Contains(const std::string& text) const {
    return Count(text) > 0;
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex);
    return lines;
}

int LogCapture::Count(const std::string& text) const {
    std::lock_guard lock(mutex);
    int count = 0;
    for (const auto& line : lines) {
        // A line counts once however often it holds the text, and an empty text matches every
        // line.
        if (line.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

} // namespace testing_support
