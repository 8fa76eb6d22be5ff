// The catalogue as a list of pictures: catalogue order, hat 0 drawn rather than rendered, files where the
// catalogue's picture paths say, a name filter, and entries whose text would write outside the folder
// refused.
#include "tools/icons/IconJob.h"

#include <gtest/gtest.h>

namespace {

using icons::IconJob;
using icons::IconKind;

// Both lists hold two entries, so a test can tell catalogue order within a list from the order of
// the lists themselves: characters come first, then hats.
game::ShopData Catalogue() {
    game::ShopData data;
    data.modelItems = {{{"Bean", "Shop/Characters/Bean", 0, game::UnlockMethod::Gems}},
                       {{"Fox", "Shop/Characters/Fox", 1000, game::UnlockMethod::Ads}}};
    data.hatItems = {{{"None", "Shop/Hats/None", 0, game::UnlockMethod::Gems}},
                     {{"Crown", "Shop/Hats/Crown", 2000, game::UnlockMethod::Gems}}};
    return data;
}

TEST(IconJob, ListsTheCatalogueInOrder) {
    std::vector<std::string> errors;
    // The empty braces are the name filter; with no names given, all 2 + 2 entries become jobs.
    std::vector<IconJob> jobs = IconJob::FromCatalogue(Catalogue(), "/out", {}, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(jobs.size(), 4u);
    EXPECT_EQ(jobs[0].kind, IconKind::Character);
    // The model comes from the entry's name (Bean gives Characters/Bean), while the file comes
    // from its picture path, placed under /out with .png added.
    EXPECT_EQ(jobs[0].modelResource, "Characters/Bean");
    EXPECT_EQ(jobs[0].file, std::filesystem::path("/out/Shop/Characters/Bean.png"));
    EXPECT_EQ(jobs[1].name, "Fox");
    EXPECT_EQ(jobs[2].kind, IconKind::NoHat);
    EXPECT_EQ(jobs[2].modelResource, "");
    EXPECT_EQ(jobs[2].file, std::filesystem::path("/out/Shop/Hats/None.png"));
    EXPECT_EQ(jobs[3].kind, IconKind::Hat);
    EXPECT_EQ(jobs[3].modelResource, "Hats/Crown");

    // The names are given in reverse on purpose: the filter only selects, so Fox still precedes
    // Crown in the result.
    jobs = IconJob::FromCatalogue(Catalogue(), "/out", {"Crown", "Fox"}, errors);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].name, "Fox");
    EXPECT_EQ(jobs[1].name, "Crown");
}

TEST(IconJob, RefusesPathsThatLeaveTheirFolder) {
    // Each pair is name, then picture path. The first five spoil the path and the last two the
    // name, which must be a single path component because it ends up in the model resource.
    const std::pair<std::string, std::string> bad[] = {
        {"Bean", "../../outside"},
        {"Bean", "/etc/picture"},
        {"Bean", "Shop//Bean"},
        {"Bean", "Shop\\Bean"},
        {"Bean", ""},
        {"../Bean", "Shop/Characters/Bean"},
        {"Sub/Bean", "Shop/Bean"},
    };
    for (const auto& [name, sprite] : bad) {
        SCOPED_TRACE(name + " " + sprite);
        game::ShopData data;
        data.modelItems = {{{name, sprite, 0, game::UnlockMethod::Gems}}};
        // A fresh list for each case keeps the count at one; a shared one would grow with each
        // refusal.
        std::vector<std::string> errors;
        EXPECT_TRUE(IconJob::FromCatalogue(data, "/out", {}, errors).empty());
        EXPECT_EQ(errors.size(), 1u);
    }
}

} // namespace
