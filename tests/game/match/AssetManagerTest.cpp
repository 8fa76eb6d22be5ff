// Character models as the asset manager builds them: every catalogue character takes a hat on its face bone
// (the player's in-game form with the match outline and scale), the default hat gives way, and bots come from
// the first twenty models.
#include "game/match/AssetManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/match/CharacterSkin.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using game::AssetManager;
using game::CharacterSkin;

namespace {

class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets = &engine::GameObject::Create("AssetManager").AddComponent<AssetManager>();
        ASSERT_GE(assets->shopData.modelItems.size(), 20u);
        ASSERT_GT(assets->shopData.hatItems.size(), 1u);
    }
    testing_support::TestWorld world{"assets"};
    AssetManager* assets = nullptr;
};

TEST_F(AssetManagerTest, EveryCharacterWearsItsHatOnItsFaceBone) {
    const int hats = static_cast<int>(assets->shopData.hatItems.size());
    for (int model = 0; model < static_cast<int>(assets->shopData.modelItems.size()); ++model) {
        const int hat = 1 + model % (hats - 1);
        const std::string what =
            assets->shopData.modelItems[model].name + " in " + assets->shopData.hatItems[hat].name;
        CharacterSkin* skin =
            assets->InstantiateCharacter(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), model, hat);
        ASSERT_NE(skin, nullptr) << what;
        ASSERT_TRUE(skin->headTransform) << what;
        EXPECT_EQ(skin->Owner().FindChild(CharacterSkin::HEAD_PATH), skin->headTransform.Get()) << what;
        ASSERT_TRUE(skin->hatObject) << what;
        EXPECT_EQ(skin->hatObject->Parent(), skin->headTransform.Get()) << what;
        EXPECT_EQ(skin->hatObject->GetTransform().LocalPosition(), glm::vec3(0.0f))
            << what << ": on the seat";
        if (skin->DefaultHat() != nullptr) {
            EXPECT_FALSE(skin->DefaultHat()->ActiveSelf()) << what << ": its own hat gives way";
        }
        EXPECT_TRUE(skin->animator) << what;
        EXPECT_EQ(skin->index, model);
        EXPECT_EQ(skin->hatIndex, hat);
        engine::Object::Destroy(&skin->Owner());
        world.Step();
    }
}

TEST_F(AssetManagerTest, ThePlayersMatchModelIsSmallerWithTheMatchOutlineOnItsBodyAndHat) {
    CharacterSkin* skin = assets->InstantiateCharacter(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), 3, 2);
    ASSERT_NE(skin, nullptr);
    const float shown = skin->skinnedMeshRenderer->SharedMaterial(0)->GetFloat("_OtlWidth");
    // The player's own choice in the match: saved character 0, no hat; scaled and outlined.
    CharacterSkin* player = assets->InstantiateCharacter(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), true);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetTransform().LocalScale(), glm::vec3(AssetManager::IN_GAME_SCALE));
    bool outlined = false;
    for (size_t i = 0; i < player->skinnedMeshRenderer->MaterialCount(); ++i) {
        const float width = player->skinnedMeshRenderer->SharedMaterial(i)->GetFloat("_OtlWidth");
        EXPECT_TRUE(width == 0.0f || width == CharacterSkin::PLAYER_OUTLINE) << "part " << i << ": " << width;
        outlined = outlined || width == CharacterSkin::PLAYER_OUTLINE;
    }
    EXPECT_TRUE(outlined);
    // The other model keeps its own line: the player's outline is on the player's materials only.
    EXPECT_FLOAT_EQ(skin->skinnedMeshRenderer->SharedMaterial(0)->GetFloat("_OtlWidth"), shown);
    // A hat the player wears in a match gets the match outline too.
    skin->SetHat(*engine::Model::Load("Hats/Crown"), true);
    auto* crown = skin->hatObject->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(crown, nullptr);
    EXPECT_FLOAT_EQ(crown->SharedMaterial(0)->GetFloat("_OtlWidth"), CharacterSkin::PLAYER_OUTLINE);
}

TEST_F(AssetManagerTest, BotsAreOfTheFirstTwentyAndAFewWearAHat) {
    engine::Random::Seed(3);
    int withHat = 0;
    for (int i = 0; i < 60; ++i) {
        CharacterSkin* bot = assets->InstantiateBot(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), true);
        ASSERT_NE(bot, nullptr);
        const std::string name = bot->Owner().Name();
        bool early = false;
        for (int m = 0; m < AssetManager::BOT_MODELS; ++m) {
            early = early || assets->shopData.modelItems[m].name == name;
        }
        EXPECT_TRUE(early) << name;
        EXPECT_EQ(bot->GetTransform().LocalScale(), glm::vec3(AssetManager::IN_GAME_SCALE));
        withHat += bot->hatObject ? 1 : 0;
        engine::Object::Destroy(&bot->Owner());
        world.Step();
    }
    EXPECT_GT(withHat, 0); // about one in ten
    EXPECT_LT(withHat, 20);
}

} // namespace
