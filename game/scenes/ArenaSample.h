// `brello --sample arena`: the Game scene's arena with seven contestants, round after round: each theme in
// turn (Factory with the press, Space with the UFO, Ocean with the answer pad), each with rounds of 2, 3 and
// 4 answers, random picks and a random right answer, so every device fires on every layout. Each round is a
// fresh load of the sample's scene, as each match is a fresh Game scene. The render tests build single
// rounds.
#pragma once

#include <cstdint>

namespace engine {
struct AppOptions;
class World;
} // namespace engine

namespace game {

class ArenaDemo;

class ArenaSample {
public:
    static constexpr int THEMES = 3;
    static constexpr int LAYOUTS = 3; // 2, 3 and 4 answers

    static constexpr const char* NAME = "arena";
    static constexpr const char* DESCRIPTION =
        "the match arena on each theme with rounds of 2, 3 and 4 answers and every device firing";

    static void Build(engine::World& world, const engine::AppOptions& options);

    // One round: theme 0..2, 2..4 answers, picks drawn from `seed`. Builds into the active scene (call inside
    // a build scope) and returns the round's director.
    static ArenaDemo& BuildRound(int theme, int answers, uint64_t seed);
};

} // namespace game
