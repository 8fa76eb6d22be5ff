// An answer area's floor is one mesh whose bones are its trapdoor tiles: one draw and one outline instead of
// one each, the tiles still tint together and still swing open with the area's "Open" clip.
#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/match/AnswerArea.h"
#include "game/match/BaseObject.h"
#include "tests/game/match/MatchFixture.h"

#include <gtest/gtest.h>

namespace match_tests {
namespace {

class ArenaFloorTest : public MatchFixture {};

TEST_F(ArenaFloorTest, EachAreasTilesAreOneDrawThatTintsAndOpens) {
    arena->ShowAreas(4);
    world.Step();
    for (int i = 0; i < 4; ++i) {
        game::AnswerArea* area = arena->ShownArea(i);
        ASSERT_NE(area, nullptr);
        engine::GameObject* combined = area->Owner().FindChild("Combined");
        ASSERT_NE(combined, nullptr) << "area " << i;
        auto* floor = combined->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->BoneCount(), 7u) << "six tiles and the pit";
        for (const auto& tile : area->renderers) {
            ASSERT_TRUE(tile);
            EXPECT_FALSE(tile->Enabled()) << "drawn by the combined floor";
        }
        // The tiles keep their shared, tintable material: the combined floor draws with that very one.
        EXPECT_EQ(floor->SharedMaterial(0), area->renderers.front()->SharedMaterial(0));
        EXPECT_EQ(floor->SharedMaterial(0)->Color(), area->FloorColor());
        ASSERT_EQ(floor->MaterialCount(), 2u) << "the tiles, then the pit's walls";
        engine::CameraView view;
        view.forward = glm::vec3(0.0f, 0.0f, 1.0f);
        engine::DrawList draws;
        floor->CollectDraws(draws, view);
        EXPECT_EQ(draws.size(), 2u);
    }

    // Opening the trapdoors swings the tile bones, and the drawn skin follows them.
    game::AnswerArea* area = arena->ShownArea(0);
    auto* floor = area->Owner().FindChild("Combined")->GetComponent<engine::SkinnedMeshRenderer>();
    floor->UpdateJoints();
    const std::vector<glm::vec4> closed = floor->JointRows();
    area->ToggleOpen(game::AnswerArea::WRONG);
    Advance(1.0);
    floor->UpdateJoints();
    EXPECT_NE(floor->JointRows(), closed) << "the tiles moved";
    EXPECT_EQ(floor->SharedMaterial(0)->Color(), area->FloorColor()) << "tinted red on the drawn floor too";
}

// The platform and the start pads never change while the arena stands: one draw for the two.
TEST_F(ArenaFloorTest, PlatformAndStartPadsAreOneDraw) {
    engine::GameObject* combined = arena->Owner().FindChild("Combined");
    ASSERT_NE(combined, nullptr);
    auto* fixed = combined->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->BoneCount(), 2u);
    for (const char* part : {"Platform", "StartPads"}) {
        engine::GameObject* node = arena->Owner().FindChild(part);
        ASSERT_NE(node, nullptr) << part;
        EXPECT_FALSE(node->GetComponent<engine::MeshRenderer>()->Enabled()) << part << " is drawn combined";
    }
    engine::CameraView view;
    view.forward = glm::vec3(0.0f, 0.0f, 1.0f);
    engine::DrawList draws;
    fixed->CollectDraws(draws, view);
    EXPECT_EQ(draws.size(), 1u);
}

} // namespace
} // namespace match_tests
