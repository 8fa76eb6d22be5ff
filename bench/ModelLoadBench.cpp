// What the match's loader worker (game::MatchPreload) spends reading a cast: every character and hat model
// read from its .glb and imported (meshes merged, low-detail copies linked), as Model::LoadUnder does on the
// worker. BRELLO_MODELS_DIR=<assets> measures another assets folder (an older build's). Prints timings only.
#include "engine/render/Model.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::filesystem::path> CastFiles(const char* folder) {
    const char* dir = std::getenv("BRELLO_MODELS_DIR");
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(dir ? dir : BRELLO_ASSETS_DIR) / folder)) {
        if (entry.path().extension() == ".glb") {
            files.push_back(entry.path());
        }
    }
    return files;
}

void LoadAll(benchmark::State& state, const char* folder) {
    const std::vector<std::filesystem::path> files = CastFiles(folder);
    for (auto _ : state) {
        for (const auto& file : files) {
            std::string error;
            benchmark::DoNotOptimize(engine::Model::LoadFile(file, error));
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
}

void Characters(benchmark::State& state) {
    LoadAll(state, "Characters");
}
void Hats(benchmark::State& state) {
    LoadAll(state, "Hats");
}

} // namespace

BENCHMARK(Characters)->Unit(benchmark::kMillisecond);
BENCHMARK(Hats)->Unit(benchmark::kMillisecond);
