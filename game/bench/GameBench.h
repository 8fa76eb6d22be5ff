// `brello --bench match|shop`: measures a real scene of the game in a window and prints one JSON object on
// stdout (docs/performance.md). The game boots as a player's does (splash, home); the bench then opens the
// scene it measures:
//
// - match: the Game scene of the second level (MATCH_LEVEL), held in its first round (a picture question on
// the HUD, the
//   round timer standing still, nobody judged) with `contestants` contestants (the player, the bots that play
//   and, past those, extra bots in rows behind them). Every contestant keeps running between an answer's spot
//   and its start spot (standing a moment at each end), so every measured frame animates and moves the whole
//   cast.
// - shop: the Shop scene with its full character grid.
//
// Pacing is off (target frame rate 0; `--vsync off` is the caller's), then `warmup` frames run unmeasured and
// `frames` frames are recorded by the engine's FrameRecorder. The bench quits the app when it has printed.
// One instance per run, on an object that survives scene loads.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
struct AppOptions;
class FrameRecorder;
} // namespace engine

namespace game {

class Character;

class GameBench : public engine::Component {
public:
    enum class Kind { Match, Shop };
    struct Config {
        Kind kind = Kind::Match;
        int contestants = 7;
        int theme = 0; // the level played is the theme's first after the lesson: theme + 1
        int warmup = 120;
        int frames = 600;
        std::string window; // as given with --window, for the report
    };

    static constexpr const char* OPTION = "bench";
    static constexpr const char* CONTESTANTS_OPTION = "bench-contestants";
    static constexpr const char* THEME_OPTION = "bench-theme";
    static constexpr int THEMES = 3;
    static constexpr int MAX_CONTESTANTS = 64;
    // A bench that has not reached its scene after this much real time gives up (exit code 1).
    static constexpr double GIVE_UP_SECONDS = 120.0;
    // The level the match bench plays: the second, as the first one's first question is a lesson.
    static constexpr int MATCH_LEVEL = 1;
    // A leg (from the start spots to the answers' spots, or back) ends when the whole cast has arrived, after
    // a short stand, or after the longest leg at the latest.
    static constexpr double STAND_SECONDS = 0.3;
    static constexpr double LONGEST_LEG_SECONDS = 5.0;

    // Reads --bench NAME, --bench-contestants N and --bench-theme N; an empty result and `error` for a bad
    // value.
    static std::optional<Config> Parse(const engine::AppOptions& options, std::string& error);
    // Makes the bench in the current world (call inside the app's setup, after the game started).
    static void Install(const Config& config);
    // 0, or 1 when the bench gave up (it still prints a JSON object, with "error").
    static int ExitCode();

    Config config;

    void OnUpdate() override;

private:
    enum class Phase { Booting, Opening, Warming, Measuring, Done };

    void OpenScene();
    bool MatchReady();
    void HoldRound();
    void AddContestants();
    void Run();
    void Finish(bool ok, const std::string& problem);

    Phase phase = Phase::Booting;
    double phaseSince = 0.0;
    int framesInPhase = 0;
    int shownContestants = 0;
    double nextLeg = 0.0;
    double legStarted = 0.0;
    double arrivedAt = -1.0;
    bool outbound = false;
    size_t legs = 0;
    std::vector<engine::Handle<Character>> cast;
};

} // namespace game
