// A headless world for unit tests: its own data folder under the build tree, a fixed 1/60 s step, and helpers
// to run frames and capture log lines.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

class TestWorld {
public:
    static constexpr double STEP = 1.0 / 60.0;

    // `name` picks the data folder, <build>/test-data/<name>/<Suite.Test>, emptied first unless `keepData` (a
    // second run of the app over what the first one left).
    explicit TestWorld(const std::string& name = "default", bool keepData = false);
    ~TestWorld();

    engine::World& World() { return *world; }
    void Step(int frames = 1);
    // Steps until `seconds` of real time went by.
    void Run(double seconds);
    // Steps until the condition holds, at most `maxFrames`; returns whether it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600);
    // Steps frames as long as they really take (sleeping a little between them) until the condition holds, at
    // most `maxSeconds` of real time: for waits on other threads (a local server), with the game clock
    // keeping pace.
    bool RunRealTimeUntil(const std::function<bool()>& condition, double maxSeconds = 10.0);
    const std::filesystem::path& DataDir() const { return dataDir; }

private:
    std::filesystem::path dataDir;
    std::unique_ptr<engine::World> world;
};

// Collects every log line written while it lives. Lines arrive from any thread (a loader's, a server's) while
// the test reads them, so both sides take the lock and readers get a copy.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> Lines() const;
    bool Contains(const std::string& text) const;
    int Count(const std::string& text) const;

private:
    int id;
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

} // namespace testing_support
