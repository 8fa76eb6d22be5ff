// The settings store with many keys: loading and saving (loading used to be quadratic in their number).
// Prints timings; nothing here asserts them.
#include "engine/io/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

// Creates the shared temp folder if it is missing; an existing one is left as it is.
std::filesystem::path BenchFile(const std::string& name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "brello-bench";
    std::filesystem::create_directories(folder);
    return folder / name;
}

void SettingsLoad(benchmark::State& state) {
    // The key count is part of the name, so the 10000 and 100000 runs each read their own file.
    const auto file = BenchFile("settings-" + std::to_string(state.range(0)) + ".json");
    {
        engine::SettingsStore store(file);
        // Drops keys an earlier run may have left, so the file holds exactly the requested number.
        store.DeleteAll();
        for (int i = 0; i < state.range(0); ++i) {
            store.SetInt("key_" + std::to_string(i), i);
        }
        store.Save();
    }
    for (auto _ : state) {
        // A new store each pass, so the file is read again rather than answered from memory.
        engine::SettingsStore store(file);
        benchmark::DoNotOptimize(store.GetInt("key_0"));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SettingsLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void SettingsSave(benchmark::State& state) {
    engine::SettingsStore store(BenchFile("settings-save.json"));
    store.DeleteAll();
    for (int i = 0; i < state.range(0); ++i) {
        store.SetInt("key_" + std::to_string(i), i);
    }
    int n = 0;
    for (auto _ : state) {
        // A new value each pass, so the store differs from what it last saved. The filling above
        // stays outside the timed loop.
        store.SetInt("key_0", ++n);
        benchmark::DoNotOptimize(store.Save());
    }
}
BENCHMARK(SettingsSave)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
