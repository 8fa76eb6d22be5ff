#include "tests/game/match/MatchFixture.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace match_tests {

void MatchFixture::SetUp() {
    {
        engine::World::BuildScope scope(world.World());
        controller = &engine::GameObject::Create("GameController").AddComponent<StandInController>();
        stage = game::ArenaBuilder::BuildStage();
        arena = game::BaseObject::Create(1);
    }
    ASSERT_NE(arena, nullptr);
    // The arena is initialized and given to the controller before the first frame runs.
    arena->Initialize();
    controller->SetQuestionBase(arena);
    world.Step();
}

double MatchFixture::Now() const {
    return engine::Time::GameTime();
}

void MatchFixture::Advance(double seconds) {
    const double end = Now() + seconds - 1e-6;
    while (Now() < end) {
        world.Step();
    }
}

} // namespace match_tests
