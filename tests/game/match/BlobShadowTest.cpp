// Every contestant is grounded by a blob shadow on the arena floor, one draw for all of them; the disc fades
// as a contestant is lifted into a saucer and goes when it drops through a trapdoor or is crushed flat.
#include "engine/render/BlobShadow.h"

#include "engine/core/Object.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "game/match/Character.h"
#include "game/match/PlayerController.h"
#include "tests/game/match/MatchFixture.h"

#include <gtest/gtest.h>

namespace match_tests {
namespace {

// Checks the shadow discs of the contestants standing on the real arena. Each test steps the world
// once, takes a shadow from a contestant's owner and has it fill a draw list for a fixed camera
// view, so an empty list means no disc. The first test compares the whole cast, player first; the
// second moves and scales one bot and asks its shadow again at once, with no step in between.
class BlobShadowTest : public MatchFixture {
protected:
    std::vector<game::Character*> Cast() {
        std::vector<game::Character*> cast{stage.player.Get()};
        for (auto& bot : stage.bots) {
            cast.push_back(bot.Get());
        }
        return cast;
    }
    static engine::DrawList Draws(engine::BlobShadow& shadow) {
        engine::CameraView view;
        view.position = glm::vec3(0.0f, 10.0f, -10.0f);
        view.forward = glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f));
        engine::DrawList out;
        shadow.CollectDraws(out, view);
        return out;
    }
};

TEST_F(BlobShadowTest, EveryContestantHasOneOnTheFloorAndTheyShareOneMaterial) {
    world.Step();
    std::vector<game::Character*> cast = Cast();
    ASSERT_EQ(cast.size(), 7u);
    const engine::Material* shared = nullptr;
    for (game::Character* contestant : cast) {
        ASSERT_NE(contestant, nullptr);
        // Fetches the whole list of shadows, so a second disc on the same contestant fails here
        // instead of going unseen.
        auto shadows = contestant->Owner().GetComponents<engine::BlobShadow>();
        ASSERT_EQ(shadows.size(), 1u) << contestant->Owner().Name();
        engine::BlobShadow& shadow = *shadows[0];
        EXPECT_FLOAT_EQ(shadow.StandHeight(), contestant->GetTransform().Position().y);
        EXPECT_FLOAT_EQ(shadow.FloorOffset(), game::Character::SKIN_HEIGHT) << "under the model's feet";
        engine::DrawList draws = Draws(shadow);
        ASSERT_EQ(draws.size(), 1u) << contestant->Owner().Name();
        EXPECT_EQ(draws[0].mesh, nullptr) << "streamed, so neighbours merge into one call";
        EXPECT_EQ(draws[0].queue, engine::BlobShadow::QUEUE);
        // The first contestant sets the material the other six must match by pointer; a copy with
        // equal settings would fail.
        if (shared == nullptr) {
            shared = draws[0].material;
        }
        EXPECT_EQ(draws[0].material, shared) << "one material, one draw for the whole cast";
        const engine::Bounds bounds = shadow.WorldBounds();
        EXPECT_NEAR(bounds.Center().x, contestant->GetTransform().Position().x, 1e-4f);
        EXPECT_NEAR(bounds.min.y, shadow.StandHeight() + game::Character::SKIN_HEIGHT, 1e-4f);
    }
    EXPECT_EQ(shared->GetShader()->Name(), "BlobShadow");
}

TEST_F(BlobShadowTest, FadesWithHeightAndGoesBelowTheFloorOrWhenCrushed) {
    world.Step();
    game::Character& bot = *stage.bots[0].Get();
    engine::BlobShadow& shadow = *bot.Owner().GetComponent<engine::BlobShadow>();
    const glm::vec3 standing = bot.GetTransform().Position();
    struct Case {
        const char* what;
        float rise;
        glm::vec3 scale;
        bool drawn;
    } cases[] = {
        {"standing", 0.0f, glm::vec3(1.0f), true},
        {"lifted a little", 0.5f, glm::vec3(1.0f), true},
        {"high in the beam", engine::BlobShadow::FADE_HEIGHT + 0.1f, glm::vec3(1.0f), false},
        {"through the trapdoor", -0.4f, glm::vec3(1.0f), false},
        {"crushed flat", 0.0f, glm::vec3(0.0f), false},
    };
    // Above a full opacity of 1, so the standing case passes the strict comparison and sets the
    // value the next must fall below.
    float lastAlpha = 2.0f;
    for (const Case& c : cases) {
        // The rise is added to the saved standing position, so cases do not pile up: the trapdoor
        // case lands 0.4 below it, whatever came before.
        bot.GetTransform().SetPosition(standing + glm::vec3(0.0f, c.rise, 0.0f));
        bot.GetTransform().SetLocalScale(c.scale);
        EXPECT_EQ(Draws(shadow).size(), c.drawn ? 1u : 0u) << c.what;
        // Compares the visible cases alone, rises 0 and 0.5. They must stay listed in rising
        // order, since each alpha has to be lower than the last; the radius may stay equal but not
        // shrink.
        if (c.rise >= 0.0f && c.rise < engine::BlobShadow::FADE_HEIGHT && c.scale.x > 0.0f) {
            const float alpha = shadow.AlphaAt(c.rise);
            EXPECT_LT(alpha, lastAlpha) << c.what << ": fainter the higher";
            EXPECT_GE(shadow.RadiusAt(c.rise), shadow.Radius()) << c.what;
            lastAlpha = alpha;
        }
    }
    EXPECT_FLOAT_EQ(shadow.AlphaAt(0.0f), engine::BlobShadow::DEFAULT_DARKNESS);
}

} // namespace
} // namespace match_tests
