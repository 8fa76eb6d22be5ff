// The answer areas of the real arena: free spots first, a full area handing out a taken spot after its
// redraws, a new round freeing them; the colour table per state with its timings; a touch picking the area's
// answer.
#include "game/match/AnswerArea.h"

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "tests/game/match/MatchFixture.h"

#include <gtest/gtest.h>
#include <set>

using game::AnswerArea;

namespace match_tests {
namespace {

class AnswerAreaTest : public MatchFixture {
protected:
    AnswerArea& Area(int i) { return *arena->answerAreas[static_cast<size_t>(i)].Get(); }
    static void ExpectColor(const glm::vec4& actual, const glm::vec4& expected, const char* what) {
        EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 0.02f)
            << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
    }
};

TEST_F(AnswerAreaTest, SpotsAreFreeUntilTheAreaIsFullThenOneIsSharedUntilTheNextRound) {
    engine::Random::Seed(7);
    AnswerArea& area = Area(0);
    ASSERT_GE(area.positions.size(), static_cast<size_t>(AnswerArea::MIN_SPOTS));
    std::set<std::pair<float, float>> handed;
    for (size_t i = 0; i < area.positions.size(); ++i) {
        glm::vec3 spot = area.GetAnswerPosition();
        EXPECT_TRUE(handed.insert({spot.x, spot.z}).second) << "spot " << i << " handed out twice";
        // Every spot lies on the area's floor.
        EXPECT_LT(std::abs(spot.x - area.GetTransform().Position().x), 1.0f);
        EXPECT_LT(std::abs(spot.z - area.GetTransform().Position().z), 0.85f);
    }
    // Full: the last of 51 draws is used although it is taken, so two contestants share a point.
    glm::vec3 extra = area.GetAnswerPosition();
    EXPECT_EQ(handed.count({extra.x, extra.z}), 1u);
    // The other areas are untouched by this one's reservations.
    for (bool taken : Area(1).takenSpots) {
        EXPECT_FALSE(taken);
    }
    // A new round lays the floor out again and frees every spot.
    arena->ShowAreas(2);
    for (bool taken : area.takenSpots) {
        EXPECT_FALSE(taken);
    }
}

TEST_F(AnswerAreaTest, ColourTablePerStateWithItsTimings) {
    AnswerArea& chosen = Area(0);
    AnswerArea& right = Area(1);
    const glm::vec4 floor = chosen.FloorColor();
    ExpectColor(chosen.RingColor(), AnswerArea::ORANGE, "ring at rest");
    EXPECT_EQ(chosen.startColor, floor);

    chosen.ChangeColor(AnswerArea::CHOSEN, true);
    Advance(0.42);
    ExpectColor(chosen.RingColor(), AnswerArea::PURPLE, "chosen ring after 0.4 s");
    ExpectColor(chosen.FloorColor(), floor, "chosen floor unchanged");

    right.ChangeColor(AnswerArea::CORRECT, false); // the floor comes back whatever pingPong says
    chosen.ChangeColor(AnswerArea::WRONG, true);
    Advance(1.02);
    ExpectColor(right.RingColor(), AnswerArea::GREEN, "right ring");
    ExpectColor(right.FloorColor(), AnswerArea::GREEN, "right floor at 1 s");
    ExpectColor(chosen.RingColor(), AnswerArea::RED, "wrong ring");
    ExpectColor(chosen.FloorColor(), AnswerArea::RED, "wrong floor at 1 s");
    Advance(1.5); // 2.5 s: on the way back
    EXPECT_GT(glm::distance(right.FloorColor(), AnswerArea::GREEN), 0.1f);
    EXPECT_GT(glm::distance(right.FloorColor(), floor), 0.1f);
    Advance(0.52);
    ExpectColor(right.FloorColor(), floor, "right floor at 3 s");
    ExpectColor(chosen.FloorColor(), floor, "wrong floor (ping-pong) at 3 s");
    ExpectColor(right.RingColor(), AnswerArea::GREEN, "the ring keeps its state");

    // Without ping-pong a wrong floor stays red (an answer removed by the joker).
    chosen.ChangeColor(AnswerArea::WRONG, false);
    Advance(5.0);
    ExpectColor(chosen.FloorColor(), AnswerArea::RED, "joker floor");
    chosen.ResetColor();
    Advance(1.02);
    ExpectColor(chosen.RingColor(), AnswerArea::ORANGE, "ring reset");
    // Each area has its own ring and floor.
    ExpectColor(right.FloorColor(), floor, "the other floor");
}

TEST_F(AnswerAreaTest, AQuickChangeOfStateEndsInTheNewerOne) {
    AnswerArea& area = Area(0);
    area.ResetColor(); // 1 s to orange ...
    world.Step();
    area.ChangeColor(AnswerArea::CHOSEN, true); // ... overtaken by the 0.4 s purple
    Advance(1.5);
    ExpectColor(area.RingColor(), AnswerArea::PURPLE, "ring");
}

TEST_F(AnswerAreaTest, ATouchOnAnAreaPicksItsAnswer) {
    arena->ShowAreas(2);
    world.Step();
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    glm::vec3 screen = camera->WorldToScreenPoint(Area(1).GetTransform().Position() + glm::vec3(0, 0.25f, 0));
    auto& events = engine::EventSystem::Current();
    events.PointerDown(glm::vec2(screen));
    world.Step();
    events.PointerUp(glm::vec2(screen));
    world.Step();
    ASSERT_EQ(controller->selected.size(), 1u);
    EXPECT_EQ(controller->selected[0], 1);
}

} // namespace
} // namespace match_tests
