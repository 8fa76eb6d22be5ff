// The samples `brello --sample NAME` can show: small scenes that each exercise a part of the engine before
// the game's own content exists ("3d": animated characters, hats, fog, particles, sprites). Add a sample by
// adding one entry to the table in SampleRegistry.cpp.
#pragma once

#include "engine/core/AppOptions.h"
#include "engine/core/World.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace samples {

struct Sample {
    std::string name;
    std::string description;
    // Builds the sample's objects into the world's active scene (called inside a build scope).
    std::function<void(engine::World&, const engine::AppOptions&)> build;
};

class SampleRegistry {
public:
    static const std::vector<Sample>& All();
    // Adds a sample that lives outside this library (the game's own: "arena"); a second one of a name
    // replaces it.
    static void Add(Sample sample);
    static const Sample* Find(std::string_view name);
    // "3d, ui, ..." for messages.
    static std::string Names();
};

} // namespace samples
