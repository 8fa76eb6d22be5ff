#include "engine/io/Files.h"

#include "tests/support/TestWorld.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using engine::Files;
using testing_support::LogCapture;

namespace {

std::filesystem::path Fresh(const std::string& name) {
    auto dir = std::filesystem::path(BRELLO_BINARY_DIR) / "test-data" / ("files-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

int CountTemps(const std::filesystem::path& dir) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        count += entry.path().filename().string().find(Files::TEMP_MARKER) != std::string::npos;
    }
    return count;
}

} // namespace

TEST(Files, WritesCreateFoldersReplaceWholeAndLeaveNoTemp) {
    auto dir = Fresh("roundtrip");
    auto file = dir / "a" / "b" / "c.txt";
    ASSERT_TRUE(Files::WriteTextAtomic(file, "a much longer first version"));
    ASSERT_TRUE(Files::WriteTextAtomic(file, "short"));
    EXPECT_EQ(Files::ReadText(file), "short");

    const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0, 10, 13};
    ASSERT_TRUE(Files::WriteBytesAtomic(dir / "b.bin", bytes));
    EXPECT_EQ(Files::ReadBytes(dir / "b.bin"), bytes);

    std::string big(300 * 1024, 'x'); // several write chunks
    big[123456] = 'y';
    ASSERT_TRUE(Files::WriteTextAtomic(dir / "big.txt", big));
    EXPECT_EQ(Files::ReadText(dir / "big.txt"), big);

    ASSERT_TRUE(Files::WriteTextAtomic(dir / "empty.txt", ""));
    EXPECT_EQ(Files::ReadText(dir / "empty.txt"), "");
    EXPECT_EQ(CountTemps(dir), 0);
    EXPECT_EQ(CountTemps(dir / "a" / "b"), 0);
}

TEST(Files, FailuresAreLoggedAndReported) {
    auto dir = Fresh("failures");
    ASSERT_TRUE(Files::WriteTextAtomic(dir / "plain", "I am a file"));
    LogCapture log;

    EXPECT_FALSE(Files::ReadText(dir / "missing.txt"));
    EXPECT_TRUE(
        log.Contains("Failed to read '" + (dir / "missing.txt").string() + "': No such file or directory."));
    EXPECT_FALSE(Files::ReadBytes(dir)); // a folder is not a file
    EXPECT_TRUE(log.Contains("Failed to read '" + dir.string() + "': Is a directory."));

    EXPECT_FALSE(Files::WriteTextAtomic(dir / "plain" / "child.txt", "x")); // parent is a file
    EXPECT_FALSE(Files::WriteTextAtomic(dir, "x"));                         // target is a folder
    EXPECT_FALSE(Files::CreateFolders(dir / "plain"));
    EXPECT_EQ(log.Count("Failed to write '"), 2);
    EXPECT_EQ(log.Count("Failed to create folder '"), 1);
    EXPECT_EQ(Files::ReadText(dir / "plain"), "I am a file");
    EXPECT_EQ(CountTemps(dir), 0);
}

TEST(Files, ExistsRemoveMoveAndFolders) {
    auto dir = Fresh("ops");
    EXPECT_TRUE(Files::CreateFolders(dir / "x" / "y"));
    EXPECT_TRUE(Files::CreateFolders(dir / "x" / "y")); // already there
    ASSERT_TRUE(Files::WriteTextAtomic(dir / "one", "1"));
    ASSERT_TRUE(Files::WriteTextAtomic(dir / "two", "2"));
    EXPECT_TRUE(Files::Move(dir / "one", dir / "two"));
    EXPECT_FALSE(Files::Exists(dir / "one"));
    EXPECT_EQ(Files::ReadText(dir / "two"), "1");
    EXPECT_TRUE(Files::Remove(dir / "two"));
    EXPECT_TRUE(Files::Remove(dir / "two")); // nothing left either way
    EXPECT_FALSE(Files::Exists(dir / "two"));
    LogCapture log;
    EXPECT_FALSE(Files::Remove(dir / "x")); // not empty
    EXPECT_FALSE(Files::Move(dir / "none", dir / "other"));
    EXPECT_TRUE(log.Contains("Failed to remove '"));
    EXPECT_TRUE(log.Contains("Failed to move '"));
}

// The web build copies the data folder to the browser's storage when the count moves: every successful change
// counts, a failed one does not (a copy of nothing new would be wasted, a missed change a lost save).
TEST(Files, ChangesCountSuccessfulWritesMovesAndRemoves) {
    auto dir = Fresh("changes");
    uint64_t before = Files::Changes();
    ASSERT_TRUE(Files::WriteTextAtomic(dir / "a", "1"));
    EXPECT_EQ(Files::Changes(), before + 1);
    ASSERT_TRUE(Files::Move(dir / "a", dir / "b"));
    EXPECT_EQ(Files::Changes(), before + 2);
    ASSERT_TRUE(Files::Remove(dir / "b"));
    EXPECT_EQ(Files::Changes(), before + 3);

    LogCapture log;
    EXPECT_FALSE(Files::WriteTextAtomic(dir, "x")); // a folder
    EXPECT_FALSE(Files::Move(dir / "none", dir / "other"));
    EXPECT_EQ(Files::Changes(), before + 3);
    EXPECT_TRUE(Files::ReadText(dir / "none") == std::nullopt);
    EXPECT_EQ(Files::Changes(), before + 3); // reads change nothing
}

// The process dies after the first chunk of the new content reached the temporary file.
TEST(FilesDeathTest, CrashMidWriteKeepsTheOldFile) {
    auto dir = Fresh("crash");
    auto file = dir / "save.json";
    ASSERT_TRUE(Files::WriteTextAtomic(file, "old content"));
    ASSERT_TRUE(Files::WriteTextAtomic(dir / "save.json.other", "not a temp"));
    EXPECT_EXIT(
        {
            Files::SetWriteProbeForTesting([](const std::filesystem::path&, size_t) { ::_exit(3); });
            Files::WriteTextAtomic(file, std::string(200 * 1024, 'n'));
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(Files::ReadText(file), "old content");
    EXPECT_EQ(CountTemps(dir), 1);

    EXPECT_EQ(Files::RemoveLeftoverTemps(file), 1);
    EXPECT_EQ(CountTemps(dir), 0);
    EXPECT_TRUE(Files::Exists(dir / "save.json.other"));
    EXPECT_EQ(Files::ReadText(file), "old content");
}

TEST(Files, AReadHoldsTheFileAtItsSizeAndTakesWhatFollowsTheStatedSize) {
    auto dir = Fresh("read-size");
    std::vector<uint8_t> font(224 * 1024 + 7, 0x5a); // what a font face keeps for the run
    ASSERT_TRUE(Files::WriteBytesAtomic(dir / "face.ttf", font));
    auto read = Files::ReadBytes(dir / "face.ttf");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, font);
    EXPECT_EQ(read->capacity(), font.size()); // not the doubled buffer a grown vector keeps

    // Files the kernel states as empty still hold text, read past the stated size in several pieces.
    auto maps = Files::ReadText("/proc/self/maps");
    ASSERT_TRUE(maps);
    EXPECT_NE(maps->find("[stack]"), std::string::npos);
    EXPECT_GT(maps->size(), 4096u);
}
