// The content download against a real HTTP server on 127.0.0.1: versions, unpacking, hostile entry names,
// size limits, corrupt archives, a silent server and no network.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "game/content/CloudServicesManager.h"
#include "game/content/LevelManager.h"
#include "game/content/RemoteConfigManager.h"
#include "game/content/ZipManager.h"
#include "game/core/GameManager.h"
#include "sdk/cloud/RemoteConfig.h"
#include "sdk/config/SdkConfig.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZipWriter.h"

using game::ZipManager;
using testing_support::LocalHttpServer;
using testing_support::LogCapture;
using testing_support::TestWorld;
using testing_support::ZipWriter;
using Route = LocalHttpServer::Route;

namespace {

const char* LEVELS = R"({"levels":[{"id":"1","name":"New","countryCode":"TR","tournaments":[{"id":"a","questiontype":1}]}]})";
const char* QUESTIONS = R"({"questions":[]})";

class ZipManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameManager::ResetForTesting();
        auto& config = sdk::SdkConfig::Instance();
        config.Configure(nullptr);
        config.Set("cloudAddress", server.Url("/cloud"));
        config.Set("reachability", "online");
    }

    void ServeVersion(const std::string& version) {
        server.Serve("/cloud/remote_config.json", Route::Body("{\"q_version\":\"" + version + "\"}"));
    }
    void ServePackage(const std::string& bytes) { server.Serve("/cloud/brello_country_en.zip", Route::Body(bytes)); }

    // The splash scene's download objects.
    ZipManager& Start() {
        engine::World::BuildScope scope(world.World());
        auto& cloud = engine::GameObject::Create("Cloud").AddComponent<game::CloudServicesManager>();
        auto& remote = cloud.Owner().AddComponent<game::RemoteConfigManager>();
        cloud._remoteConfigManager = &remote;
        return engine::GameObject::Create("Zip").AddComponent<ZipManager>();
    }

    // Frames of real length, so the game clock (and the 8 s deadline) keeps pace with the server's threads.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 6.0) {
        return world.RunRealTimeUntil(condition, maxSeconds);
    }

    std::string Data(const std::string& name) { return (world.DataDir() / name).string(); }

    LocalHttpServer server;
    TestWorld world{"zip"};
};

} // namespace

TEST_F(ZipManagerTest, SameVersionDownloadsNothing) {
    engine::Settings::SetString("q_version", "7");
    ServeVersion("7");
    ServePackage(ZipWriter().File("levels.json", LEVELS).Text());
    ZipManager& zip = Start();
    ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }));
    EXPECT_EQ(server.RequestCount("/cloud/brello_country_en.zip"), 0);
    EXPECT_GE(server.RequestCount("/cloud/remote_config.json"), 1);
}

TEST_F(ZipManagerTest, NewVersionIsStoredFirstThenUnpackedOverTheOldFiles) {
    engine::Settings::SetString("q_version", "7");
    ASSERT_TRUE(engine::Files::WriteTextAtomic(Data("levels.json"), "old"));
    ServeVersion("8");
    std::string package = ZipWriter()
                              .Folder("content/")
                              .File("content/levels.json", LEVELS)
                              .File("questions1.json", QUESTIONS)
                              .File("__MACOSX/._.DS_Store", "junk")
                              .File("../../escape.json", "{}")
                              .File("settings.json", "{\"hash\":\"x\"}")
                              .File("events-pending.jsonl", "{\"forged\":1}\n")
                              .Text();
    server.Serve("/cloud/brello_country_en.zip", Route::Body(package).Delay(0.3));
    LogCapture log;
    ZipManager& zip = Start();
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount("/cloud/brello_country_en.zip") > 0; }));
    EXPECT_EQ(engine::Settings::GetString("q_version"), "8"); // before the download is in
    EXPECT_EQ(zip.progress, 0);
    ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }));

    EXPECT_EQ(engine::Files::ReadText(Data("levels.json")).value_or(""), LEVELS);
    EXPECT_EQ(engine::Files::ReadText(Data("questions1.json")).value_or(""), QUESTIONS);
    EXPECT_EQ(engine::Files::ReadBytes(Data("brello_en.zip")).value_or(std::vector<uint8_t>()).size(),
              package.size());
    EXPECT_TRUE(log.Contains("Unpacking zip file entry: content/levels.json"));
    EXPECT_FALSE(engine::Files::Exists(Data("._.DS_Store")));
    EXPECT_FALSE(engine::Files::Exists(Data("content")));
    EXPECT_TRUE(engine::Files::Exists(Data("escape.json"))); // inside the data folder, by its last segment
    EXPECT_FALSE(engine::Files::Exists(world.DataDir().parent_path().parent_path() / "escape.json"));
    EXPECT_NE(engine::Settings::GetString("q_version"), ""); // the settings file was not replaced
    EXPECT_TRUE(log.Contains("Skipping zip file entry 'settings.json'"));
    EXPECT_FALSE(engine::Files::Exists(Data("events-pending.jsonl"))) << "no package feeds the analytics upload";
}

TEST_F(ZipManagerTest, OversizedPackageTakesTheFailedDownloadPath) {
    ServeVersion("2");
    ServePackage(std::string(ZipManager::MAX_DOWNLOAD_BYTES + 1, 'x'));
    LogCapture log;
    ZipManager& zip = Start();
    ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }));
    EXPECT_TRUE(log.Contains("Remote Config: load level without zip, that's an error!"));
    EXPECT_FALSE(engine::Files::Exists(Data("brello_en.zip")));
    EXPECT_EQ(engine::Settings::GetString("q_version"), "2"); // not fetched again until the version changes
}

TEST_F(ZipManagerTest, CorruptEntryUnpacksNothingAndTheDeadlineCompletes) {
    ServeVersion("3");
    ServePackage(ZipWriter().File("levels.json", LEVELS).File("questions1.json", QUESTIONS).Corrupt("questions1.json").Text());
    LogCapture log;
    ZipManager& zip = Start();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Zip file failed integrity check!"); }));
    EXPECT_EQ(zip.progress, 0);
    EXPECT_FALSE(engine::Files::Exists(Data("levels.json")));
    ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }, 10.0)); // the 8 s deadline
}

TEST_F(ZipManagerTest, SilentServerIsCutOffByTheDeadline) {
    server.Serve("/cloud/remote_config.json", Route().NeverAnswer());
    ZipManager& zip = Start();
    world.Run(7.9);
    EXPECT_EQ(zip.progress, 0);
    world.Run(0.2);
    EXPECT_EQ(zip.progress, 1);
}

TEST_F(ZipManagerTest, NoNetworkCompletesOnTheFirstFrame) {
    sdk::SdkConfig::Instance().Set("reachability", "offline");
    ServeVersion("9");
    ZipManager& zip = Start();
    world.Step();
    EXPECT_EQ(zip.progress, 1);
    world.Run(0.5);
    EXPECT_EQ(server.RequestCount("/cloud/brello_country_en.zip"), 0); // the download step never began
}

TEST_F(ZipManagerTest, FailedFetchCountsAsReadyWithVersionZero) {
    server.Serve("/cloud/remote_config.json", Route::Body("oops").Status(500));
    LogCapture log;
    ZipManager& zip = Start();
    ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }));
    EXPECT_TRUE(log.Contains("Remote Config: FetchComplete was unsuccessful"));
    EXPECT_EQ(server.RequestCount("/cloud/brello_country_en.zip"), 0); // "0" equals the stored default
}
