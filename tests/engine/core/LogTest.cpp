// The log's debug level: debug lines are dropped while it is off and go to the console, the file and the
// listeners like information lines while it is on; the console's own level still applies to them.
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <utility>
#include <vector>

using engine::Log;
using engine::LogLevel;

namespace {

class LogDebugLevel : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove(file);
        ASSERT_TRUE(Log::SetFile(file));
        listener = Log::AddListener([this](LogLevel level, std::string_view line) {
            if (line.rfind("log-test ", 0) == 0) {
                heard.emplace_back(level, std::string(line));
            }
        });
    }
    void TearDown() override {
        Log::RemoveListener(listener);
        Log::SetFile("");
        Log::SetDebug(false);
        Log::SetConsoleLevel(LogLevel::Info);
    }
    std::string FileText() const {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
#ifndef __EMSCRIPTEN__
    // What one line written at `level` printed on the standard output.
    static std::string Printed(LogLevel level, const std::string& line) {
        ::testing::internal::CaptureStdout();
        Log::Write(level, line);
        return ::testing::internal::GetCapturedStdout();
    }
#endif

    // One file per test: ctest may run the two at once in separate processes.
    const std::filesystem::path file =
        std::filesystem::path(BRELLO_BINARY_DIR) / "test-data" / "log-debug" /
        (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
    int listener = 0;
    std::vector<std::pair<LogLevel, std::string>> heard;
};

} // namespace

TEST_F(LogDebugLevel, IsOffByDefaultAndWhenOnReachesTheFileAndTheListenersMarkedAsDebug) {
    EXPECT_FALSE(Log::DebugEnabled());
    Log::Debug("log-test hidden");
    Log::Info("log-test info");
    EXPECT_EQ(heard, (std::vector<std::pair<LogLevel, std::string>>{{LogLevel::Info, "log-test info"}}));
    EXPECT_EQ(FileText(), "[info] log-test info\n");

    Log::SetDebug(true);
    Log::Debug("log-test 2");
    EXPECT_EQ(heard.back(), std::make_pair(LogLevel::Debug, std::string("log-test 2")));
    EXPECT_EQ(FileText(), "[info] log-test info\n[debug] log-test 2\n");
}

// The console is the standard output, which the wasm build's test runner cannot capture.
TEST_F(LogDebugLevel, TheConsoleShowsDebugLinesWhereItShowsInformation) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no capture of the standard output under wasm";
#else
    EXPECT_EQ(Printed(LogLevel::Debug, "log-test hidden"), "");
    Log::SetDebug(true);
    EXPECT_EQ(Printed(LogLevel::Debug, "log-test 2"), "[debug] log-test 2\n");
    // A console kept to warnings (the bench's JSON on stdout) shows no debug line; the file still has it.
    Log::SetConsoleLevel(LogLevel::Warning);
    EXPECT_EQ(Printed(LogLevel::Debug, "log-test 3"), "");
    EXPECT_EQ(FileText(), "[debug] log-test 2\n[debug] log-test 3\n");
    EXPECT_EQ(heard.size(), 2u);
#endif
}
