// The ChestRoom scene: a quarter per visit, the offer of a full chest, the draw of the reward by what is
// still locked, the claim, the skip that keeps the chest full, and the way on to the map or home.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/core/GameManager.h"
#include "game/meta/ChestObject.h"
#include "game/meta/ChestScreen.h"
#include "game/scenes/GameBoot.h"
#include "tests/game/meta/MetaScreensFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace meta_tests {
namespace {

using game::ChestScreen;

// Drives the ChestRoom scene through a stepped test world and checks what ends up in the shared
// game data, the settings and the labels. Stored progress, unlock lists and level numbers have to
// be set before the room is opened, because the visit starts from them. The tests then step until
// the screen reports Offering or Claimable, or until the scene changes. A reward is reached either
// by tapping and closing an ad or by starting the request routine directly. The progress and
// percentage rules need no scene.
class ChestRoomTest : public MetaScreensFixture {
protected:
    // Looks the screen up by name on every call and dereferences it unchecked, so the room has to
    // be open when this is called.
    ChestScreen& Chest() { return *engine::GameObject::Find("ChestCanvas")->GetComponent<ChestScreen>(); }
    game::GameData& Data() { return game::GameManager::GameData(); }
    // Opens the room with a full chest and waits for the offer.
    void OpenFull() {
        // Set before Open: the quarter added by the visit is capped, so a chest stored as full
        // stays at 1 and leads to the offer.
        Data().RewardProgress = 1.0f;
        Open(game::GameScene::ChestRoom);
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on.
        ASSERT_TRUE(world.StepUntil([&] { return Chest().Offering(); }, 60 * 3));
        world.Run(4.5); // the skip button comes in 4 s later
    }
};

TEST(ChestRoomRules, ProgressAndPercentages) {
    struct Case {
        float stored, next;
    };
    // The limits apply after the quarter is added: 0.9 + 0.25 = 1.15 is cut to 1, and -0.5 + 0.25
    // = -0.25 is raised to 0. Limiting the stored value first would turn -0.5 into 0.25.
    for (const Case& c : {Case{0.0f, 0.25f}, Case{0.5f, 0.75f}, Case{0.75f, 1.0f}, Case{0.9f, 1.0f},
                          Case{1.0f, 1.0f}, Case{-0.5f, 0.0f}}) {
        EXPECT_FLOAT_EQ(ChestScreen::NextProgress(c.stored), c.next) << c.stored;
    }
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties: one goes down to 12,
    // the other up to 38.
    struct Label {
        float value;
        const char* text;
    };
    // Halves go to the even neighbour.
    for (const Label& c : {Label{0.0f, "0%"}, Label{0.25f, "25%"}, Label{0.125f, "12%"}, Label{0.375f, "38%"},
                           Label{1.0f, "100%"}}) {
        EXPECT_EQ(ChestScreen::Percent(c.value), c.text) << c.value;
    }
}

TEST_F(ChestRoomTest, AQuarterAVisitThenTheRoomLeaves) {
    struct Case {
        int oldLevel, currentLevel;
        game::GameScene next;
    };
    // Equal old and current levels lead home; a current level that differs from the old one leads
    // to the map.
    for (const Case& c : {Case{1, 1, game::GameScene::Home}, Case{0, 1, game::GameScene::Map}}) {
        Data().RewardProgress = 0.0f;
        Data().CurrentLevel = c.currentLevel;
        engine::Settings::SetInt("old_level", c.oldLevel);
        Open(game::GameScene::ChestRoom);
        ChestScreen& chest = Chest();
        // Read straight after opening, so the label still shows the stored 0 and not the quarter
        // being added.
        EXPECT_EQ(chest.progressLabel->Text(), "0%");
        // Long enough for the fill to reach its end, yet short enough that the room, which owns
        // the chest reference, is still open for the checks below.
        world.Run(2.2);
        EXPECT_EQ(chest.progressLabel->Text(), "25%");
        EXPECT_FLOAT_EQ(chest.progressFill->Value(), 0.25f);
        EXPECT_FALSE(chest.Offering());
        // The map opens once its world is read on the loader's worker: real time, not a count of frames.
        ASSERT_TRUE(world.RunRealTimeUntil([&] { return Scene() == static_cast<int>(c.next); }, 20.0));
        EXPECT_FLOAT_EQ(Data().RewardProgress, 0.25f);
        // The visit brings the setting up to the current level, so another visit at the same level
        // would take the way home.
        EXPECT_EQ(engine::Settings::GetInt("old_level", 0), c.currentLevel);
        if (c.next == game::GameScene::Map) {
            Open(game::GameScene::Home); // leave the map alone; only the way there is under test
        }
    }
}

// The glow and the rays are drawn from the room's own atlas, which the interface's atlas leaves out and which
// goes with the room; the interface's atlas stays. A second visit reads the room's atlas again.
TEST_F(ChestRoomTest, TheGlowAndRaysComeFromTheRoomsOwnAtlasWhichGoesWithIt) {
    Data().RewardProgress = 0.0f;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit + 1));
        Open(game::GameScene::ChestRoom);
        world.Step();
        auto ui = engine::SpriteAtlas::Load(game::GameBoot::UI_ATLAS);
        auto room = engine::SpriteAtlas::Load(game::GameBoot::CHEST_ATLAS);
        ASSERT_TRUE(ui && room);
        // A name the atlas lacks gives null, which shows that these sprites are not packed twice.
        EXPECT_EQ(ui->Get("chest_glow"), nullptr);
        EXPECT_EQ(ui->Get("chest_pinwheel"), nullptr);
        engine::GameObject* chestObject = engine::GameObject::Find("Chest");
        ASSERT_NE(chestObject, nullptr);
        game::ChestObject* chest = chestObject->GetComponent<game::ChestObject>();
        ASSERT_NE(chest, nullptr);
        ASSERT_EQ(chest->glowSprites.size(), 2u);
        ASSERT_EQ(chest->pinwheelSprites.size(), 3u);
        for (const auto* list : {&chest->glowSprites, &chest->pinwheelSprites}) {
            for (const auto& renderer : *list) {
                ASSERT_NE(renderer.Get(), nullptr);
                ASSERT_NE(renderer->GetSprite(), nullptr);
                // Comparing texture pointers proves which atlas is drawn from; a sprite of the
                // right name alone would not.
                EXPECT_EQ(renderer->GetSprite()->GetTexture(), room->GetTexture());
            }
        }
        // The test's own hold goes first, so that what follows depends on the room's holds and not
        // on this pointer.
        room.reset();
        // Still loaded without the test's pointer. Were it already gone here, the check after
        // leaving would prove nothing.
        ASSERT_TRUE(engine::Resources::IsLoaded<engine::Texture>(game::GameBoot::CHEST_ATLAS));

        Open(game::GameScene::Home);
        world.Step();
        EXPECT_FALSE(engine::Resources::IsLoaded<engine::Texture>(game::GameBoot::CHEST_ATLAS));
        EXPECT_TRUE(engine::Resources::IsLoaded<engine::Texture>(game::GameBoot::UI_ATLAS));
    }
}

TEST_F(ChestRoomTest, TheRewardComesFromTheKindThatIsStillLocked) {
    struct Case {
        const char* name;
        bool hatsDone, charactersDone;
        int kind; // 1 character, 0 hat, -1 either
    };
    for (const Case& c : {Case{"hats done", true, false, 1}, Case{"characters done", false, true, 0},
                          Case{"both open", false, false, -1}}) {
        SCOPED_TRACE(c.name);
        std::set<int> kinds;
        // Fixed seeds 100 to 111 make the twelve draws repeatable, and they have to bring up both
        // kinds when both are open.
        for (int draw = 0; draw < 12; ++draw) {
            engine::Random::Seed(100 + draw);
            std::fill(Data().UnlockedHats.begin(), Data().UnlockedHats.end(), c.hatsDone);
            std::fill(Data().UnlockedCharacters.begin(), Data().UnlockedCharacters.end(), c.charactersDone);
            // The first item of both lists is owned in every case, so even an open list holds
            // something the draw must avoid.
            Data().UnlockedCharacters[0] = Data().UnlockedHats[0] = true;
            OpenFull();
            ChestScreen& chest = Chest();
            chest.StartRoutine(chest.RequestReward());
            ASSERT_TRUE(world.StepUntil([&] { return chest.Claimable(); }, 60 * 3));
            ASSERT_TRUE(chest.hasReward);
            kinds.insert(chest.rewardType);
            const auto& owned = chest.rewardType == 1 ? Data().UnlockedCharacters : Data().UnlockedHats;
            // Both branches build the same vector type so that the conditional has one type, and
            // the const reference keeps that temporary alive for the loop below. Item i belongs to
            // unlock flag i.
            const auto& items = chest.rewardType == 1
                                    ? std::vector<game::ShopItem>(chest.shopData.modelItems.begin(),
                                                                  chest.shopData.modelItems.end())
                                    : std::vector<game::ShopItem>(chest.shopData.hatItems.begin(),
                                                                  chest.shopData.hatItems.end());
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i].name == chest.rewardItem.name) {
                    EXPECT_FALSE(owned[i]) << "an owned item was drawn: " << items[i].name;
                }
            }
        }
        if (c.kind >= 0) {
            // Set equality means all twelve draws gave this one kind.
            EXPECT_EQ(kinds, std::set<int>{c.kind});
        } else {
            EXPECT_EQ(kinds.size(), 2u) << "both kinds come up while both have locked items";
        }
    }
}

TEST_F(ChestRoomTest, AClaimedRewardIsOwnedSelectedAndEmptiesTheChest) {
    // Equal to the current level below, so the claim ends at Home and not on the map.
    engine::Settings::SetInt("old_level", 5);
    Data().CurrentLevel = 5;
    std::fill(Data().UnlockedHats.begin(), Data().UnlockedHats.end(), true); // so the reward is a character
    OpenFull();
    ASSERT_TRUE(TapForAd("ChestCanvas/Open"));
    WatchAd();
    ChestScreen& chest = Chest();
    ASSERT_TRUE(world.StepUntil([&] { return chest.Claimable(); }, 60 * 3));
    world.Run(0.5);
    EXPECT_TRUE(chest.chestObject->IsOpen());
    EXPECT_EQ(chest.rewardType, 1);
    EXPECT_EQ(chest.rewardTypeLabel->Text(), "NEW CHARACTER!");
    ASSERT_TRUE(Tap("ChestCanvas/Claim"));
    EXPECT_EQ(chest.claimButtonLabel->Text(), "<sprite=2> CLAIMED");
    int index = Data().SelectedCharacter;
    // The claim has to move the selection off 0; the unlock flag and the shop item at the same
    // index must then match the reward.
    EXPECT_NE(index, 0);
    EXPECT_TRUE(Data().UnlockedCharacters[index]);
    EXPECT_EQ(chest.shopData.modelItems[index].name, chest.rewardItem.name);
    EXPECT_FLOAT_EQ(Data().RewardProgress, 0.0f);
    // The whole list is compared, so order counts and an extra event fails too.
    EXPECT_EQ(AdEventNames(), (std::vector<std::string>{"Rw_watched", "Rw_watched_bonus_claim"}));
    ASSERT_TRUE(world.StepUntil([&] { return Scene() == static_cast<int>(game::GameScene::Home); }, 60 * 3));
}

TEST_F(ChestRoomTest, AnAdClosedEarlyStillRevealsButLogsNothing) {
    OpenFull();
    ASSERT_TRUE(TapForAd("ChestCanvas/Open"));
    // False closes the ad early; the reward still becomes claimable, but the event list stays
    // empty.
    WatchAd(false);
    ChestScreen& chest = Chest();
    ASSERT_TRUE(world.StepUntil([&] { return chest.Claimable(); }, 60 * 3));
    EXPECT_TRUE(AdEventNames().empty());
}

TEST_F(ChestRoomTest, SkippingKeepsTheChestFullForTheNextVisit) {
    engine::Settings::SetInt("old_level", 1);
    Data().CurrentLevel = 1;
    OpenFull();
    ASSERT_TRUE(Tap("ChestCanvas/Skip"));
    // Skipping leaves within ten steps, with no reveal to wait for.
    ASSERT_TRUE(world.StepUntil([&] { return Scene() == static_cast<int>(game::GameScene::Home); }, 10));
    EXPECT_FLOAT_EQ(Data().RewardProgress, 1.0f);
    Open(game::GameScene::ChestRoom);
    // The label starts from the stored value, so a kept chest reads full at once.
    EXPECT_EQ(Chest().progressLabel->Text(), "100%");
    EXPECT_TRUE(world.StepUntil([&] { return Chest().Offering(); }, 60 * 3));
}

TEST_F(ChestRoomTest, WithNothingLeftToUnlockAFullChestGivesGems) {
    std::fill(Data().UnlockedHats.begin(), Data().UnlockedHats.end(), true);
    std::fill(Data().UnlockedCharacters.begin(), Data().UnlockedCharacters.end(), true);
    Data().Gems = 10;
    OpenFull();
    ChestScreen& chest = Chest();
    chest.StartRoutine(chest.RequestReward());
    ASSERT_TRUE(world.StepUntil([&] { return chest.Claimable(); }, 60 * 3));
    // No item was drawn, yet the chest is claimable; this flag tells the gem reward from an item.
    EXPECT_FALSE(chest.hasReward);
    chest.HandleClaimClick();
    // The 10 gems set above plus a reward of 500. The chest is emptied just as by an item.
    EXPECT_EQ(Data().Gems, 510);
    EXPECT_FLOAT_EQ(Data().RewardProgress, 0.0f);
}

} // namespace
} // namespace meta_tests
