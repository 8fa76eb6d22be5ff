// The Shop scene driven through its cells and ads: the labels of locked cells, selecting, previewing, buying
// with gems, unlocking with two videos and earning gems by video, with the save record and the events they
// leave.
#include "engine/core/GameObject.h"
#include "engine/io/Settings.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/match/CharacterSkin.h"
#include "game/meta/ShopCell.h"
#include "game/meta/ShopController.h"
#include "game/meta/ShopData.h"
#include "tests/game/meta/MetaScreensFixture.h"

#include <gtest/gtest.h>

namespace meta_tests {
namespace {

const std::string CHARACTERS = "ShopCanvas/CharactersGrid/Viewport/Content/";
const std::string HATS = "ShopCanvas/HatsGrid/Viewport/Content/";

class ShopTest : public MetaScreensFixture {
protected:
    game::ShopController& Shop() {
        auto* shop = engine::GameObject::Find("ShopCanvas")->GetComponent<game::ShopController>();
        EXPECT_NE(shop, nullptr);
        return *shop;
    }
    static std::string LabelOf(const game::ShopCell* cell) { return cell->label ? cell->label->Text() : ""; }
    static bool Locked(const game::ShopCell* cell) {
        return cell->button && cell->button->Owner().ActiveSelf();
    }
    game::GameData& Data() { return game::GameManager::GameData(); }
    void ShowHats() {
        ASSERT_TRUE(Tap("ShopCanvas/Tabs/Hats"));
        world.Run(0.3);
    }
    // The shop, once its cells have popped in.
    void OpenShop() {
        Open(game::GameScene::Shop);
        world.Run(1.2);
    }
};

// A gem item the catalogue gives no usable price costs what the pricing rule gives its place (never nothing);
// an ad item needs no price.
TEST(ShopDataTest, AGemItemWithoutAPriceCostsThePricingRule) {
    auto data = game::ShopData::Parse(R"({"modelItems": [
        {"name": "A", "price": 1500, "unlockMethod": 0},
        {"name": "B", "unlockMethod": 0},
        {"name": "C", "price": -5},
        {"name": "D", "unlockMethod": 1},
        {"name": "E", "price": 0}], "hatItems": []})");
    ASSERT_TRUE(data.has_value());
    const int expected[] = {1500, game::ShopData::GetPrice(1), game::ShopData::GetPrice(2), 0, 0};
    ASSERT_EQ(data->modelItems.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(data->modelItems[i].price, expected[i]) << data->modelItems[i].name;
    }
}

TEST_F(ShopTest, LockedCellsShowTheirPriceOrTheirVideoCount) {
    struct Case {
        int watched;
        const char* label;
    };
    // A saved count above 2 (an older save) still shows 2.
    for (const Case& c : {Case{0, "0/2"}, Case{1, "1/2"}, Case{5, "2/2"}}) {
        SCOPED_TRACE(c.watched);
        Data().AdsWatchedCharacters[1] = c.watched;
        OpenShop();
        EXPECT_EQ(LabelOf(Shop().modelCells[1].Get()), c.label);
        EXPECT_TRUE(Locked(Shop().modelCells[1].Get()));
    }
    EXPECT_FALSE(Locked(Shop().modelCells[0].Get())) << "the first character is owned from the start";
    EXPECT_EQ(LabelOf(Shop().hatCells[2].Get()), "250");
    EXPECT_EQ(Shop().gemLabel->Text(), std::to_string(Data().Gems));
    EXPECT_EQ(Shop().earnGemLabel->Text(), "+500 GEMS");
}

TEST_F(ShopTest, TheSelectedCellIgnoresTapsAndALockedCellOnlyPreviews) {
    OpenShop();
    game::ShopController& shop = Shop();
    ASSERT_TRUE(shop.currentCharacter);
    ASSERT_TRUE(Tap(CHARACTERS + "Bunny")); // locked: a look only
    EXPECT_EQ(shop.currentCharacter->index, 1);
    EXPECT_EQ(Data().SelectedCharacter, 0);
    ASSERT_TRUE(Tap(CHARACTERS + "Bean")); // the selection itself: nothing, the preview stays
    EXPECT_EQ(shop.currentCharacter->index, 1);
    EXPECT_EQ(shop.oldCharacterIndex, 0);

    Data().UnlockedHats[3] = true; // an owned hat is selected with a tap, and the preview follows
    ShowHats();
    ASSERT_TRUE(Tap(HATS + "TopHat"));
    EXPECT_EQ(Data().SelectedHat, 3);
    EXPECT_EQ(shop.oldHatIndex, 3);
    EXPECT_EQ(shop.currentCharacter->index, 0);
    EXPECT_EQ(shop.currentCharacter->hatIndex, 3);
    // The preview is seen close up: the full meshes, never the match's low-detail copies.
    world.Step(2);
    const auto& body = shop.currentCharacter->skinnedMeshRenderer->GetMesh();
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->LowDetail, nullptr) << "the body in full detail";
    auto* hat = shop.currentCharacter->hatObject->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(hat, nullptr);
    EXPECT_NE(hat->GetMesh()->LowDetail, nullptr) << "the hat in full detail";
}

TEST_F(ShopTest, BuyingWithExactlyEnoughGemsLeavesNoneAndCountsDown) {
    Data().Gems = 250;
    OpenShop();
    game::ShopController& shop = Shop();
    ShowHats();
    ASSERT_TRUE(Tap(HATS + "Crown/Unlock")); // 2000: too dear, nothing happens
    EXPECT_FALSE(Data().UnlockedHats[1]);
    EXPECT_EQ(Data().Gems, 250);
    ASSERT_TRUE(Tap(HATS + "Cap/Unlock"));
    EXPECT_TRUE(Data().UnlockedHats[2]);
    EXPECT_EQ(Data().SelectedHat, 2);
    EXPECT_EQ(Data().Gems, 0);
    EXPECT_FALSE(Locked(shop.hatCells[2].Get()));
    EXPECT_NE(shop.gemLabel->Text(), "0") << "the label counts down over a second";
    world.Run(1.1);
    EXPECT_EQ(shop.gemLabel->Text(), "0");
    EXPECT_EQ(shop.currentCharacter->hatIndex, 2);
    auto sinks = Events("play_analytics", "resource");
    ASSERT_EQ(sinks.size(), 1u);
    EXPECT_EQ(sinks[0]["flow"], "sink");
    EXPECT_EQ(sinks[0]["currency"], "gems");
    EXPECT_EQ(sinks[0]["itemType"], "hat");
    EXPECT_EQ(sinks[0]["itemId"], "Cap");
}

TEST_F(ShopTest, TwoVideosUnlockAnAdItemAndTheCountIsSavedBetween) {
    OpenShop();
    game::ShopController& shop = Shop();
    ASSERT_TRUE(TapForAd(CHARACTERS + "Bunny/Unlock"));
    WatchAd(false); // closed early: nothing counted
    EXPECT_EQ(Data().AdsWatchedCharacters[1], 0);
    ASSERT_TRUE(TapForAd(CHARACTERS + "Bunny/Unlock"));
    WatchAd();
    EXPECT_EQ(Data().AdsWatchedCharacters[1], 1);
    EXPECT_EQ(LabelOf(shop.modelCells[1].Get()), "1/2");

    OpenShop(); // another visit, as after a restart: the count was kept
    game::ShopController& again = Shop();
    EXPECT_EQ(LabelOf(again.modelCells[1].Get()), "1/2");
    ASSERT_TRUE(TapForAd(CHARACTERS + "Bunny/Unlock"));
    WatchAd();
    EXPECT_TRUE(Data().UnlockedCharacters[1]);
    EXPECT_EQ(Data().SelectedCharacter, 1);
    EXPECT_EQ(again.currentCharacter->index, 1);

    ShowHats(); // a hat by videos is selected and worn at once
    for (int video = 0; video < 2; ++video) {
        ASSERT_TRUE(TapForAd(HATS + "PartyCone/Unlock"));
        WatchAd();
    }
    EXPECT_EQ(Data().SelectedHat, 4);
    EXPECT_EQ(again.currentCharacter->hatIndex, 4);
    EXPECT_EQ(AdEventNames(),
              (std::vector<std::string>{"Rw_watched", "Rw_watched_store_character", "Rw_watched",
                                        "Rw_watched_store_character", "Rw_watched", "Rw_watched_store_hat",
                                        "Rw_watched", "Rw_watched_store_hat"}));
    auto placements = Events("play_analytics", "ad");
    int unlocks = 0;
    for (auto& ad : placements) {
        if (ad["action"] == "reward_received") {
            ++unlocks;
            EXPECT_TRUE(ad["placement"] == "Character Unlock (Ad)" || ad["placement"] == "Hat Unlock (Ad)");
        }
    }
    EXPECT_EQ(unlocks, 4);
}

TEST_F(ShopTest, AnEarnGemVideoAddsFiveHundredTwentyPerParticle) {
    Data().Gems = 40;
    OpenShop();
    game::ShopController& shop = Shop();
    ASSERT_TRUE(TapForAd("ShopCanvas/EarnGems"));
    WatchAd();
    EXPECT_EQ(Data().Gems, 540);
    EXPECT_EQ(engine::Settings::GetInt("earn_gem", 0), 1);
    // Every label the count shows is the start plus 20 per particle that arrived.
    ASSERT_TRUE(world.StepUntil(
        [&] {
            EXPECT_EQ(shop.gemLabel->Text(), std::to_string(40 + 20 * shop.CountStep()));
            return shop.CountStep() == game::ShopController::EARN_PARTICLES;
        },
        60 * 6));
    EXPECT_EQ(shop.gemLabel->Text(), "540");
    EXPECT_EQ(AdEventNames(), (std::vector<std::string>{"Rw_watched", "Rw_watched_store_coin"}));
    auto sources = Events("play_analytics", "resource");
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]["flow"], "source");
    EXPECT_EQ(sources[0]["amount"], 500);
    EXPECT_EQ(sources[0]["itemId"], "videoAd");

    ASSERT_TRUE(Tap("ShopCanvas/Back"));
    EXPECT_TRUE(world.StepUntil([&] { return Scene() == static_cast<int>(game::GameScene::Home); }, 10));
}

} // namespace
} // namespace meta_tests
