/*
 * Checks how a path becomes a resource: it is normalised, kept inside the assets folder, matched
 * with an extension and read as text, bytes or a registered type. The fixture builds a small
 * assets tree and points the world at it before a test loads anything. Typed loads go through a
 * cache, while LoadUnder passes it by until Keep hands a copy over. The test loaders number their
 * results, which tells a cached copy from a fresh load.
 */
#include "engine/io/Resources.h"

#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using engine::Files;
using engine::Resources;
using testing_support::LogCapture;

namespace {

// A small assets folder of its own, so the tests do not depend on the shipped content.
class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        // One folder per test: the suite's tests run in parallel processes.
        root = std::filesystem::path(BRELLO_BINARY_DIR) / "test-data" /
               ("resources-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by an earlier run, such as "other.jpg" or "bad.png", would otherwise still be
        // there.
        std::filesystem::remove_all(root);
        assets = root / "assets";
        ASSERT_TRUE(Files::WriteTextAtomic(assets / "LocalLevels" / "levels.json", "{\"levels\":[]}"));
        ASSERT_TRUE(Files::WriteTextAtomic(assets / "LocalLevels" / "levels.txt", "text copy"));
        ASSERT_TRUE(Files::WriteTextAtomic(assets / "Notes" / "readme.txt", "hello"));
        ASSERT_TRUE(Files::WriteTextAtomic(assets / "Images" / "pic.png", "PNG"));
        // This lies one level above the assets, so "../secret" names a file that exists: a load
        // that fails does so because the path is refused, not because nothing is there.
        ASSERT_TRUE(Files::WriteTextAtomic(root / "secret.txt", "outside"));
        engine::Paths::Configure(root / "data", assets);
    }

    engine::World world; // the folders are the world's
    std::filesystem::path root;
    std::filesystem::path assets;
};

// The serial is the number of the load that made the picture, so two loads of the same bytes can
// be told apart.
struct Picture {
    std::string bytes;
    int serial;
};

} // namespace

TEST_F(ResourcesTest, TextByPathWithoutExtension) {
    EXPECT_EQ(Resources::LoadText("LocalLevels/levels"), "{\"levels\":[]}"); // .json before .txt
    EXPECT_EQ(Resources::LoadText("Notes/readme"), "hello");
    EXPECT_EQ(Resources::LoadText("./Notes//readme"), "hello");
    EXPECT_EQ(Resources::LoadText("Notes/readme.txt"), "hello");
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("Notes/missing"));
    EXPECT_FALSE(Resources::LoadText("Notes")); // a folder
    EXPECT_TRUE(log.Lines().empty()) << "a missing resource is the caller's to report";

    EXPECT_TRUE(Resources::Exists("Images/pic", ".png"));
    EXPECT_TRUE(Resources::Exists("Images/pic", "png"));
    EXPECT_TRUE(Resources::Exists("Images/pic.png"));
    EXPECT_FALSE(Resources::Exists("Images/pic", ".jpg"));
    // Without an extension the picture is not found, although "pic.png" is there: the caller has
    // to name the extension or the type.
    EXPECT_FALSE(Resources::Exists("Images/pic"));
    EXPECT_EQ(Resources::LoadBytes("Images/pic", ".png"), (std::vector<uint8_t>{'P', 'N', 'G'}));
}

TEST_F(ResourcesTest, PathsLeavingTheAssetsFolderAreRefused) {
    // Refusal must not depend on how the path is spelled. "Notes/..//../secret.txt" goes into
    // Notes, back to the assets and then one further up, which is outside.
    for (const char* path :
         {"../secret", "Notes/../../secret", "..", "/etc/hostname", "Notes/..//../secret.txt"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(path));
        EXPECT_FALSE(Resources::Exists(path, ".txt"));
        // One failure comes from LoadText and one from Exists, and both quote the path as the
        // caller wrote it.
        EXPECT_EQ(log.Count("Failed to "), 2);
        EXPECT_EQ(log.Count("'" + std::string(path) + "'"), 2);
    }
    EXPECT_EQ(Resources::Normalize("a/./b//c/"), "a/b/c");
    // An empty path has no normal form and gives an empty result.
    EXPECT_FALSE(Resources::Normalize(""));
}

TEST_F(ResourcesTest, TypedLoadersAreCachedPerPathAndType) {
    int loads = 0;
    // Extensions may be given with or without the dot. The loader holds a reference to the local
    // counter, so it must not run after this test has ended.
    Resources::RegisterLoader<Picture>({"png", ".jpg"},
                                       [&](const std::filesystem::path& file, std::string& error) {
                                           auto bytes = Files::ReadText(file);
                                           if (!bytes || *bytes == "broken") {
                                               error = "not a picture";
                                               // A null pointer with the error text filled in is
                                               // how a loader reports failure. It is spelled as a
                                               // shared_ptr because both returns of the lambda must
                                               // have the same type.
                                               return std::shared_ptr<Picture>();
                                           }
                                           return std::make_shared<Picture>(Picture{*bytes, ++loads});
                                       });
    ASSERT_TRUE(Resources::HasLoader<Picture>());
    EXPECT_TRUE(Resources::Exists<Picture>("Images/pic"));

    auto first = Resources::Load<Picture>("Images/pic");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bytes, "PNG");
    EXPECT_EQ(Resources::Load<Picture>("Images//pic"), first); // one copy for every spelling of the path
    EXPECT_EQ(loads, 1);

    ASSERT_TRUE(Files::WriteTextAtomic(assets / "Images" / "other.jpg", "JPG"));
    EXPECT_EQ(Resources::Load<Picture>("Images/other")->bytes, "JPG");

    Resources::Unload<Picture>("Images/pic");
    auto again = Resources::Load<Picture>("Images/pic");
    // The first copy is still held here, so its address cannot be reused and the comparison is
    // sound.
    EXPECT_NE(again, first);
    // Pic was load 1, other.jpg load 2, and pic after the unload is load 3; the cached read in
    // between added nothing.
    EXPECT_EQ(again->serial, 3);

    LogCapture log;
    EXPECT_EQ(Resources::Load<Picture>("Images/none"), nullptr);
    // A missing file gives null silently; a file that is there but cannot be loaded is logged, as
    // the next lines show.
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_TRUE(Files::WriteTextAtomic(assets / "Images" / "bad.png", "broken"));
    EXPECT_EQ(Resources::Load<Picture>("Images/bad"), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load 'Images/bad': not a picture."));
    EXPECT_EQ(Resources::Load<std::string>("Notes/readme"), nullptr);
    EXPECT_TRUE(log.Contains("Failed to load 'Notes/readme': no loader is registered"));
}

// A worker's load is never cached and never reaches for the world; the main thread hands it over with Keep,
// where the first copy kept wins. Without a world nothing is cached.
TEST_F(ResourcesTest, LoadsUnderAFolderAreUncachedUntilKept) {
    int loads = 0;
    Resources::RegisterLoader<Picture>({".png"}, [&](const std::filesystem::path& file, std::string&) {
        return std::make_shared<Picture>(Picture{Files::ReadText(file).value_or(""), ++loads});
    });
    auto first = Resources::LoadUnder<Picture>(assets, "Images/pic");
    auto second = Resources::LoadUnder<Picture>(assets, "Images/pic");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_FALSE(Resources::IsLoaded<Picture>("Images/pic"));

    // Keep normalises the path too, so a copy kept as "./Images/pic" is found as "Images/pic".
    EXPECT_EQ(Resources::Keep(world, "./Images/pic", first), first);
    EXPECT_TRUE(Resources::IsLoaded<Picture>("Images/pic"));
    EXPECT_EQ(Resources::Keep(world, "Images/pic", second), first) << "the copy kept first stays";
    EXPECT_EQ(Resources::Load<Picture>("Images/pic"), first);
    // Only the two LoadUnder calls ran the loader; Load was served with the kept copy.
    EXPECT_EQ(loads, 2);
    LogCapture log;
    // A refused path does not lose the resource: the caller gets its own copy back, and the
    // refusal is logged.
    EXPECT_EQ(Resources::Keep(world, "../secret", second), second);
    EXPECT_TRUE(log.Contains("Failed to keep '../secret'"));
}
