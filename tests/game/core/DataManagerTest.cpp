// The save file and its digest across runs: first run, a clean reload, an edited file, a deleted digest, and
// damaged files that fall back to the last good copy instead of losing the player's progress.
#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "game/core/DataManager.h"
#include "game/core/EncryptHelper.h"
#include "game/core/GameManager.h"
#include "game/meta/ShopData.h"
#include "tests/support/TestWorld.h"

using game::DataManager;
using game::EncryptHelper;
using game::GameData;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

class DataManagerTest : public ::testing::Test {
protected:
    TestWorld world{"save"};
    const game::ShopData* shop = game::ShopData::Load();
};

} // namespace

TEST_F(DataManagerTest, FirstRunWritesTheFileAndItsDigest) {
    ASSERT_NE(shop, nullptr);
    GameData d = DataManager::Load();
    EXPECT_EQ(d.UnlockedCharacters.size(), shop->modelItems.size());
    EXPECT_EQ(d.UnlockedHats.size(), shop->hatItems.size());
    auto text = engine::Files::ReadText(DataManager::FilePath());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, d.ToJson());
    EXPECT_EQ(engine::Settings::GetString("hash"), EncryptHelper::CreateHash(*text));
    EXPECT_NE(DataManager::FilePath().find("/data/brello.json"), std::string::npos);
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
    EXPECT_TRUE(engine::Files::Exists(DataManager::FilePath() + ".damaged-1")); // kept for inspection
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
    EXPECT_EQ(EncryptHelper::CreateHash(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(EncryptHelper::CreateHash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(EncryptHelper::CreateHash("ğüşİ").size(), 64u);
    EXPECT_TRUE(EncryptHelper::VerifyHash("abc", EncryptHelper::CreateHash("abc")));
    EXPECT_TRUE(EncryptHelper::VerifyHash("anything", "initial_hash"));
    EXPECT_FALSE(EncryptHelper::VerifyHash("abd", EncryptHelper::CreateHash("abc")));
}
