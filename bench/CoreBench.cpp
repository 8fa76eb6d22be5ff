// Frame cost of the engine core with a match-sized load: a few hundred components updating, routines waiting,
// scheduled calls and tweens running. Prints timings; nothing here asserts them.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <vector>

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
    engine::World world;
    engine::Paths::Configure(std::filesystem::temp_directory_path() / "brello-bench", "");
    BuildLoad(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WorldFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// Components that only react (no OnUpdate or OnLateUpdate): a scene full of them should cost next to nothing.
struct Idle : engine::Component {
    void OnStart() override { ++started; }
    int started = 0;
};

struct Ticker : engine::Component {
    void OnUpdate() override { ++ticks; }
    int ticks = 0;
};

// 1,000 idle components beside 10 that update: the frame's cost should follow the 10.
void IdleComponentsFrame(benchmark::State& state) {
    engine::World world;
    engine::Paths::Configure(std::filesystem::temp_directory_path() / "brello-bench", "");
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject::Create("Idle" + std::to_string(i)).AddComponent<Idle>();
    }
    for (int i = 0; i < 10; ++i) {
        engine::GameObject::Create("Ticker" + std::to_string(i)).AddComponent<Ticker>();
    }
    world.Step(1.0 / 60.0);
    for (auto _ : state) {
        world.Step(1.0 / 60.0);
    }
}
BENCHMARK(IdleComponentsFrame)->Unit(benchmark::kMicrosecond);

// Adding components of mixed execution orders to a populated world, then removing some: the bookkeeping of
// the update lists, not the hooks.
void AddAndRemoveAmongMany(benchmark::State& state) {
    engine::World world;
    engine::Paths::Configure(std::filesystem::temp_directory_path() / "brello-bench", "");
    for (int i = 0; i < 2000; ++i) {
        engine::GameObject::Create("Resident").AddComponent<Ticker>();
    }
    world.Step(1.0 / 60.0);
    for (auto _ : state) {
        std::vector<engine::GameObject*> made;
        for (int i = 0; i < 20; ++i) {
            engine::GameObject& go = engine::GameObject::Create("Temp");
            go.AddComponent<Ticker>();
            made.push_back(&go);
        }
        world.Step(1.0 / 60.0);
        for (auto* go : made) {
            engine::Object::Destroy(go);
        }
        world.Step(1.0 / 60.0);
    }
}
BENCHMARK(AddAndRemoveAmongMany)->Unit(benchmark::kMicrosecond);

void CreateAndDestroyObjects(benchmark::State& state) {
    engine::World world;
    engine::Paths::Configure(std::filesystem::temp_directory_path() / "brello-bench", "");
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
