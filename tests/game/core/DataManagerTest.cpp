// The save file and its digest across runs: first run, a clean reload, an edited file, a deleted digest, and
// damaged files that fall back to the last good copy instead of losing the player's progress.
#include "game/core/DataManager.h"

#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/io/SettingsStore.h"
#include "game/core/EncryptHelper.h"
#include "game/core/GameManager.h"
#include "game/core/SaveNotice.h"
#include "game/meta/ShopData.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using game::DataManager;
using game::EncryptHelper;
using game::GameData;
using testing_support::DiskFaults;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

class DataManagerTest : public ::testing::Test {
protected:
    TestWorld world{"save"};
    const game::ShopData* shop = game::ShopData::Load();
};

// The temporary files of interrupted writes in `folder` and its data/ folder.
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

// What a boot finds in `folder`: the record's gems, and whether the digest agreed.
struct Boot {
    int gems = -1;
    bool valid = false;
    bool invalid = false;
    int leftovers = -1;
};

Boot BootFrom(const std::filesystem::path& folder) {
    TestWorld world{"save-boot"};
    std::filesystem::copy(folder, world.DataDir(), std::filesystem::copy_options::recursive);
    LogCapture log;
    Boot boot;
    boot.gems = DataManager::Load().Gems;
    boot.valid = log.Contains("Hash is valid!");
    boot.invalid = log.Contains("INVALID HASH!");
    boot.leftovers = Leftovers(world.DataDir());
    return boot;
}

} // namespace

TEST(DataManagerKillTest, AKillAtAnyStepOfASaveLeavesAFileAndADigestThatAgree) {
    std::filesystem::path snapshot;
    for (int n = 1;; ++n) {
        {
            TestWorld world{"save-kill"};
            snapshot = world.DataDir().string() + "-at-kill";
            GameData d = DataManager::Load();
            d.Gems = 1;
            ASSERT_TRUE(DataManager::Write(d));
            d.Gems = 2;
            DiskFaults faults;
            faults.KillBefore(n, world.DataDir(), snapshot);
            DataManager::Write(d);
            if (!faults.Killed()) {
                EXPECT_GT(n, 3); // the save has steps to be killed between
                break;
            }
        } // the dead process's world: its settings cannot reach the disk any more (every step fails)
        Boot boot = BootFrom(snapshot);
        EXPECT_TRUE(boot.valid && !boot.invalid) << "killed before step " << n;
        EXPECT_TRUE(boot.gems == 1 || boot.gems == 2) << "killed before step " << n << ": " << boot.gems;
        EXPECT_EQ(boot.leftovers, 0) << "killed before step " << n;
    }
}

TEST(DataManagerKillTest, FailingRenamesNeverLeaveADigestOfTextThatDidNotLand) {
    // Like strace -e inject=rename:error=EIO:when=N+ on the game: from the Nth rename on, every one fails;
    // later the disk recovers and the settings store writes what it holds (on quit, say).
    for (int from = 1; from <= 6; ++from) {
        std::filesystem::path folder;
        {
            TestWorld world{"save-eio"};
            folder = world.DataDir();
            GameData d = DataManager::Load();
            d.Gems = 1;
            ASSERT_TRUE(DataManager::Write(d));
            d.Gems = 2;
            {
                DiskFaults faults;
                faults.FailFrom(DiskFaults::Step::Rename, from);
                DataManager::Write(d);
            }
        }
        Boot boot = BootFrom(folder);
        EXPECT_TRUE(boot.valid && !boot.invalid) << "renames failing from the " << from << "th";
        EXPECT_TRUE(boot.gems == 1 || boot.gems == 2) << boot.gems;
    }
}

TEST(DataManagerKillTest, SavesQueuedBackToBackLandInOrderWhereverAKillFalls) {
    // Three saves queued at once, none waiting for the one before: a kill at any later step finds a genuine
    // record, and never an older one than a kill at an earlier step found (no save overtook another).
    std::filesystem::path snapshot;
    int previous = 1;
    for (int n = 1;; ++n) {
        {
            TestWorld world{"save-kill-queued"};
            snapshot = world.DataDir().string() + "-at-kill";
            GameData d = DataManager::Load();
            d.Gems = 1;
            ASSERT_TRUE(DataManager::Write(d));
            DiskFaults faults;
            faults.KillBefore(n, world.DataDir(), snapshot);
            for (int gems = 2; gems <= 4; ++gems) {
                d.Gems = gems;
                ASSERT_TRUE(DataManager::QueueWrite(d));
            }
            engine::Settings::Save(); // waits for the queue
            if (!faults.Killed()) {
                EXPECT_GT(n, 12);
                EXPECT_EQ(previous, 4);
                break;
            }
        }
        Boot boot = BootFrom(snapshot);
        EXPECT_TRUE(boot.valid && !boot.invalid) << "killed before step " << n;
        EXPECT_GE(boot.gems, previous) << "killed before step " << n;
        EXPECT_LE(boot.gems, 4) << "killed before step " << n;
        EXPECT_EQ(boot.leftovers, 0) << "killed before step " << n;
        previous = boot.gems;
    }
}

TEST_F(DataManagerTest, SaveWritesOnceAtTheEndOfTheFrameAndQuittingWaitsForIt) {
    int fileWrites = 0; // renames onto brello.json
    engine::Files::SetFaultHookForTesting(
        [&fileWrites](engine::Files::Step step, const std::filesystem::path& file) {
            fileWrites += step == engine::Files::Step::Rename && file == DataManager::FilePath();
            return 0;
        });
    GameData& record = game::GameManager::GameData();
    ASSERT_TRUE(engine::Settings::Save());
    const int atLoad = fileWrites;
    auto stored = [] {
        return GameData::FromJson(*engine::Files::ReadText(DataManager::FilePath()), GameData(1, 1))->Gems;
    };

    record.Gems = 11;
    DataManager::Save();
    DataManager::Save();
    world.World().Step(TestWorld::STEP);
    EXPECT_EQ(fileWrites, atLoad); // not before the end of the frame
    world.World().TickServices(engine::FramePhase::EndOfFrame);
    ASSERT_TRUE(engine::Settings::Save());
    EXPECT_EQ(fileWrites, atLoad + 1); // one write for all of a frame's saves
    EXPECT_EQ(stored(), 11);

    record.Gems = 12;
    DataManager::Save();
    world.World().BroadcastQuit(); // no frame ends: quitting writes it, and waits
    EXPECT_EQ(stored(), 12);
    EXPECT_FALSE(engine::Settings::Store().HasUnsavedChanges());
    engine::Files::SetFaultHookForTesting({});
}

TEST(DataManagerQuitTest, ASaveAskedForJustBeforeTheWorldGoesIsNotLost) {
    std::filesystem::path folder;
    {
        TestWorld world{"save-teardown"};
        folder = world.DataDir();
        game::GameManager::GameData().Gems = 33;
        DataManager::Save(); // no frame, no quit: the world's end still writes it
    }
    Boot boot = BootFrom(folder);
    EXPECT_TRUE(boot.valid);
    EXPECT_EQ(boot.gems, 33);
}

TEST_F(DataManagerTest, FirstRunWritesTheFileAndItsDigest) {
    ASSERT_NE(shop, nullptr);
    GameData d = DataManager::Load();
    EXPECT_EQ(d.UnlockedCharacters.size(), shop->modelItems.size());
    EXPECT_EQ(d.UnlockedHats.size(), shop->hatItems.size());
    auto text = engine::Files::ReadText(DataManager::FilePath());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, d.ToJson());
    EXPECT_EQ(engine::Settings::GetString("hash"), EncryptHelper::CreateHash(*text));
    EXPECT_NE(DataManager::FilePath().string().find("/data/brello.json"), std::string::npos);
}

TEST_F(DataManagerTest, DigestGuardsTheFile) {
    GameData d = DataManager::Load();
    d.Gems = 40;
    DataManager::Write(d);
    {
        LogCapture log;
        EXPECT_EQ(DataManager::Load().Gems, 40);
        EXPECT_TRUE(log.Contains("Hash is valid!"));
    }
    // Edited between runs: the warning, and the edited values are used.
    auto text = *engine::Files::ReadText(DataManager::FilePath());
    text.replace(text.find("\"Gems\":40"), 9, "\"Gems\":90");
    ASSERT_TRUE(engine::Files::WriteTextAtomic(DataManager::FilePath(), text));
    {
        LogCapture log;
        EXPECT_EQ(DataManager::Load().Gems, 90);
        EXPECT_TRUE(log.Contains("INVALID HASH!"));
    }
    // Only the digest deleted: accepted.
    engine::Settings::DeleteKey("hash");
    {
        LogCapture log;
        EXPECT_EQ(DataManager::Load().Gems, 90);
        EXPECT_TRUE(log.Contains("Hash is valid!"));
    }
}

TEST_F(DataManagerTest, DamagedFileFallsBackToTheLastGoodCopy) {
    GameData d = DataManager::Load();
    d.Gems = 10;
    DataManager::Write(d);
    d.Gems = 20;
    DataManager::Write(d); // the file with 10 gems is now the backup
    ASSERT_TRUE(engine::Files::WriteTextAtomic(DataManager::FilePath(), "{\"Gems\":2")); // cut short
    LogCapture log;
    GameData restored = DataManager::Load();
    EXPECT_EQ(restored.Gems, 10);
    EXPECT_TRUE(log.Contains("Restored the save record"));
    EXPECT_TRUE(
        engine::Files::Exists(DataManager::FilePath().string() + ".damaged-1")); // kept for inspection
    // The restored record is the file again, with a matching digest.
    LogCapture again;
    EXPECT_EQ(DataManager::Load().Gems, 10);
    EXPECT_TRUE(again.Contains("Hash is valid!"));
}

TEST_F(DataManagerTest, DamagedFileWithoutBackupStartsANewRecord) {
    engine::Files::CreateFolders(world.DataDir() / "data");
    ASSERT_TRUE(engine::Files::WriteTextAtomic(DataManager::FilePath(), "garbage"));
    GameData d = DataManager::Load();
    EXPECT_EQ(d.Gems, 0);
    EXPECT_TRUE(d.UnlockedCharacters[0]);
    EXPECT_EQ(*engine::Files::ReadText(DataManager::FilePath()), d.ToJson());
}

TEST(EncryptHelperTest, DigestIsLowerCaseHexOfTheUtf8Text) {
    EXPECT_EQ(EncryptHelper::CreateHash(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(EncryptHelper::CreateHash("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(EncryptHelper::CreateHash("ğüşİ").size(), 64u);
    EXPECT_TRUE(EncryptHelper::VerifyHash("abc", EncryptHelper::CreateHash("abc")));
    EXPECT_TRUE(EncryptHelper::VerifyHash("anything", "initial_hash"));
    EXPECT_FALSE(EncryptHelper::VerifyHash("abd", EncryptHelper::CreateHash("abc")));
}

TEST(SaveNoticeTest, AnUnwritableDataFolderIsToldOnceAndTheGamePlaysOn) {
    TestWorld world{"save-notice"};
    DiskFaults faults;
    faults.FailFrom(DiskFaults::Step::Create, 1, EROFS); // nothing can be created in the data folder
    LogCapture log;
    auto& manager = engine::GameObject::Create("GameManager").AddComponent<game::GameManager>();
    world.Step(2);
    auto* notice = manager.Owner().GetComponent<game::SaveNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsShowing()); // the first run's record could not be written
    EXPECT_GE(DataManager::FailedWrites(), 1);
    EXPECT_TRUE(log.Contains("Failed to save '"));
    // It survives a scene switch, goes after its time, and a later failure does not bring it back.
    world.World().Scenes().SetBuildList({{"Empty", [](engine::Scene&) {}, nullptr}});
    world.World().Scenes().LoadScene(0);
    world.Step(2);
    EXPECT_TRUE(notice->IsShowing());
    world.Run(game::SaveNotice::SHOW_SECONDS + 0.2);
    EXPECT_FALSE(notice->IsShowing());
    game::GameManager::GameData().Gems = 5;
    DataManager::Save();
    world.Step(2);
    EXPECT_FALSE(notice->IsShowing());
    EXPECT_EQ(log.Count("Told the player that progress cannot be saved."), 1);
    EXPECT_EQ(game::GameManager::GameData().Gems, 5); // the record in memory plays on
}
