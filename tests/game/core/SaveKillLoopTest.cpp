// The two halves of scripts/long-check's kill loop, run only by it (disabled in ./test): one process saves
// the record over and over until the script kills it with SIGKILL at a random moment; the next boots from
// what the kill left and gives a verdict in its exit code. Both use the folder in BRELLO_LONG_CHECK_DIR.
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Settings.h"
#include "game/core/DataManager.h"
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using game::DataManager;

namespace {

std::filesystem::path Folder() {
    const char* dir = std::getenv("BRELLO_LONG_CHECK_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path();
}

int Leftovers(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& dir : {folder, folder / "data"}) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            count += it->path().filename().string().find(engine::Files::TEMP_MARKER) != std::string::npos;
        }
    }
    return count;
}

} // namespace

TEST(SaveKillLoop, DISABLED_SaveUntilKilled) {
    ASSERT_FALSE(Folder().empty()) << "set BRELLO_LONG_CHECK_DIR";
    engine::World world;
    engine::Paths::Configure(Folder(), BRELLO_SOURCE_DIR "/assets");
    game::GameData record = DataManager::Load();
    for (;;) { // the gems only grow: a boot can tell an older record from a newer one
        ++record.Gems;
        DataManager::QueueWrite(record); // on its way while the next one is queued behind it
        ++record.Gems;
        DataManager::Write(record);
        world.Step(1.0 / 60.0);
        world.TickServices(engine::FramePhase::EndOfFrame);
    }
}

TEST(SaveKillLoop, DISABLED_BootAfterTheKill) {
    ASSERT_FALSE(Folder().empty()) << "set BRELLO_LONG_CHECK_DIR";
    engine::World world;
    engine::Paths::Configure(Folder(), BRELLO_SOURCE_DIR "/assets");
    testing_support::LogCapture log;
    game::GameData record = DataManager::Load();
    EXPECT_FALSE(log.Contains("INVALID HASH!")) << "a genuine save looked tampered";
    EXPECT_TRUE(log.Contains("Hash is valid!"));
    EXPECT_FALSE(log.Contains("Restored the save record")) << "the save file was damaged";
    EXPECT_EQ(Leftovers(Folder()), 0) << "temporary files were left";
    int last = engine::Settings::GetInt("long_check_gems", 0);
    EXPECT_GE(record.Gems, last) << "progress went back";
    engine::Settings::SetInt("long_check_gems", record.Gems);
    engine::Settings::Save();
}
