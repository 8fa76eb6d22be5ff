/*
 * Checks the settings store from typed reads and writes down to the file behind it. Values set
 * through the static Settings calls reach the world's store, which writes them at the end of a
 * frame, on pause, on quit or on Save. The frame's write is done by another thread, so the frame
 * tests call Save before they look at the disk. A second SettingsStore on the same path acts as a
 * restart and shows what was really written. Other tests bring damaged, oversized and unwritable
 * files, and a process that dies during a write.
 */
#include "engine/io/Settings.h"

#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/SettingsStore.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

using engine::Files;
using engine::Settings;
using engine::SettingsStore;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Counts atomic writes by their temporary files.
struct WriteCounter {
    int writes = 0;
    std::filesystem::path last;
    WriteCounter() {
        Files::SetWriteProbeForTesting([this](const std::filesystem::path& temp, size_t) {
            // The probe can run several times for one file, once per chunk, so only a change of
            // the temporary name counts as a new write.
            writes += temp != last;
            last = temp;
        });
    }
    // The probe holds a pointer to this counter, so it must be removed before the counter goes.
    ~WriteCounter() { Files::SetWriteProbeForTesting({}); }
};

std::filesystem::path SettingsFile(const TestWorld& world) {
    return world.DataDir() / SettingsStore::FILE_NAME;
}

} // namespace

TEST(Settings, TypedValuesWithDefaults) {
    TestWorld world("settings-typed");
    EXPECT_EQ(Settings::GetInt("vibration", 1), 1);
    EXPECT_EQ(Settings::GetString("name", "Player"), "Player");
    EXPECT_FALSE(Settings::HasKey("name"));

    Settings::SetInt("playtime", 4);
    Settings::SetFloat("volume", 0.3f);
    Settings::SetString("name", "Zoë");
    EXPECT_EQ(Settings::GetInt("playtime"), 4);
    // Exact equality is meant: a stored float must come back without rounding.
    EXPECT_EQ(Settings::GetFloat("volume"), 0.3f);
    EXPECT_EQ(Settings::GetString("name"), "Zoë");
    // A value of another type reads as the fallback.
    EXPECT_EQ(Settings::GetFloat("playtime", -1.0f), -1.0f);
    EXPECT_EQ(Settings::GetInt("name", -1), -1);
    EXPECT_EQ(Settings::GetString("volume", "none"), "none");

    Settings::SetFloat("playtime", 2.5f); // a new type replaces the old value
    EXPECT_EQ(Settings::GetInt("playtime", -1), -1);
    EXPECT_EQ(Settings::GetFloat("playtime"), 2.5f);

    Settings::DeleteKey("name");
    EXPECT_FALSE(Settings::HasKey("name"));
    EXPECT_EQ(Settings::GetString("name", "Player"), "Player");
    Settings::DeleteAll();
    EXPECT_FALSE(Settings::HasKey("playtime"));
    EXPECT_FALSE(Settings::HasKey("volume"));
}

TEST(Settings, ValuesSurviveARestartWithTheirTypes) {
    std::filesystem::path file;
    std::filesystem::path dataDir;
    {
        TestWorld world("settings-restart");
        file = SettingsFile(world);
        dataDir = world.DataDir();
        Settings::SetInt("playtime", 7);
        // The smallest int is written as a subtraction because 2147483648 does not fit an int
        // literal.
        Settings::SetInt("big", -2147483647 - 1);
        Settings::SetFloat("volume", 0.1f);
        // A whole number is the hard case for a float: in JSON, 2.0 and 2 are easily confused, so
        // the file names the type beside the value.
        Settings::SetFloat("whole", 2.0f);
        Settings::SetString("hash", "ab12");
        Settings::SetString("odd", "line\n\"quoted\" \xE2\x9C\x93");
        // The write is only queued here. The file is read after the block has ended the world, by
        // when the write must be complete.
        world.Step();
    }
    auto stored = nlohmann::json::parse(*Files::ReadText(file));
    EXPECT_EQ(stored["values"]["whole"]["type"], "float");
    EXPECT_EQ(stored["values"]["playtime"]["type"], "int");

    engine::World restarted; // a new world, pointed at the same data folder
    engine::Paths::Configure(dataDir, BRELLO_SOURCE_DIR "/assets");
    EXPECT_EQ(Settings::GetInt("playtime"), 7);
    EXPECT_EQ(Settings::GetInt("big"), -2147483647 - 1);
    EXPECT_EQ(Settings::GetFloat("volume"), 0.1f); // bit-exact
    EXPECT_EQ(Settings::GetFloat("whole"), 2.0f);
    EXPECT_EQ(Settings::GetInt("whole", -1), -1); // still a float
    EXPECT_EQ(Settings::GetString("hash"), "ab12");
    EXPECT_EQ(Settings::GetString("odd"), "line\n\"quoted\" \xE2\x9C\x93");
}

TEST(Settings, WrittenAtTheEndOfAFrameThatChangedThem) {
    TestWorld world("settings-frame");
    auto file = SettingsFile(world);
    WriteCounter counter;
    world.Step();
    EXPECT_EQ(counter.writes, 0);

    Settings::SetInt("pointer", 1);
    // The world's step and the end-of-frame phase are run apart, so that the disk can be looked at
    // between them.
    world.World().Step(TestWorld::STEP);
    EXPECT_FALSE(Files::Exists(file));                          // not before the end of the frame
    world.World().TickServices(engine::FramePhase::EndOfFrame); // queued: it lands off the main thread
    ASSERT_TRUE(Settings::Save());                              // nothing new: waits for it
    EXPECT_EQ(counter.writes, 1);

    Settings::SetInt("pointer", 1); // the same value is no change
    world.Step(3);
    // Save returns only after a queued write would have landed, so a count that is still 1 means
    // that none was started.
    ASSERT_TRUE(Settings::Save());
    EXPECT_EQ(counter.writes, 1);

    Settings::SetInt("pointer", 2);
    Settings::SetString("name", "A");
    Settings::DeleteKey("name");
    world.Step(2);
    ASSERT_TRUE(Settings::Save());
    EXPECT_EQ(counter.writes, 2); // one write for all changes of a frame
    // Reading through a new store checks the file; the live store would answer from memory.
    EXPECT_EQ(SettingsStore(file).GetInt("pointer"), 2);
    EXPECT_FALSE(SettingsStore(file).HasKey("name"));
}

TEST(Settings, WrittenOnPauseQuitAndSave) {
    TestWorld world("settings-pause");
    auto file = SettingsFile(world);

    Settings::SetInt("muteSfx", 1);
    world.World().BroadcastPause(true);
    // No frame is stepped and Save is not called: the value must be on disk when the broadcast
    // returns, as the app may get no further frame.
    EXPECT_EQ(SettingsStore(file).GetInt("muteSfx"), 1);

    Settings::SetInt("muteMusic", 1);
    world.World().BroadcastQuit();
    EXPECT_EQ(SettingsStore(file).GetInt("muteMusic"), 1);

    Settings::SetString("language", "de");
    EXPECT_TRUE(Settings::Save());
    EXPECT_FALSE(Settings::Store().HasUnsavedChanges());
    EXPECT_EQ(SettingsStore(file).GetString("language"), "de");
}

TEST(SettingsDeathTest, CrashMidWriteKeepsTheOldFileAndTheTempIsIgnored) {
    // The write happens on the store's writing thread, which a forked child would not have: the child runs
    // this test again from the start instead.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestWorld world("settings-crash");
    auto file = SettingsFile(world);
    Settings::SetString("hash", "old");
    ASSERT_TRUE(Settings::Save());

    // The child repeats the lines above, so the probe is set only inside this block, after "old"
    // has been saved; set earlier, it would stop that first write. _exit ends the process at once,
    // without destructors that could tidy up, and code 3 shows that the probe was what ended it.
    EXPECT_EXIT(
        {
            Settings::SetString("hash", std::string(100 * 1024, 'n'));
            Files::SetWriteProbeForTesting([](const std::filesystem::path&, size_t) { ::_exit(3); });
            Settings::Save();
        },
        testing::ExitedWithCode(3), "");

    int temps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(world.DataDir())) {
        // rfind limited to position 0 finds the text only at the very start, so this counts names
        // with that prefix.
        temps += entry.path().filename().string().rfind("settings.json.tmp-", 0) == 0;
    }
    EXPECT_EQ(temps, 1);

    // Opening the store again must take the old file, not the half-written one, and also clear the
    // leftover away.
    SettingsStore restarted(file);
    EXPECT_EQ(restarted.GetString("hash"), "old");
    for (const auto& entry : std::filesystem::directory_iterator(world.DataDir())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

// Damage is handled at two levels. When the text, the root or "values" is unusable, nothing is
// kept; when single entries are wrong, only those are dropped. In the last case 1e300 is too large
// for a float, 4294967296 is too large for an int, and "bool" is not an accepted type, yet "good"
// survives.
TEST(Settings, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* text;
        const char* readable; // a key that survives, or nullptr
    };
    const Case cases[] = {
        {"{\"format\":1,\"values\":{\"a\":{\"type\":\"int\",\"val", nullptr},
        {"", nullptr},
        {"[1, 2, 3]", nullptr},
        {"{\"format\":1,\"values\":[]}", nullptr},
        {"{\"format\":1,\"values\":{\"good\":{\"type\":\"int\",\"value\":5},\"bad\":{\"type\":\"int\","
         "\"value\":1.5}}}",
         "good"},
        {"{\"format\":1,\"values\":{\"good\":{\"type\":\"string\",\"value\":\"x\"},\"huge\":{\"type\":"
         "\"float\","
         "\"value\":1e300},\"wide\":{\"type\":\"int\",\"value\":4294967296},\"what\":{\"type\":\"bool\","
         "\"value\":1}}}",
         "good"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TestWorld world("settings-damaged");
        auto file = SettingsFile(world);
        // The file must be in place before the first Settings call, because that call is what
        // reads it.
        ASSERT_TRUE(Files::WriteTextAtomic(file, c.text));
        LogCapture log;

        EXPECT_EQ(Settings::GetInt("a", 9), 9);
        EXPECT_TRUE(log.Contains("Failed to read settings '" + file.string() + "': "));
        // The set-aside copy is the original text, byte for byte, so values that were dropped can
        // still be recovered. Each case expects number 1, so the world must start without the
        // copies of the case before.
        EXPECT_EQ(Files::ReadText(file.string() + ".bad-1"), c.text);
        EXPECT_EQ(Settings::HasKey("good"), c.readable != nullptr);
        for (const char* key : {"bad", "huge", "wide", "what"}) {
            EXPECT_FALSE(Settings::HasKey(key));
        }

        Settings::SetInt("a", 1);
        world.Step();
        // The next save must write a healthy file again, holding the new value and whatever could
        // be read.
        ASSERT_TRUE(Settings::Save());
        EXPECT_EQ(SettingsStore(file).GetInt("a"), 1);
        EXPECT_EQ(SettingsStore(file).HasKey("good"), c.readable != nullptr);
    }
}

TEST(Settings, SecondDamagedFileKeepsTheFirst) {
    TestWorld world("settings-damaged-twice");
    auto file = SettingsFile(world);
    ASSERT_TRUE(Files::WriteTextAtomic(file, "first"));
    { SettingsStore store(file); }
    // A later damaged file takes the next free number, as overwriting "bad-1" would lose the
    // earlier copy.
    ASSERT_TRUE(Files::WriteTextAtomic(file, "second"));
    { SettingsStore store(file); }
    EXPECT_EQ(Files::ReadText(file.string() + ".bad-1"), "first");
    EXPECT_EQ(Files::ReadText(file.string() + ".bad-2"), "second");
}

TEST(Settings, FailedWriteIsRetriedAtTheNextChangeNotEveryFrame) {
    TestWorld world("settings-unwritable");
    auto blocker = world.DataDir() / "blocked";
    ASSERT_TRUE(Files::WriteTextAtomic(blocker, "a file where the folder should be"));
    // The store is used directly, so the test decides when it ticks. Its folder would have to be
    // where a plain file is, so writes fail until that file is removed.
    SettingsStore store(blocker / SettingsStore::FILE_NAME);
    LogCapture log;

    store.SetInt("x", 1);
    store.Tick(engine::FramePhase::EndOfFrame);
    EXPECT_FALSE(store.Save());
    const int tries = log.Count("Failed to write '");
    // The tick's write and the one in Save may both have failed by now, so the exact number is
    // open and later counts are taken relative to it.
    EXPECT_GE(tries, 1);
    EXPECT_TRUE(store.HasUnsavedChanges());
    for (int i = 0; i < 5; ++i) {
        store.Tick(engine::FramePhase::EndOfFrame); // nothing changed: nothing tried
    }
    EXPECT_FALSE(store.Save()); // tried once more
    // Exactly one more failure: had the five idle ticks tried again, the count would be higher.
    EXPECT_EQ(log.Count("Failed to write '"), tries + 1);

    store.SetInt("x", 2);
    store.Tick(engine::FramePhase::EndOfFrame);
    EXPECT_FALSE(store.Save());
    EXPECT_GE(log.Count("Failed to write '"), tries + 2);

    ASSERT_TRUE(Files::Remove(blocker));
    // The change is still pending after the failures, so Save succeeds without a new one and
    // writes the latest value, 2.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(SettingsStore(blocker / SettingsStore::FILE_NAME).GetInt("x"), 2);
}

TEST(Settings, ManyKeysRoundTrip) {
    // Loading used to be quadratic in the number of keys (33 s for 100,000); bench/StorageBench.cpp times it.
    constexpr int COUNT = 20000;
    TestWorld world("settings-many");
    {
        SettingsStore store(SettingsFile(world));
        for (int i = 0; i < COUNT; ++i) {
            store.SetInt("key_" + std::to_string(i), i);
        }
        ASSERT_TRUE(store.Save());
    }
    SettingsStore store(SettingsFile(world));
    // The stride samples 21 keys, from 0 to 19940. It does not reach the last key, 19999, which is
    // checked on its own below.
    for (int i = 0; i < COUNT; i += 997) {
        EXPECT_EQ(store.GetInt("key_" + std::to_string(i), -1), i);
    }
    EXPECT_EQ(store.GetInt("key_" + std::to_string(COUNT - 1), -1), COUNT - 1);
    // Loading must not count as a change, or each start would rewrite the file.
    EXPECT_FALSE(store.HasUnsavedChanges());
}

TEST(Settings, OversizedValuesAndFilesAreSetAside) {
    TestWorld world("settings-caps");
    // One byte over the cap is refused, while a value of exactly the cap is accepted further down.
    const std::string big(SettingsStore::MAX_VALUE_BYTES + 1, 'x');
    {
        LogCapture log;
        SettingsStore store(SettingsFile(world));
        store.SetString("name", "Ada");
        store.SetString("name", big); // refused: the old value stays
        EXPECT_EQ(store.GetString("name"), "Ada");
        EXPECT_TRUE(log.Contains("Failed to store setting 'name': its value of"));
        // Many values just under the cap: the store stops before the file would pass its limit.
        const std::string large(SettingsStore::MAX_VALUE_BYTES, 'y');
        int stored = 0;
        for (int i = 0; i < 80 && store.HasKey("name"); ++i) {
            store.SetString("large_" + std::to_string(i), large);
            // A refused value leaves its key absent, so this counts only the values that were
            // taken.
            stored += store.HasKey("large_" + std::to_string(i));
        }
        // The file limit must stop the loop's values before the 80th, but leave room for at least
        // 60.
        EXPECT_LT(stored, 80);
        EXPECT_GE(stored, 60);
        EXPECT_TRUE(log.Contains("the settings would grow past"));
    }
    // A file holding an oversized value (written by hand): that value is set aside, the rest is kept.
    nlohmann::json root = {
        {"format", 1},
        {"values",
         {{"name", {{"type", "string"}, {"value", big}}}, {"playtime", {{"type", "int"}, {"value", 7}}}}}};
    // The first store went with its block, so it cannot write over this file.
    ASSERT_TRUE(Files::WriteTextAtomic(SettingsFile(world), root.dump()));
    {
        LogCapture log;
        SettingsStore store(SettingsFile(world));
        EXPECT_FALSE(store.HasKey("name"));
        EXPECT_EQ(store.GetInt("playtime"), 7);
        EXPECT_TRUE(log.Contains("could not be read, the first \"name\""));
    }
    // A file past the file limit is set aside unread.
    ASSERT_TRUE(
        Files::WriteTextAtomic(SettingsFile(world), std::string(SettingsStore::MAX_FILE_BYTES + 1, ' ')));
    LogCapture log;
    SettingsStore store(SettingsFile(world));
    EXPECT_FALSE(store.HasKey("playtime"));
    EXPECT_TRUE(log.Contains("more than the limit of"));
    // The file was moved aside, and an empty store without changes writes no new one.
    EXPECT_FALSE(Files::Exists(SettingsFile(world)));
}
