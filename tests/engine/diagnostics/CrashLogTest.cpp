/*
 * Checks what a crash leaves behind on disk and on standard error. The first test opens, writes
 * and closes the log within the test process. The death tests open it and install the handlers in
 * a child process, let that child die, and then read the file from the parent. The path is what
 * the two processes share, so each case clears its folder first.
 */
#include "engine/diagnostics/CrashLog.h"

#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

#include <csignal>
#include <gtest/gtest.h>
#include <regex>
#include <stdexcept>

using engine::CrashLog;
using engine::Files;

namespace {

// Text from an earlier run would satisfy the searches, so the whole folder goes. The "logs" folder
// is not created here: opening the log has to do that.
std::filesystem::path FreshLog(const std::string& name) {
    auto dir = std::filesystem::path(BRELLO_BINARY_DIR) / "test-data" / ("crash-" + name);
    std::filesystem::remove_all(dir);
    return dir / "logs" / CrashLog::FILE_NAME;
}

std::string Contents(const std::filesystem::path& file) {
    return Files::ReadText(file).value_or("");
}

void Explode() {
    throw std::runtime_error("the save file is on fire");
}
// An exception that reaches noexcept calls std::terminate. Without it the exception would leave
// the death test's statement, which counts as a failure and not as a death.
void ExplodeWithoutCatching() noexcept {
    Explode();
}

} // namespace

TEST(CrashLog, LinesAreTimeStampedAndAppended) {
    auto file = FreshLog("lines");
    ASSERT_TRUE(CrashLog::Open(file));
    EXPECT_EQ(CrashLog::File(), file);
    CrashLog::Write("Remote Config: retrieval hasn't finished.");
    CrashLog::Close();
    EXPECT_FALSE(CrashLog::IsOpen());
    CrashLog::Write("nowhere to go"); // harmless without a file
    ASSERT_TRUE(CrashLog::Open(file));
    CrashLog::Write("Questions list is empty or not initialized.");
    CrashLog::Close();

    std::string text = Contents(file);
    // The group captures the message without its stamp, so the varying time stays out of the
    // comparison.
    std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC (.*)\n)");
    std::vector<std::string> lines;
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
        lines.push_back((*it)[1]);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Remote Config: retrieval hasn't finished.",
                                               "Questions list is empty or not initialized."}));
    EXPECT_EQ(text.find("nowhere"), std::string::npos);

    testing_support::LogCapture log;
    // A plain file stands where the log's folder would have to be, so opening must fail.
    ASSERT_TRUE(Files::WriteTextAtomic(file.parent_path() / "blocker", "x"));
    EXPECT_FALSE(CrashLog::Open(file.parent_path() / "blocker" / "crash.log"));
    EXPECT_TRUE(log.Contains("Failed to open crash log '"));
}

TEST(CrashLogDeathTest, FatalSignalsAreRecordedBeforeTheProcessEnds) {
    struct Case {
        int signal;
        const char* name;
    };
    for (Case c : {Case{SIGSEGV, "SIGSEGV"}, Case{SIGABRT, "SIGABRT"}, Case{SIGFPE, "SIGFPE"},
                   Case{SIGILL, "SIGILL"}, Case{SIGBUS, "SIGBUS"}}) {
        SCOPED_TRACE(c.name);
        auto file = FreshLog(c.name);
        // The pattern is matched against the child's standard error, the lines below read the
        // file: the crash must appear in both.
        EXPECT_DEATH(
            {
                CrashLog::Open(file);
                CrashLog::InstallHandlers();
                std::raise(c.signal);
            },
            std::string("Fatal signal ") + c.name);
        std::string text = Contents(file);
        EXPECT_NE(text.find(std::string("UTC Fatal signal ") + c.name), std::string::npos) << text;
        EXPECT_NE(text.find("Backtrace:"), std::string::npos);
    }
}

TEST(CrashLogDeathTest, AnUncaughtExceptionIsRecordedOnce) {
    auto file = FreshLog("exception");
    EXPECT_DEATH(
        {
            CrashLog::Open(file);
            CrashLog::InstallHandlers();
            ExplodeWithoutCatching();
        },
        "Uncaught exception: the save file is on fire");
    std::string text = Contents(file);
    EXPECT_NE(text.find("UTC Uncaught exception: the save file is on fire\n"), std::string::npos) << text;
    // std::terminate ends in abort, which raises SIGABRT, a signal the handlers also record when
    // it comes alone.
    EXPECT_EQ(text.find("Fatal signal"), std::string::npos) << "the abort that follows is not a second crash";
}
