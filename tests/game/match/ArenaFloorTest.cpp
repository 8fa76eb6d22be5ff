// The arena's floor is one mesh whose bones are its parts (the platform, its pads, the floor plates, every
// area's trapdoor tiles, pit and ring): one draw and one outline instead of about two dozen, while each ring
// and each area's floor still tint on their own, the tiles still swing open with the area's "Open" clip and
// an area the round does not use draws nothing.
#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShownParts.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/match/AnswerArea.h"
#include "game/match/BaseObject.h"
#include "tests/game/match/MatchFixture.h"

#include <gtest/gtest.h>
#include <map>

namespace match_tests {
namespace {

class ArenaFloorTest : public MatchFixture {
protected:
    engine::SkinnedMeshRenderer* Floor() {
        engine::GameObject* combined = arena->Owner().FindChild("Combined");
        return combined != nullptr ? combined->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    }
    engine::DrawList Draws() {
        engine::CameraView view;
        view.forward = glm::vec3(0.0f, 0.0f, 1.0f);
        view.frame = ++frame;
        engine::DrawList draws;
        Floor()->CollectDraws(draws, view);
        return draws;
    }
    unsigned long long frame = 1000;
};

TEST_F(ArenaFloorTest, TheWholeFloorIsOneDrawWhosePartsTintOnTheirOwn) {
    arena->ShowAreas(4);
    world.Step();
    engine::SkinnedMeshRenderer* floor = Floor();
    ASSERT_NE(floor, nullptr);
    // Platform, pads, three floor plates; per area six tiles, the pit and the ring.
    EXPECT_EQ(floor->BoneCount(), 2u + 3u + 4u * 8u);
    EXPECT_EQ(Draws().size(), 1u) << "one sub-mesh: one draw and one outline";
    for (const char* part : {"Platform", "StartPads", "Floor2", "Floor4"}) {
        engine::GameObject* node = arena->Owner().FindChild(part);
        ASSERT_NE(node, nullptr) << part;
        EXPECT_FALSE(node->GetComponent<engine::MeshRenderer>()->Enabled()) << part << " is drawn combined";
    }
    for (int i = 0; i < 4; ++i) {
        game::AnswerArea* area = arena->ShownArea(i);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->drawnBy.Get(), floor) << "area " << i;
        ASSERT_EQ(area->floorJoints.size(), 6u);
        ASSERT_GE(area->ringJoint, 0);
        for (const auto& tile : area->renderers) {
            EXPECT_FALSE(tile->Enabled()) << "drawn by the combined floor";
        }
        // The drawn colours start as the materials' did.
        EXPECT_EQ(area->FloorColor(), glm::vec4(0.9647f, 0.949f, 1.0f, 1.0f)) << "area " << i;
        EXPECT_EQ(area->RingColor(), area->ringSR->SharedMaterial()->Color());
    }

    // The player picks area 1: its ring turns purple; its floor, the other rings and floors stay.
    game::AnswerArea& picked = *arena->ShownArea(1);
    game::AnswerArea& other = *arena->ShownArea(2);
    const glm::vec4 floorBefore = picked.FloorColor();
    const glm::vec4 otherRing = other.RingColor();
    picked.ChangeColor(game::AnswerArea::CHOSEN, false);
    Advance(0.5);
    EXPECT_EQ(floor->JointTint(static_cast<size_t>(picked.ringJoint)), game::AnswerArea::PURPLE);
    for (int joint : picked.floorJoints) {
        EXPECT_EQ(floor->JointTint(static_cast<size_t>(joint)), floorBefore) << "joint " << joint;
    }
    EXPECT_EQ(floor->JointTint(static_cast<size_t>(other.ringJoint)), otherRing);

    // Area 2 is wrong: its floor and ring go red (floor and ring tweens of their own), area 1 keeps its
    // purple ring; the trapdoors swing and the drawn skin follows them.
    floor->UpdateJoints();
    const std::vector<glm::vec4> closed = floor->JointRows();
    other.ToggleOpen(game::AnswerArea::WRONG);
    Advance(1.0);
    for (int joint : other.floorJoints) {
        EXPECT_EQ(floor->JointTint(static_cast<size_t>(joint)), game::AnswerArea::RED) << "joint " << joint;
    }
    EXPECT_EQ(other.RingColor(), game::AnswerArea::RED);
    EXPECT_EQ(picked.RingColor(), game::AnswerArea::PURPLE);
    EXPECT_EQ(picked.FloorColor(), floorBefore);
    floor->UpdateJoints();
    EXPECT_NE(floor->JointRows(), closed) << "the tiles moved";
}

TEST_F(ArenaFloorTest, AreasAndPlatesTheRoundDoesNotUseDrawNothing) {
    arena->ShowAreas(2);
    world.Step();
    engine::SkinnedMeshRenderer* floor = Floor();
    ASSERT_NE(floor, nullptr);
    floor->UpdateJoints();
    auto hidden = [&](const engine::GameObject& part) {
        const int joint = floor->BoneIndex(part);
        EXPECT_GE(joint, 0) << part.Name();
        return floor->JointHidden(static_cast<size_t>(joint));
    };
    for (int i = 0; i < 4; ++i) {
        const game::AnswerArea& area = *arena->answerAreas[static_cast<size_t>(i)];
        const bool shown = i < 2;
        EXPECT_EQ(hidden(area.ringSR->Owner()), !shown) << "ring " << i;
        for (const auto& tile : area.renderers) {
            EXPECT_EQ(hidden(tile->Owner()), !shown) << "area " << i << " " << tile->Owner().Name();
        }
    }
    EXPECT_FALSE(hidden(*arena->Owner().FindChild("Floor2")));
    EXPECT_TRUE(hidden(*arena->Owner().FindChild("Floor4")));
    EXPECT_FALSE(hidden(*arena->Owner().FindChild("Platform")));
    // A hidden joint is shrunk to a point: its triangles cover no pixel, in either pass.
    const int ring = arena->answerAreas[3]->ringJoint;
    const std::vector<glm::vec4>& rows = floor->JointRows();
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(glm::vec3(rows[static_cast<size_t>(ring * 3 + r)]), glm::vec3(0.0f)) << "row " << r;
    }

    // Four answers again: everything draws.
    arena->ShowAreas(4);
    world.Step();
    floor->UpdateJoints();
    for (size_t joint = 0; joint < floor->BoneCount(); ++joint) {
        const bool isSmallerPlate = floor->Bone(joint) == arena->Owner().FindChild("Floor2") ||
                                    floor->Bone(joint) == arena->Owner().FindChild("Floor3");
        EXPECT_EQ(floor->JointHidden(joint), isSmallerPlate) << floor->Bone(joint)->Name();
    }
    EXPECT_EQ(Draws().size(), 1u);
}

// What a round leaves out is not in the draw at all (not even shrunk to a point: no vertex of it is shaded),
// and a part shown again later comes back whole, its outline included.
TEST_F(ArenaFloorTest, ARoundDrawsTheTrianglesOfItsShownPartsOnly) {
    engine::SkinnedMeshRenderer* floor = Floor();
    ASSERT_NE(floor, nullptr);
    const engine::Mesh& mesh = *floor->GetMesh();
    // The triangles drawn per part. The outline pass takes only lined ones, and every lined one of a part
    // that moves (the trapdoors, the areas and rings a layout moves); a still part's lined triangles that
    // always face the camera squarely may be left to the toon pass.
    struct Drawn {
        std::map<const engine::GameObject*, size_t> triangles;
        size_t total = 0;
    };
    auto moves = [&](const engine::GameObject* part) {
        for (const engine::GameObject* node = part; node != nullptr; node = node->Parent()) {
            if (node->GetComponent<game::AnswerArea>() != nullptr ||
                node->Name().find("Ring") != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    auto drawn = [&]() {
        Drawn out;
        const engine::SubMesh sub = mesh.GetSubMesh(0);
        EXPECT_EQ(mesh.SubMeshCount(), 1u);
        for (uint32_t i = sub.indexStart; i < sub.indexStart + sub.indexCount; i += 3) {
            const engine::GameObject* part = floor->Bone(mesh.Joints[mesh.Indices[i]].x);
            out.triangles[part]++;
            ++out.total;
            bool hasLine = false;
            for (uint32_t k = 0; k < 3; ++k) {
                hasLine = hasLine || glm::length(mesh.OutlineNormals[mesh.Indices[i + k]]) > 0.0f;
            }
            const bool inOutline = i - sub.indexStart < sub.outlineCount;
            EXPECT_TRUE(hasLine || !inOutline) << "an unlined triangle in the outline pass";
            EXPECT_TRUE(!hasLine || inOutline || !moves(part)) << part->Name() << " lost a line";
        }
        return out;
    };
    // A part's own triangles, less what the match camera can never show of it (the platform's hidden backs).
    const engine::ShownParts* parts = floor->Owner().GetComponent<engine::ShownParts>();
    ASSERT_NE(parts, nullptr);
    auto own = [&](const engine::GameObject& part) {
        return parts->WholeTriangles(static_cast<size_t>(floor->BoneIndex(part)));
    };
    // Nothing is cut from what moves: the trapdoor tiles, and the areas and rings a layout moves.
    for (const auto& handle : arena->answerAreas) {
        const game::AnswerArea& area = *handle;
        std::vector<const engine::GameObject*> moving{&area.ringSR->Owner(), area.Owner().FindChild("Pit")};
        for (const auto& tile : area.renderers) {
            moving.push_back(&tile->Owner());
        }
        for (const engine::GameObject* part : moving) {
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(own(*part), part->GetComponent<engine::MeshRenderer>()->GetMesh()->TriangleCount())
                << part->Name();
        }
    }
    auto expectWhole = [&](const Drawn& d, const engine::GameObject& part, bool shown) {
        const auto it = d.triangles.find(&part);
        EXPECT_EQ(it == d.triangles.end() ? 0u : it->second, shown ? own(part) : 0u) << part.Name();
    };
    auto check = [&](int answers) {
        arena->ShowAreas(answers);
        world.Step();
        const Drawn d = drawn();
        size_t expected = 0;
        for (size_t joint = 0; joint < floor->BoneCount(); ++joint) {
            const engine::GameObject& part = *floor->Bone(joint);
            expectWhole(d, part, part.ActiveInHierarchy());
            expected += part.ActiveInHierarchy() ? own(part) : 0;
        }
        EXPECT_EQ(d.total, expected) << answers << " answers";
        return d.total;
    };
    const size_t two = check(2);
    for (int i = 2; i < 4; ++i) {
        const game::AnswerArea& area = *arena->answerAreas[static_cast<size_t>(i)];
        EXPECT_FALSE(area.Owner().ActiveInHierarchy());
        for (const auto& tile : area.renderers) {
            expectWhole(drawn(), tile->Owner(), false);
        }
    }
    const size_t three = check(3);
    expectWhole(drawn(), arena->answerAreas[2]->ringSR->Owner(), true);
    const size_t four = check(4);
    EXPECT_LT(two, three);
    EXPECT_LT(three, four);
    EXPECT_EQ(check(2), two) << "back to two: the same list";
    EXPECT_LT(four, parts->WholeTriangles()) << "the two smaller plates stay out of a four-answer round";
}

} // namespace
} // namespace match_tests
