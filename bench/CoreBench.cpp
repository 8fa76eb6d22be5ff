// Frame cost of the engine core with a match-sized load: a few hundred components updating, routines waiting,
// scheduled calls and tweens running. Prints timings; nothing here asserts them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/tween/TweenManager.h"

namespace {

struct Spinner : engine::Component {
    void OnUpdate() override {
        auto& t = GetTransform();
        t.SetLocalEulerAngles(t.LocalEulerAngles() + glm::vec3(0.0f, 1.0f, 0.0f));
    }
};

struct Waiter : engine::Component {
    engine::Routine Loop() {
        while (true) {
            co_await engine::WaitSeconds{0.25f};
            ++ticks;
        }
    }
    void OnStart() override { StartRoutine(Loop()); }
    int ticks = 0;
};

void BuildLoad(int objects) {
    for (int i = 0; i < objects; ++i) {
        engine::GameObject& go = engine::GameObject::Create("Object" + std::to_string(i));
        go.CreateChild("Child").AddComponent<Spinner>();
        go.AddComponent<Waiter>();
        auto& tweens = engine::TweenManager::Current();
        tweens.Move(go.GetTransform(), glm::vec3(1.0f, 2.0f, 3.0f), 2.0f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutQuad);
    }
}

void WorldFrame(benchmark::State& state) {
    engine::Paths::Configure((std::filesystem::temp_directory_path() / "brello-bench").string(), "");
    engine::World world;
    BuildLoad(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WorldFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void CreateAndDestroyObjects(benchmark::State& state) {
    engine::Paths::Configure((std::filesystem::temp_directory_path() / "brello-bench").string(), "");
    engine::World world;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            engine::GameObject& go = engine::GameObject::Create("Temp");
            go.AddComponent<Spinner>();
            engine::Object::Destroy(&go);
        }
        world.Step(1.0 / 60.0);
    }
}
BENCHMARK(CreateAndDestroyObjects)->Unit(benchmark::kMicrosecond);

} // namespace
