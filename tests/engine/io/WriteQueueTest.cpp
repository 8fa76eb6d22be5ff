// The background write queue: writes land in the order they were queued, a failed one holds back the rest
// until it lands, writes of one file waiting side by side fold into one, and nothing queued is dropped when
// the queue goes.
#include "engine/io/WriteQueue.h"

#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

using engine::Files;
using engine::WriteQueue;
using testing_support::TestWorld;

namespace {

std::string Read(const std::filesystem::path& file) {
    return Files::ReadText(file).value_or("<none>");
}

// Records every rename of an atomic write, with what the other files held at that moment.
struct RenameLog {
    struct Seen {
        std::string file;
        std::vector<std::string> others;
    };
    std::vector<std::filesystem::path> files;
    std::mutex mutex;
    std::vector<Seen> seen;

    explicit RenameLog(std::vector<std::filesystem::path> watched) : files(std::move(watched)) {
        Files::SetFaultHookForTesting([this](Files::Step step, const std::filesystem::path& file) {
            if (step == Files::Step::Rename) {
                Seen entry{file.filename().string(), {}};
                for (const auto& other : files) {
                    if (other != file) {
                        entry.others.push_back(Read(other));
                    }
                }
                std::lock_guard lock(mutex);
                seen.push_back(std::move(entry));
            }
            return 0;
        });
    }
    ~RenameLog() { Files::SetFaultHookForTesting({}); }
};

} // namespace

TEST(WriteQueue, WritesLandInTheOrderTheyWereQueuedAndNeverOvertakeEachOther) {
    TestWorld world("write-queue-order");
    const auto a = world.DataDir() / "a.json";
    const auto b = world.DataDir() / "b.json";
    RenameLog log({a, b});
    {
        WriteQueue queue;
        // a1 b2 a3 b4 ... b40: at every rename of one file the other must hold the write just before.
        for (int i = 1; i <= 40; i += 2) {
            queue.Queue({{a, std::to_string(i)}, {b, std::to_string(i + 1)}});
        }
        EXPECT_TRUE(queue.Flush());
        EXPECT_FALSE(queue.Pending());
    }
    ASSERT_EQ(log.seen.size(), 40u); // each in its own batch after another file: nothing folds
    for (size_t i = 0; i < log.seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log.seen[i].file, i % 2 == 0 ? "a.json" : "b.json");
        EXPECT_EQ(log.seen[i].others[0], i == 0 ? "<none>" : std::to_string(i));
    }
    EXPECT_EQ(Read(a), "39");
    EXPECT_EQ(Read(b), "40");
}

TEST(WriteQueue, AFailedWriteHoldsBackTheLaterOnesUntilItLands) {
    TestWorld world("write-queue-failure");
    const auto a = world.DataDir() / "a.json";
    const auto b = world.DataDir() / "b.json";
    const auto c = world.DataDir() / "c.json";
    std::atomic<bool> refuseA{true};
    Files::SetFaultHookForTesting([&](Files::Step step, const std::filesystem::path& file) {
        return step == Files::Step::Rename && file == a && refuseA ? EIO : 0;
    });
    std::vector<std::string> told;
    auto tell = [&told](std::string name) {
        return [&told, name](bool landed) { told.push_back(name + (landed ? "+" : "-")); };
    };
    {
        WriteQueue queue;
        queue.Queue({{a, "1"}}, tell("a"));
        queue.Queue({{b, "2"}}, tell("b"));
        EXPECT_FALSE(queue.Flush()); // tried again, and still refused
        EXPECT_FALSE(queue.Flush());
        EXPECT_TRUE(queue.Pending());
        EXPECT_FALSE(Files::Exists(b)) << "a later write overtook a failed one";
        queue.Deliver();
        EXPECT_EQ(told, std::vector<std::string>{"a-"}); // told once, however often it was tried

        // The disk is back: the next write tries the failed one first, then lands everything in order.
        refuseA = false;
        queue.Queue({{c, "3"}}, tell("c"));
        EXPECT_TRUE(queue.Flush());
        EXPECT_EQ(Read(a), "1");
        EXPECT_EQ(Read(b), "2");
        EXPECT_EQ(Read(c), "3");
        queue.Deliver();
        EXPECT_EQ(told, (std::vector<std::string>{"a-", "a+", "b+", "c+"}));
    }
    Files::SetFaultHookForTesting({});
}

TEST(WriteQueue, WaitingWritesOfOneFileFoldAndTheEndLandsEverything) {
    TestWorld world("write-queue-fold");
    const auto head = world.DataDir() / "head.json";
    const auto a = world.DataDir() / "a.json";
    // The first write is refused until the others wait behind it.
    std::atomic<bool> refuseHead{true};
    std::atomic<int> renamesOfA{0};
    Files::SetFaultHookForTesting([&](Files::Step step, const std::filesystem::path& file) {
        if (step != Files::Step::Rename) {
            return 0;
        }
        renamesOfA += file == a;
        return file == head && refuseHead ? EIO : 0;
    });
    int done = 0;
    {
        WriteQueue queue;
        queue.Queue({{head, "h"}});
        for (int i = 1; i <= 5; ++i) {
            queue.Queue({{a, std::to_string(i)}}, [&done](bool landed) { done += landed; });
        }
        refuseHead = false;
        EXPECT_TRUE(queue.Flush());
        EXPECT_EQ(renamesOfA, 1); // a1 to a5 waited side by side: only the last was written
        EXPECT_EQ(Read(a), "5");
        queue.Deliver();
        EXPECT_EQ(done, 5); // every caller is told, though one write carried them all
        // Gone with writes still queued: they land before the queue is.
        for (int i = 6; i <= 9; ++i) {
            queue.Queue({{head, "h" + std::to_string(i)}, {a, std::to_string(i)}});
        }
    }
    Files::SetFaultHookForTesting({});
    EXPECT_EQ(Read(head), "h9");
    EXPECT_EQ(Read(a), "9");
    EXPECT_EQ(done, 5); // no callback from the queue's end
}
