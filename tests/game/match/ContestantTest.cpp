// Contestants on the real arena: walking onto a spot without overshooting, facing the way they walk,
// "Running" only while they move, and the walk back that ends with the turn to the start heading.
#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Model.h"
#include "engine/render/SpriteRenderer.h"
#include "game/match/AnswerArea.h"
#include "game/match/AssetManager.h"
#include "game/match/Character.h"
#include "game/match/CharacterSkin.h"
#include "game/match/PlayerController.h"
#include "tests/game/match/MatchFixture.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using game::Character;

namespace match_tests {
namespace {

class ContestantTest : public MatchFixture {
protected:
    // A bot with a real model, so its animator takes "Running".
    Character& Bot(int i) {
        Character& bot = *stage.bots[static_cast<size_t>(i)].Get();
        auto model = engine::Model::Load("Characters/Bean");
        game::CharacterSkin& skin = game::CharacterSkin::Attach(model->Instantiate());
        bot.SetSkin(skin);
        return bot;
    }
    static float Heading(const Character& c) {
        glm::vec3 f = c.GetTransform().Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST_F(ContestantTest, ArrivesExactlyAndStopsRunningTheFrameAfter) {
    Character& bot = Bot(0);
    const glm::vec3 start = bot.GetTransform().Position();
    EXPECT_EQ(bot.InitialPos(), start);
    const float before = Heading(bot);
    const glm::vec3 target = start + glm::vec3(0.02f, 0.0f, 0.0f);
    bot.Move(target);
    world.Step();
    EXPECT_EQ(bot.GetTransform().Position(), target); // 0.02 < 3 x 1/60: there in one frame, not beyond
    const float heading = Heading(bot);
    EXPECT_NEAR(heading, before, 1e-3f);             // standing on its target, it has nothing to turn to
    EXPECT_TRUE(bot.Animator()->GetBool("Running")); // 1.2 units a second in that frame
    world.Step();
    EXPECT_FALSE(bot.Animator()->GetBool("Running"));
    EXPECT_NEAR(Heading(bot), heading, 1e-3f); // no target left to turn to
}

TEST_F(ContestantTest, WalksAtThreeUnitsASecondAndWalksBackToItsStartHeading) {
    Character& bot = Bot(1);
    const glm::vec3 start = bot.GetTransform().Position();
    const float startHeading = Heading(bot);
    EXPECT_NEAR(startHeading, bot.InitialRotationY(), 1e-3f);
    bot.SelectAnswer(0);
    const glm::vec3 spot = bot.TargetPos();
    ASSERT_GT(glm::distance(spot, start), 1.0f);
    Advance(0.5);
    EXPECT_NEAR(glm::distance(bot.GetTransform().Position(), start), 1.5f, 0.06f);
    EXPECT_TRUE(bot.Animator()->GetBool("Running"));
    Advance(2.0);
    EXPECT_EQ(bot.GetTransform().Position(), spot);
    EXPECT_EQ(bot.SelectedAnswer, 0);
    // On its spot it has turned round to the camera, as it stood at the start.
    EXPECT_NEAR(std::remainder(Heading(bot) - startHeading, 360.0f), 0.0f, 0.5f);

    bot.ResetPosition();
    EXPECT_EQ(bot.SelectedAnswer, -1);
    EXPECT_TRUE(bot.IsReturning());
    world.Step(2);
    // Walking back it faces the way it goes: toward the start row, away from the camera.
    const glm::vec3 way = start - spot;
    EXPECT_NEAR(Heading(bot), glm::degrees(std::atan2(way.x, way.z)), 1.0f);
    ASSERT_TRUE(world.StepUntil([&] { return !bot.IsReturning(); }, 200));
    EXPECT_LE(glm::distance(bot.GetTransform().Position(), start), Character::ARRIVED);
    Advance(0.45); // the 0.4 s turn back to the start heading
    EXPECT_NEAR(std::remainder(Heading(bot) - startHeading, 360.0f), 0.0f, 0.5f);
}

TEST_F(ContestantTest, ThePlayerStandsALittleHigherStopsTheTimerAndEndsTheQuestionWhenLast) {
    game::PlayerController& player = *stage.player.Get();
    player.SelectAnswer(1);
    EXPECT_TRUE(controller->stopTimer);
    EXPECT_EQ(controller->finished, 0); // the bots are still answering: they end the question
    EXPECT_FALSE(player.isAnswered);
    const glm::vec3 first = player.TargetPos();
    game::AnswerArea& area = *arena->answerAreas[1].Get();
    EXPECT_NEAR(first.y, area.GetTransform().Position().y + game::PlayerController::ANSWER_LIFT, 1e-4f);

    controller->botsAnswered = true;
    player.SelectAnswer(0);
    EXPECT_EQ(controller->finished, 1);
    EXPECT_TRUE(player.isAnswered);
    // Each answer reserved a spot of its own area; none was given back.
    int taken = 0;
    for (const auto& a : arena->answerAreas) {
        for (bool t : a->takenSpots) {
            taken += t ? 1 : 0;
        }
    }
    EXPECT_EQ(taken, 2);
}

TEST_F(ContestantTest, ARevivedPlayerIsBackOnItsStartSpotStandingInACloud) {
    game::PlayerController& player = *stage.player.Get();
    auto model = engine::Model::Load("Characters/Bean");
    game::CharacterSkin& skin = game::CharacterSkin::Attach(model->Instantiate());
    player.SetSkin(skin);
    EXPECT_NEAR(skin.GetTransform().LocalPosition().y, Character::SKIN_HEIGHT, 1e-6f);
    const glm::vec3 start = player.InitialPos();
    player.SelectAnswer(0);
    Advance(2.0);
    player.StartSmash(); // crushed
    Advance(2.5);
    ASSERT_TRUE(player.Eliminated());
    ASSERT_EQ(player.GetTransform().LocalScale(), glm::vec3(0.0f));

    engine::GameObject::Create("AssetManager").AddComponent<game::AssetManager>(); // holds the cloud
    player.Revive();
    EXPECT_FALSE(player.Eliminated());
    EXPECT_EQ(player.GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(player.GetTransform().Position(), start);
    EXPECT_NEAR(std::remainder(Heading(player) - player.InitialRotationY(), 360.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(skin.GetTransform().LocalPosition().y, game::PlayerController::REVIVED_SKIN_HEIGHT, 1e-6f);
    world.Step();
    EXPECT_EQ(player.Animator()->NextState().empty() ? player.Animator()->CurrentState()
                                                     : player.Animator()->NextState(),
              "Idle");
    // The cloud it reappears in is playing, and it stays where it reappeared.
    bool cloud = false;
    for (size_t i = 0; i < world.World().ActiveScene().RootCount(); ++i) {
        cloud = cloud || world.World().ActiveScene().Root(i)->Name() == "ReviveCloud";
    }
    EXPECT_TRUE(cloud);
    Advance(1.0);
    EXPECT_EQ(player.GetTransform().Position(), start);
}

TEST_F(ContestantTest, ReactionBubblePopsAfterItsDelayAndARestartBeginsFromNothing) {
    Character& bot = *stage.bots[0].Get();
    engine::Transform& bubble = bot.reactSr->Owner().Parent()->GetTransform();
    auto star = game::ArenaBuilder::ReactionSprite("react_star");
    ASSERT_NE(star, nullptr);
    bot.React(star, 0.5f);
    EXPECT_EQ(bot.reactSr->GetSprite(), star);
    Advance(0.45);
    EXPECT_EQ(bubble.LocalScale().x, 0.0f);
    Advance(0.6);
    EXPECT_NEAR(bubble.LocalScale().x, Character::BUBBLE_SCALE, 1e-4f);
    auto happy = game::ArenaBuilder::ReactionSprite("react_happy");
    bot.React(happy, 0.0f); // while the first still shows: from scale 0 again, the old tweens stopped
    EXPECT_EQ(bubble.LocalScale().x, 0.0f);
    Advance(0.55);
    EXPECT_NEAR(bubble.LocalScale().x, Character::BUBBLE_SCALE, 1e-4f);
    Advance(2.0); // 2.55 s: shrinking since 2 s, gone by 2.5 s
    EXPECT_NEAR(bubble.LocalScale().x, 0.0f, 1e-4f);
}

} // namespace
} // namespace match_tests
