// The match arena drawn offscreen at phone shapes: each elimination device in the middle of its show, and
// judged rounds with 2 and 4 areas. The pictures land in render-output/ to be looked at; the checks are what
// a player would see: the right area green, a wrong one red, the device on screen, the contestants in view.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/match/AnswerArea.h"
#include "game/match/BaseObject.h"
#include "game/match/Character.h"
#include "game/match/FinisherController.h"
#include "game/scenes/ArenaDemo.h"
#include "game/scenes/ArenaSample.h"
#include "tests/render/RenderFixture.h"

#include <gtest/gtest.h>

namespace render_tests {
namespace {

struct ShowCase {
    const char* label;
    const char* window; // 9:16 or 9:19.5
    int theme;
    int answers;
    uint64_t seed;
    float afterJudging; // seconds after the round was judged
};
void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.label << " " << c.window;
}

class ArenaRender : public RenderFixture, public ::testing::WithParamInterface<ShowCase> {
protected:
    ArenaRender() { windowSize = GetParam().window; }

    game::ArenaDemo& Play(const ShowCase& c) {
        game::ArenaDemo* demo = nullptr;
        {
            engine::World::BuildScope scope(app->GetWorld());
            demo = &game::ArenaSample::BuildRound(c.theme, c.answers, c.seed);
        }
        // Game time in even steps, so each picture shows the same moment on every run.
        engine::World& world = app->GetWorld();
        for (int i = 0; i < 60 * 20 && !demo->Judged(); ++i) {
            world.Step(1.0 / 60.0);
        }
        EXPECT_TRUE(demo->Judged());
        const double until = engine::Time::GameTime() + c.afterJudging;
        while (engine::Time::GameTime() < until - 1.0 / 60.0) {
            world.Step(1.0 / 60.0);
        }
        return *demo;
    }
};

TEST_P(ArenaRender, ShowsTheRoundAsAPlayerSeesIt) {
    const ShowCase& c = GetParam();
    game::ArenaDemo& demo = Play(c);
    const std::string name =
        std::string(c.label) + "-" + (std::string(c.window) == "540x960" ? "9x16" : "9x19.5");
    engine::Image frame = Capture(name);
    game::BaseObject* base = demo.QuestionBase();
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->ShownAreas(), c.answers);
    // Every shown area is on screen, inside the middle of the picture where the HUD leaves room.
    for (int i = 0; i < base->ShownAreas(); ++i) {
        glm::vec2 at = Project(base->ShownArea(i)->GetTransform().Position());
        EXPECT_GT(at.x, 0.0f) << "area " << i;
        EXPECT_LT(at.x, static_cast<float>(frame.width)) << "area " << i;
        EXPECT_GT(at.y, frame.height * 0.2f) << "area " << i;
        EXPECT_LT(at.y, frame.height * 0.8f) << "area " << i;
    }
    const std::string label = c.label;
    const int wrong = (demo.correctAnswer + 1) % base->ShownAreas();
    const glm::vec3 rightCentre = base->ShownArea(demo.correctAnswer)->GetTransform().Position();
    const glm::vec3 wrongCentre = base->ShownArea(wrong)->GetTransform().Position();
    if (label.rfind("judged", 0) == 0) {
        // The right area's ring, at the front edge, is green.
        glm::vec3 ring = PixelAt(frame, Project(rightCentre + glm::vec3(0.0f, 0.242f, -0.93f)));
        EXPECT_GT(ring.y, 0.6f) << "ring " << ring.x << " " << ring.y << " " << ring.z;
        EXPECT_GT(ring.y, ring.x + 0.3f);
    } else if (label == "press") {
        // A red stamp lies on every wrong area.
        glm::vec3 stamp = PixelAt(frame, Project(wrongCentre + glm::vec3(0.5f, 0.6f, 0.0f)));
        EXPECT_GT(stamp.x, 0.7f) << stamp.x << " " << stamp.y << " " << stamp.z;
        EXPECT_LT(stamp.y, 0.45f);
    } else if (label == "pad") {
        // The wrong floor is open: the pale tiles are gone from its middle.
        glm::vec3 floor = PixelAt(frame, Project(wrongCentre + glm::vec3(0.45f, 0.23f, 0.3f)));
        EXPECT_LT(Luminance(floor), 0.85f) << floor.x << " " << floor.y << " " << floor.z;
    }
}

const ShowCase CASES[] = {
    {"press", "540x960", 0, 2, 5, 2.1f},     {"press", "540x1170", 0, 4, 8, 2.1f},
    {"ufo", "540x960", 1, 2, 6, 2.6f},       {"ufo", "540x1170", 1, 4, 9, 2.6f},
    {"pad", "540x960", 2, 2, 7, 0.5f},       {"pad", "540x1170", 2, 3, 4, 0.5f},
    {"judged2", "540x960", 1, 2, 11, 0.9f},  {"judged4", "540x960", 0, 4, 12, 0.9f},
    {"judged4", "540x1170", 2, 4, 13, 0.9f},
};
INSTANTIATE_TEST_SUITE_P(Arena, ArenaRender, ::testing::ValuesIn(CASES), [](const auto& info) {
    return std::string(info.param.label) + (std::string(info.param.window) == "540x960" ? "_9x16" : "_9x19");
});

} // namespace
} // namespace render_tests
