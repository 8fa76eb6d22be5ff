// The content download against a real HTTP server on 127.0.0.1: versions, unpacking, hostile entry names,
// size limits, corrupt archives, a silent server and no network; packages that must not replace good content,
// hostile packages, failed writes, backing off from a package that keeps failing, and kills during an update.
#include "game/content/ZipManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "game/content/CloudServicesManager.h"
#include "game/content/ContentPackage.h"
#include "game/content/LevelManager.h"
#include "game/content/RemoteConfigManager.h"
#include "game/core/GameManager.h"
#include "sdk/cloud/RemoteConfig.h"
#include "sdk/config/SdkConfig.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ZipWriter.h"

#include <gtest/gtest.h>

using game::ContentPackage;
using game::ZipManager;
using testing_support::DiskFaults;
using testing_support::LocalHttpServer;
using testing_support::LogCapture;
using testing_support::TestWorld;
using testing_support::ZipWriter;
using Route = LocalHttpServer::Route;

namespace {

// The level and the question below share the country TR. A package is refused when no question
// fits a level's country, so change the two together.
const char* LEVELS =
    R"({"levels":[{"id":"1","name":"New","countryCode":"TR","tournaments":[{"id":"a","questiontype":1}]}]})";
const char* QUESTIONS = R"({"questions":[{"id":1,"title":"Q","image":"","answers":["a","b"],"correctAnswer":0,
    "countryCode":"TR"}]})";
// Content in use before an update.
const char* OLD_LEVELS =
    R"({"levels":[{"id":"1","name":"Old","countryCode":"DE","tournaments":[{"id":"a","questiontype":1}]}]})";
// The old pair shares DE, so that new questions do not match old levels; one of the refused
// packages below relies on this.
const char* OLD_QUESTIONS =
    R"({"questions":[{"id":2,"title":"Old","image":"","answers":["a","b"],"correctAnswer":1,
    "countryCode":"DE"}]})";

// Runs the download objects in a headless world against a local server. Tests first set what the
// server answers, then call Start, then run frames until the manager reports progress or a log
// line appears.
class ZipManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ConfigureCloud(); }

    // Resets the configuration before pointing it at the test's own server. Restart calls it again
    // after the new world is built.
    void ConfigureCloud() {
        auto& config = sdk::SdkConfig::Instance();
        config.Configure(nullptr);
        config.Set("cloudAddress", server.Url("/cloud"));
        config.Set("reachability", "online");
    }

    void ServeVersion(const std::string& version) {
        server.Serve("/cloud/remote_config.json", Route::Body("{\"q_version\":\"" + version + "\"}"));
    }
    // The server's name for the package differs from that of the local copy, which is kept as
    // "brello_en.zip" in the data folder.
    void ServePackage(const std::string& bytes) {
        server.Serve("/cloud/brello_country_en.zip", Route::Body(bytes));
    }

    // The splash scene's download objects.
    ZipManager& Start() {
        // Wires the config manager to the cloud object by hand, inside the build scope. Only the
        // zip manager is returned, since its progress is what the tests watch.
        engine::World::BuildScope scope(world->World());
        auto& cloud = engine::GameObject::Create("Cloud").AddComponent<game::CloudServicesManager>();
        auto& remote = cloud.Owner().AddComponent<game::RemoteConfigManager>();
        cloud._remoteConfigManager = &remote;
        return engine::GameObject::Create("Zip").AddComponent<ZipManager>();
    }

    // Frames of real length, so the game clock (and the 8 s deadline) keeps pace with the server's threads.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 6.0) {
        // The default limit of 6 s is shorter than the 8 s deadline. A test that sees progress
        // within it therefore knows that the download path finished, not the deadline. Tests about
        // the deadline pass a longer limit.
        return world->RunRealTimeUntil(condition, maxSeconds);
    }

    std::string Data(const std::string& name) { return (world->DataDir() / name).string(); }

    // The app started again: a new world over the same data folder (or, with `keepData` false, a first
    // start).
    void Restart(bool keepData = true) {
        // The old world must be gone before the new one opens the same folder; assigning alone
        // would build the new one first and have both alive for a moment.
        world.reset();
        world = std::make_unique<TestWorld>("zip", keepData);
        ConfigureCloud();
    }

    // Writes the files only. The caller also has to set "q_version", or the content counts as
    // version 0.
    void WriteOldContent() {
        ASSERT_TRUE(engine::Files::WriteTextAtomic(Data("levels.json"), OLD_LEVELS));
        ASSERT_TRUE(engine::Files::WriteTextAtomic(Data("questions1.json"), OLD_QUESTIONS));
    }
    // A missing file reads as "(none)", which matches none of the content texts, so a comparison
    // fails with a readable message.
    std::string Levels() { return engine::Files::ReadText(Data("levels.json")).value_or("(none)"); }
    std::string QuestionsText() {
        return engine::Files::ReadText(Data("questions1.json")).value_or("(none)");
    }

    // Declared before the world and so destroyed after it: the world goes down while the server is
    // still there. It also outlives Restart, so its request counts add up over several starts.
    LocalHttpServer server;
    std::unique_ptr<TestWorld> world = std::make_unique<TestWorld>("zip");
};

} // namespace

TEST_F(ZipManagerTest, SameVersionDownloadsNothing) {
    engine::Settings::SetString("q_version", "7");
    ServeVersion("7");
    // A good package is on offer, so a needless download would succeed and show up in the request
    // count.
    ServePackage(ZipWriter().File("levels.json", LEVELS).Text());
    ZipManager& zip = Start();
    ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }));
    EXPECT_EQ(server.RequestCount("/cloud/brello_country_en.zip"), 0);
    // Shows that the version was really asked for, and that the missing download is not due to a
    // fetch that never happened.
    EXPECT_GE(server.RequestCount("/cloud/remote_config.json"), 1);
}

TEST_F(ZipManagerTest, NewVersionIsUnpackedOverTheOldFilesAndStoredOnceInPlace) {
    engine::Settings::SetString("q_version", "7");
    ASSERT_TRUE(engine::Files::WriteTextAtomic(Data("levels.json"), "old"));
    ServeVersion("8");
    // Mixes entries that must land with ones that must not. Folders are dropped and only the last
    // segment of a name is kept, so "content/levels.json" becomes "levels.json". The settings
    // file, the "data" name, the pending events and the system junk are left out.
    std::string package = ZipWriter()
                              .Folder("content/")
                              .File("content/levels.json", LEVELS)
                              .File("questions1.json", QUESTIONS)
                              .File("__MACOSX/._.DS_Store", "junk")
                              .File("../../escape.json", "{}")
                              .File("settings.json", "{\"hash\":\"x\"}")
                              .File("data", "not the save folder")
                              .File("events-pending.jsonl", "{\"forged\":1}\n")
                              .Text();
    // The delay opens a gap between the request and the arrival of the package, in which the
    // stored version can still be seen unchanged.
    server.Serve("/cloud/brello_country_en.zip", Route::Body(package).Delay(0.3));
    LogCapture log;
    ZipManager& zip = Start();
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount("/cloud/brello_country_en.zip") > 0; }));
    EXPECT_EQ(engine::Settings::GetString("q_version"), "7"); // not before the package is in place
    EXPECT_EQ(zip.progress, 0);
    ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }));
    EXPECT_EQ(engine::Settings::GetString("q_version"), "8");

    EXPECT_EQ(engine::Files::ReadText(Data("levels.json")).value_or(""), LEVELS);
    EXPECT_EQ(engine::Files::ReadText(Data("questions1.json")).value_or(""), QUESTIONS);
    EXPECT_EQ(engine::Files::ReadBytes(Data("brello_en.zip")).value_or(std::vector<uint8_t>()).size(),
              package.size());
    EXPECT_TRUE(log.Contains("Unpacking zip file entry: content/levels.json"));
    EXPECT_FALSE(engine::Files::Exists(Data("._.DS_Store")));
    EXPECT_FALSE(engine::Files::Exists(Data("content")));
    EXPECT_TRUE(engine::Files::Exists(Data("escape.json"))); // inside the data folder, by its last segment
    // Two levels above the data folder is where "../../escape.json" would land if its path were
    // followed.
    EXPECT_FALSE(engine::Files::Exists(world->DataDir().parent_path().parent_path() / "escape.json"));
    EXPECT_NE(engine::Settings::GetString("q_version"), ""); // the settings file was not replaced
    EXPECT_TRUE(log.Contains("Skipping zip file entry 'settings.json'"));
    EXPECT_TRUE(log.Contains("Skipping zip file entry 'data'"));
    EXPECT_FALSE(engine::Files::Exists(Data(ContentPackage::STAGING_FOLDER)));
    EXPECT_FALSE(engine::Files::Exists(Data("events-pending.jsonl")))
        << "no package feeds the analytics upload";
}

TEST_F(ZipManagerTest, OversizedPackageTakesTheFailedDownloadPath) {
    ServeVersion("2");
    // One byte over the limit is enough to be refused.
    ServePackage(std::string(ZipManager::MAX_DOWNLOAD_BYTES + 1, 'x'));
    LogCapture log;
    ZipManager& zip = Start();
    ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }));
    EXPECT_TRUE(log.Contains("Remote Config: load level without zip, that's an error!"));
    EXPECT_FALSE(engine::Files::Exists(Data("brello_en.zip")));
    EXPECT_EQ(engine::Settings::GetString("q_version", "0"), "0"); // fetched again, after a while
    // The failed version is kept under its own key, so the back-off knows which package it applies
    // to while "q_version" stays unset.
    EXPECT_EQ(engine::Settings::GetString("q_failed_version"), "2");
}

TEST_F(ZipManagerTest, CorruptEntryUnpacksNothingAndTheDeadlineCompletes) {
    ServeVersion("3");
    // Only the second file is damaged. The levels file is intact, yet it must not be unpacked
    // either, as the integrity check covers the package as a whole.
    ServePackage(ZipWriter()
                     .File("levels.json", LEVELS)
                     .File("questions1.json", QUESTIONS)
                     .Corrupt("questions1.json")
                     .Text());
    LogCapture log;
    ZipManager& zip = Start();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Zip file failed integrity check!"); }));
    // Failing the check does not complete the step; progress waits for the deadline. Hence the
    // longer limit below, as the default 6 s would run out first.
    EXPECT_EQ(zip.progress, 0);
    EXPECT_FALSE(engine::Files::Exists(Data("levels.json")));
    ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }, 10.0)); // the 8 s deadline
}

TEST_F(ZipManagerTest, SilentServerIsCutOffByTheDeadline) {
    server.Serve("/cloud/remote_config.json", Route().NeverAnswer());
    ZipManager& zip = Start();
    double start = engine::Time::WallTime();
    ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }, 12.0));
    // Wall-clock time is measured, with 0.05 s of slack for the start being read after the manager
    // is created. The upper bound is the 12 s limit above.
    EXPECT_GE(engine::Time::WallTime() - start, ZipManager::DEADLINE_SECONDS - 0.05);
}

TEST_F(ZipManagerTest, TheDeadlineCountsWallClockTimeInAHeadlessRun) {
    // A headless run steps 1/60 s a frame as fast as it can: 8 s of its clock pass long before a slow package
    // arrives. The deadline waits for the network as long as in a window.
    ServeVersion("3");
    server.Serve(
        "/cloud/brello_country_en.zip",
        Route::Body(ZipWriter().File("levels.json", LEVELS).File("questions1.json", QUESTIONS).Text())
            .Delay(2.0));
    ZipManager& zip = Start();
    double start = engine::Time::WallTime();
    // At 1/60 s a frame, 480 steps use up 8 s of the run's clock, far sooner than the server's 2 s
    // delay ends. The 15 s bound stops the loop if progress never comes.
    while (zip.progress == 0 && engine::Time::WallTime() - start < 15.0) {
        world->Step(); // no pause between frames
    }
    EXPECT_GT(world->World().GetClock().RealTime(),
              ZipManager::DEADLINE_SECONDS);                  // the run's clock raced ahead
    EXPECT_EQ(engine::Settings::GetString("q_version"), "3"); // yet the package made it
    EXPECT_EQ(Levels(), LEVELS);
}

TEST_F(ZipManagerTest, NoNetworkCompletesOnTheFirstFrame) {
    // Set before Start, because the answer is already needed in the first frame.
    sdk::SdkConfig::Instance().Set("reachability", "offline");
    ServeVersion("9");
    ZipManager& zip = Start();
    world->Step();
    EXPECT_EQ(zip.progress, 1);
    // Runs on for a while so that a late request would still be counted.
    world->Run(0.5);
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

TEST_F(ZipManagerTest, AFailedDownloadIsFetchedAgainAfterABackOffThatGrows) {
    ServeVersion("5");
    server.Serve("/cloud/brello_country_en.zip", Route::Body("oops").Status(500));
    {
        LogCapture log;
        ZipManager& zip = Start();
        ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }));
        EXPECT_EQ(engine::Settings::GetString("q_version", "0"), "0");
        // The first failure waits 10 minutes and the second 20, as checked further down.
        EXPECT_TRUE(log.Contains(
            "Content package version '5' failed 1 time(s); it is fetched again in 10 minute(s)"));
    }
    // The next start is within the back-off: nothing is fetched.
    Restart();
    ServePackage(ZipWriter().File("levels.json", LEVELS).File("questions1.json", QUESTIONS).Text());
    server.Serve("/cloud/brello_country_en.zip", Route::Body("oops").Status(500));
    {
        LogCapture log;
        ZipManager& zip = Start();
        ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }));
        // This one request is the first start's; the server kept its count through the restart, so
        // 1 means that nothing new was fetched.
        EXPECT_EQ(server.RequestCount("/cloud/brello_country_en.zip"), 1);
        EXPECT_TRUE(log.Contains("Content package version '5' failed 1 time(s); not fetched again for"));
    }
    // Past it: fetched, failing again doubles the wait.
    engine::Settings::SetString("q_retry_at", "0");
    // A retry time of 0 lies in the past, which ends the wait without ten real minutes. It reaches
    // the new world because the data folder is kept.
    Restart();
    {
        LogCapture log;
        ZipManager& zip = Start();
        ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }));
        EXPECT_EQ(server.RequestCount("/cloud/brello_country_en.zip"), 2);
        EXPECT_TRUE(log.Contains("failed 2 time(s); it is fetched again in 20 minute(s)"));
    }
    // And once the package is good, it goes in and the failures are forgotten.
    engine::Settings::SetString("q_retry_at", "0");
    Restart();
    ServePackage(ZipWriter().File("levels.json", LEVELS).File("questions1.json", QUESTIONS).Text());
    ZipManager& zip = Start();
    // Waits for the unpacking as well as for progress, since the checks below read the unpacked
    // files and the cleared settings.
    ASSERT_TRUE(RunUntil([&] { return zip.progress == 1 && !zip.IsUnpacking(); }));
    EXPECT_EQ(engine::Settings::GetString("q_version"), "5");
    EXPECT_EQ(Levels(), LEVELS);
    EXPECT_FALSE(engine::Settings::HasKey("q_failed_version"));
    EXPECT_FALSE(engine::Settings::HasKey("q_retry_at"));
}

TEST_F(ZipManagerTest, AQuitBeforeThePackageLandsFetchesItAtTheNextStart) {
    ServeVersion("8");
    std::string package = ZipWriter().File("levels.json", LEVELS).File("questions1.json", QUESTIONS).Text();
    server.Serve("/cloud/brello_country_en.zip", Route::Body(package).Delay(3.0));
    Start();
    // Waits only until the server has seen the request; the 3 s delay then guarantees that the
    // package has not arrived when the world is torn down.
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount("/cloud/brello_country_en.zip") > 0; }));
    Restart(); // quit while the download is on its way
    EXPECT_EQ(engine::Settings::GetString("q_version", "0"), "0");
    ServePackage(package);
    ZipManager& zip = Start();
    // Waits for the version rather than for progress, because it is stored only after the files
    // are in place.
    ASSERT_TRUE(RunUntil([&] { return engine::Settings::GetString("q_version") == "8"; }));
    EXPECT_EQ(Levels(), LEVELS);
    EXPECT_EQ(QuestionsText(), QUESTIONS);
    EXPECT_EQ(zip.progress, 1);
}

TEST_F(ZipManagerTest, APackageThatWouldNotPlayOrFailsMidwayKeepsTheContentInUse) {
    const std::string badLevels = R"({"levels":[)";
    const std::string otherCountry = R"({"questions":[{"id":9,"title":"Q","image":"","answers":["a","b"],
        "correctAnswer":0,"countryCode":"FR"}]})";
    struct Case {
        std::string name;
        std::string package;
        std::string failWritesOf; // a staged file whose write fails ("": none)
        std::string reason;
    };
    // The first four packages bring both files and fail on their content. The fifth brings
    // questions alone, so they are held against the DE levels already in use, and its TR question
    // fits none. The last is a good package on a disk that fails.
    const std::vector<Case> cases = {
        {"levels that do not parse",
         ZipWriter().File("levels.json", badLevels).File("questions1.json", QUESTIONS).Text(), "",
         "levels.json: no \"levels\" array"},
        {"questions as []", ZipWriter().File("levels.json", LEVELS).File("questions1.json", "[]").Text(), "",
         "questions1.json: no \"questions\" array"},
        {"no questions",
         ZipWriter().File("levels.json", LEVELS).File("questions1.json", "{\"questions\":[]}").Text(), "",
         "no question the match can play"},
        {"questions for no level",
         ZipWriter().File("levels.json", LEVELS).File("questions1.json", otherCountry).Text(), "",
         "no question for any country"},
        {"only new questions for the old levels", ZipWriter().File("questions1.json", QUESTIONS).Text(), "",
         "no question for any country"},
        {"a write that fails midway",
         ZipWriter().File("levels.json", LEVELS).File("questions1.json", QUESTIONS).Text(), "questions1.json",
         "cannot write 'questions1.json'"},
    };
    int version = 10;
    for (const Case& c : cases) {
        // Each case gets an empty data folder; otherwise the back-off and files of the previous
        // case would carry over.
        Restart(/*keepData=*/false);
        WriteOldContent();
        engine::Settings::SetString("q_version", "1");
        // Versions run from 11 to 16, so none equals the stored "1" and the package is fetched.
        ServeVersion(std::to_string(++version));
        ServePackage(c.package);
        DiskFaults faults;
        if (!c.failWritesOf.empty()) {
            // Creating this one staged file fails from the first try, as on a full disk. The other
            // files can still be staged, so the failure falls in the middle of the work.
            faults.FailFrom(DiskFaults::Step::Create, 1, ENOSPC,
                            ContentPackage::STAGING_FOLDER + std::string("/") + c.failWritesOf);
        }
        LogCapture log;
        ZipManager& zip = Start();
        ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; })) << c.name;
        EXPECT_TRUE(log.Contains("Zip file error!")) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name;
        EXPECT_EQ(Levels(), OLD_LEVELS) << c.name;
        EXPECT_EQ(QuestionsText(), OLD_QUESTIONS) << c.name;
        // The version must stay with the old files: "1" says that the content in use is still the
        // old one, so a later start can try again.
        EXPECT_EQ(engine::Settings::GetString("q_version"), "1") << c.name;
        EXPECT_FALSE(engine::Files::Exists(Data(ContentPackage::STAGING_FOLDER))) << c.name;
    }
}

TEST_F(ZipManagerTest, HostilePackagesAreRefusedBeforeAnythingIsInflated) {
    // Far more entries than the limit of 256, and empty ones, so that the count alone is the
    // ground for refusal.
    ZipWriter many;
    for (int i = 0; i < 5000; ++i) {
        many.File("e" + std::to_string(i), "");
    }
    struct Case {
        std::string name;
        std::string package;
        std::string reason;
    };
    // The two entries of zeros come to 2 x 20,971,520 = 41,943,040 bytes unpacked. The other rows
    // cover packages with nothing to install: no entries at all, or folders only.
    const std::vector<Case> cases = {
        {"an empty zip", ZipWriter().Text(), "the package holds no entries"},
        {"5000 empty entries", many.Text(), "the package holds 5000 entries, more than 256"},
        {"a bomb",
         ZipWriter().File("levels.json", LEVELS).Zeros("a.bin", 20 << 20).Zeros("b.bin", 20 << 20).Text(),
         "the package would unpack to"},
        {"only folders", ZipWriter().Folder("a/").Folder("b/").Text(), "the package holds no content file"},
    };
    int version = 20;
    for (const Case& c : cases) {
        Restart(/*keepData=*/false);
        ServeVersion(std::to_string(++version));
        ServePackage(c.package);
        LogCapture log;
        ZipManager& zip = Start();
        ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; })) << c.name;
        EXPECT_TRUE(log.Contains("Zip file error!")) << c.name;
        EXPECT_TRUE(log.Contains(c.reason)) << c.name;
        // The unpacking line is logged for each entry as it is unpacked, so its absence shows that
        // the refusal came first.
        EXPECT_FALSE(log.Contains("Unpacking zip file entry")) << c.name;
        EXPECT_FALSE(engine::Files::Exists(Data("levels.json"))) << c.name;
        EXPECT_FALSE(engine::Files::Exists(Data("a.bin"))) << c.name;
        EXPECT_EQ(engine::Settings::GetString("q_version", "0"), "0") << c.name;
    }
}

TEST_F(ZipManagerTest, AFailedLocalCopyWriteUnpacksNothing) {
    // An older package's copy is still there; it must not be unpacked in the new one's place.
    ASSERT_TRUE(engine::Files::WriteTextAtomic(
        Data("brello_en.zip"),
        ZipWriter().File("levels.json", OLD_LEVELS).File("questions1.json", OLD_QUESTIONS).Text()));
    ServeVersion("4");
    ServePackage(ZipWriter().File("levels.json", LEVELS).File("questions1.json", QUESTIONS).Text());
    // Created after the older copy is written, because the fault is for the same file name and
    // would have hit that write too.
    DiskFaults faults;
    faults.FailFrom(DiskFaults::Step::Write, 1, ENOSPC, "brello_en.zip");
    LogCapture log;
    ZipManager& zip = Start();
    ASSERT_TRUE(RunUntil([&] { return zip.progress == 1; }));
    EXPECT_TRUE(log.Contains("Failed to keep the package at"));
    // Had the older copy been unpacked instead, its levels file would be here.
    EXPECT_FALSE(engine::Files::Exists(Data("levels.json")));
    EXPECT_FALSE(engine::Files::Exists(Data("questions1.json")));
    EXPECT_EQ(engine::Settings::GetString("q_version", "0"), "0");
}

TEST_F(ZipManagerTest, AKillAtAnyStepOfAnUpdateLeavesTheOldOrTheNewContentWhole) {
    ServeVersion("2");
    ServePackage(ZipWriter().File("levels.json", LEVELS).File("questions1.json", QUESTIONS).Text());
    const std::filesystem::path snapshot = world->DataDir().string() + "-at-kill";
    int oldSeen = 0;
    int newSeen = 0;
    // Kills before disk step 1, then step 2 and so on. There is no upper bound: the loop ends at
    // the first n that the update finishes without reaching.
    for (int n = 1;; ++n) {
        Restart(/*keepData=*/false);
        WriteOldContent();
        engine::Settings::SetString("q_version", "1");
        // Saved before the faults are armed, so that version "1" is on disk in each snapshot and
        // the save's own steps are not among those counted.
        ASSERT_TRUE(engine::Settings::Save());
        bool killed = false;
        {
            DiskFaults faults;
            faults.KillBefore(n, world->DataDir(), snapshot);
            ZipManager& zip = Start();
            // Either outcome ends the wait, a finished update or the kill, so the result is not
            // checked here.
            RunUntil([&] { return (zip.progress == 1 && !zip.IsUnpacking()) || faults.Killed(); });
            // Read while the fault object still exists. The restart stays inside this block as
            // well, so that the worker ends with the faults still in force.
            killed = faults.Killed();
            Restart(/*keepData=*/false); // the dead process goes; its worker ends first
        }
        if (!killed) {
            break;
        }
        // The next start, over what the kill left.
        std::filesystem::copy(snapshot, world->DataDir(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        // Called directly, without Start, so nothing can be downloaded again: what follows depends
        // only on what the kill left on disk.
        ZipManager::FinishInterruptedUpdate();
        std::string version = engine::Settings::GetString("q_version", "0");
        // Both files and the version have to agree. New files under version "1", or one old and
        // one new file, count as neither and fail.
        bool old = Levels() == OLD_LEVELS && QuestionsText() == OLD_QUESTIONS && version == "1";
        bool fresh = Levels() == LEVELS && QuestionsText() == QUESTIONS && version == "2";
        EXPECT_TRUE(old || fresh) << "killed before step " << n << ": version " << version << ", levels "
                                  << Levels().substr(0, 60);
        oldSeen += old;
        newSeen += fresh;
        EXPECT_FALSE(engine::Files::Exists(Data(ContentPackage::STAGING_FOLDER)))
            << "killed before step " << n;
    }
    // Both outcomes must turn up. Without these two checks the test would pass even if no kill
    // fell before, or none after, the point where the new package takes over.
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0); // some kills came after the package was ready, and the next start finished it
}
