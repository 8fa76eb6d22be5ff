/*
 * Drives one benchmark run as a state machine that moves on once per frame. Command-line options
 * become a config, and an object carrying it waits for the home scene, opens the scene to measure
 * and waits until that is ready. A match is then frozen in its round and its cast filled up or cut
 * down before the warm-up starts. The cast is kept moving through warm-up and measurement alike,
 * and the recorded samples are finally reduced to medians and percentiles in the report. Giving up
 * early leads to the same report function, with an error in place of the figures.
 */
#include "game/bench/GameBench.h"

#include "engine/app/App.h"
#include "engine/app/FrameRecorder.h"
#include "engine/core/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/diagnostics/ProcessStats.h"
#include "game/content/LevelManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/core/SceneMaster.h"
#include "game/match/AIManager.h"
#include "game/match/ArenaBuilder.h"
#include "game/match/AssetManager.h"
#include "game/match/BaseObject.h"
#include "game/match/Character.h"
#include "game/match/CharacterSkin.h"
#include "game/match/GameController.h"
#include "game/match/PlayerController.h"
#include "game/match/TutorialManager.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace game {
namespace {

constexpr double HOME_SETTLE_SECONDS = 0.5;
constexpr double SHOP_SETTLE_SECONDS = 1.0;
// How long the match may take to show a question with a picture before the bench measures what it has.
constexpr double PICTURE_WAIT_SECONDS = 20.0;
// Extra rows of contestants stand this far behind the arena's row (the row faces the camera along -z).
constexpr float ROW_SPACING = 0.55f;

// Lives outside the component, so the exit code can be asked for without an instance.
int exitCode = 0;

double Now() {
    return engine::Time::RealTime();
}

std::vector<double> Column(const std::vector<engine::FrameSample>& samples,
                           double engine::FrameSample::*field) {
    std::vector<double> values;
    values.reserve(samples.size());
    for (const auto& sample : samples) {
        values.push_back(sample.*field);
    }
    return values;
}

// Counts pass through double because the quantile works on doubles; any fraction in the result is
// cut off.
long long MedianCount(const std::vector<engine::FrameSample>& samples, int engine::FrameSample::*field) {
    std::vector<double> values;
    values.reserve(samples.size());
    for (const auto& sample : samples) {
        values.push_back(static_cast<double>(sample.*field));
    }
    return static_cast<long long>(engine::FrameRecorder::Quantile(values, 0.5));
}

// Adds half a unit away from zero before the cast cuts the fraction: 16.666 becomes 1667.1, then
// 1667, then 16.67. Without the negative half, -1.236 would come out as -1.23 and not -1.24.
double Round2(double value) {
    return static_cast<double>(static_cast<long long>(value * 100.0 + (value < 0 ? -0.5 : 0.5))) / 100.0;
}

} // namespace

// An empty result has two meanings, told apart by `error`: with an empty `error` no bench was
// asked for, otherwise the options were wrong.
std::optional<GameBench::Config> GameBench::Parse(const engine::AppOptions& options, std::string& error) {
    error.clear();
    const std::string name = options.Extra(OPTION);
    const std::string count = options.Extra(CONTESTANTS_OPTION);
    const std::string theme = options.Extra(THEME_OPTION);
    if (name.empty()) {
        // The match-only options are refused when given alone, so that they are not silently
        // ignored. If both are present, the message names the contestants option.
        if (!count.empty() || !theme.empty()) {
            error = std::string("--") + (count.empty() ? THEME_OPTION : CONTESTANTS_OPTION) +
                    " needs --bench match";
        }
        return std::nullopt;
    }
    Config config;
    if (name == "match") {
        config.kind = Kind::Match;
    } else if (name == "shop") {
        config.kind = Kind::Shop;
    } else {
        error = "no bench '" + name + "' (there are: match, shop)";
        return std::nullopt;
    }
    if (!count.empty()) {
        int value = 0;
        auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), value);
        // The end pointer must reach the end of the text, otherwise "7x" would pass as 7. The
        // range is checked before the kind of bench, so a count of 99 for the shop is reported as
        // a bad value.
        if (ec != std::errc() || end != count.data() + count.size() || value < 1 || value > MAX_CONTESTANTS) {
            error = "bad value '" + count + "' for --" + CONTESTANTS_OPTION + " (1 to " +
                    std::to_string(MAX_CONTESTANTS) + ")";
            return std::nullopt;
        }
        if (config.kind != Kind::Match) {
            error = std::string("--") + CONTESTANTS_OPTION + " needs --bench match";
            return std::nullopt;
        }
        config.contestants = value;
    }
    if (!theme.empty()) {
        int value = 0;
        auto [end, ec] = std::from_chars(theme.data(), theme.data() + theme.size(), value);
        if (ec != std::errc() || end != theme.data() + theme.size() || value < 0 || value >= THEMES) {
            error = "bad value '" + theme + "' for --" + THEME_OPTION + " (0 to " +
                    std::to_string(THEMES - 1) + ")";
            return std::nullopt;
        }
        if (config.kind != Kind::Match) {
            error = std::string("--") + THEME_OPTION + " needs --bench match";
            return std::nullopt;
        }
        config.theme = value;
    }
    config.window = options.Extra("window", "1080x1920");
    return config;
}

int GameBench::ExitCode() {
    return exitCode;
}

void GameBench::Install(const Config& config) {
    engine::World& world = engine::World::Current();
    world.Service<engine::FrameRecorder>(); // from the first frame on, for the start-to-first-frame figure
    engine::GameObject& object = engine::GameObject::Create("GameBench");
    object.SurviveSceneLoads();
    object.AddComponent<GameBench>().config = config;
}

void GameBench::OnUpdate() {
    engine::Time::SetTargetFrameRate(0); // the home screen asks for 60; the bench runs unpaced
    const int scene = engine::World::Current().Scenes().ActiveSceneIndex();
    // The limit is compared with the real-time clock itself, not with the start of a phase, so
    // booting and opening share one allowance. Warming and measuring have no limit.
    if (phase == Phase::Booting || phase == Phase::Opening) {
        if (Now() > GIVE_UP_SECONDS) {
            Finish(false, "the bench did not reach its scene within " +
                              std::to_string(static_cast<int>(GIVE_UP_SECONDS)) + " s");
            return;
        }
    }
    switch (phase) {
    case Phase::Booting:
        if (scene == static_cast<int>(GameScene::Home)) {
            // Zero means the home scene has not been seen yet. Its first frame stores the time,
            // and the settling time counts from there.
            if (phaseSince <= 0.0) {
                phaseSince = Now();
            } else if (Now() - phaseSince >= HOME_SETTLE_SECONDS) {
                OpenScene();
            }
        }
        break;
    case Phase::Opening:
        if (config.kind == Kind::Match
                ? MatchReady()
                : scene == static_cast<int>(GameScene::Shop) && Now() - phaseSince >= SHOP_SETTLE_SECONDS) {
            // The round is held before contestants are added, so the timer no longer runs while
            // the cast is being built.
            if (config.kind == Kind::Match) {
                HoldRound();
                AddContestants();
            }
            phase = Phase::Warming;
            framesInPhase = 0;
        }
        break;
    case Phase::Warming:
        // The cast already moves during the warm-up, so measuring starts in the middle of the
        // running and not with a standing cast.
        Run();
        // The frame that completes the count starts the recorder: with a warm-up of 120, that is
        // the 120th frame in this phase.
        if (++framesInPhase >= config.warmup) {
            engine::World::Current().Service<engine::FrameRecorder>().Start();
            phase = Phase::Measuring;
        }
        break;
    case Phase::Measuring: {
        Run();
        auto& recorder = engine::World::Current().Service<engine::FrameRecorder>();
        if (static_cast<int>(recorder.Samples().size()) >= config.frames) {
            recorder.Stop();
            phase = Phase::Done;
            Finish(true, "");
        }
        break;
    }
    case Phase::Done:
        break;
    }
}

void GameBench::OpenScene() {
    phase = Phase::Opening;
    // Restarts the clock that both the shop's settling time and the wait for a picture question
    // are counted from.
    phaseSince = Now();
    // The level is chosen and loaded before the Game scene is opened. Theme 2 gives level 3, and
    // (3 + 2) mod 3 is 2 again. If the game data or the level manager is absent, the scene is
    // opened all the same with whatever level is set.
    if (config.kind == Kind::Match && GameManager::HasGameData() && LevelManager::Instance() != nullptr) {
        // The first level teaches on its first question; the bench plays the next one (the press's theme).
        // A level plays theme (level + 2) mod 3: MATCH_LEVEL is theme 0's, the next two the others'.
        GameManager::GameData().CurrentLevel = MATCH_LEVEL + config.theme;
        GameManager::GameData().CurrentTournament = 0;
        LevelManager::Instance()->LoadLevel();
    }
    SceneMaster::LoadScene(config.kind == Kind::Match ? GameScene::Game : GameScene::Shop);
}

bool GameBench::MatchReady() {
    auto* controller = dynamic_cast<GameController*>(GameControllerBase::Current());
    // The cast yields null while another kind of controller, or none, is current. The test for
    // zero rounds also has to come before the active question is read below.
    if (controller == nullptr || !controller->AcceptsAnswers() || controller->MaxRounds() == 0) {
        return false;
    }
    if (controller->TutorialManager && controller->TutorialManager->IsInTutorial()) {
        return false;
    }
    // After the wait a question without a picture is accepted too; the report's `picture_question`
    // tells which kind was measured.
    return !controller->ActiveQuestion().image.empty() || Now() - phaseSince >= PICTURE_WAIT_SECONDS;
}

void GameBench::HoldRound() {
    auto* controller = dynamic_cast<GameController*>(GameControllerBase::Current());
    if (controller != nullptr) {
        // The timer stands still; the player never answers, so the round is never judged.
        controller->stopTimer = true;
    }
}

// Brings the cast to the configured size, taking the player first, then the living bots, then new
// ones. The order matters because trimming works from the back: at least one contestant is
// configured, so a player who is present always stays.
void GameBench::AddContestants() {
    auto* controller = dynamic_cast<GameController*>(GameControllerBase::Current());
    cast.clear();
    if (PlayerController* player = PlayerController::Current()) {
        cast.emplace_back(player);
    }
    if (controller != nullptr && controller->AIManager) {
        for (Character* bot : controller->AIManager->AliveBots()) {
            cast.emplace_back(bot);
        }
    }
    // Fewer than the match has: the last bots leave the stage.
    while (static_cast<int>(cast.size()) > config.contestants) {
        if (Character* character = cast.back().Get()) {
            character->Owner().SetActive(false);
        }
        cast.pop_back();
    }
    // Zero or less when the match already has enough contestants, and then nothing is built. With
    // 20 wanted and 7 present, 13 are added.
    const int missing = config.contestants - static_cast<int>(cast.size());
    engine::GameObject* row = engine::GameObject::Find("Contestants");
    AssetManager* assets = AssetManager::Instance();
    if (missing > 0 && row != nullptr && assets != nullptr) {
        const auto spots = ArenaBuilder::StartSpots();
        std::vector<Character*> added;
        {
            engine::World::BuildScope scope(engine::World::Current());
            for (int i = 0; i < missing; ++i) {
                // The start spots are reused row by row. If there were 7 of them, bots 0 to 6
                // would stand 0.55 behind the arena's row, and bot 7 would take the first spot
                // again with rank 2, 1.10 behind.
                BaseObject::StartSpot spot = spots[static_cast<size_t>(i) % spots.size()];
                const int rank = i / static_cast<int>(spots.size()) + 1;
                spot.position.z += ROW_SPACING * static_cast<float>(rank);
                added.push_back(
                    &ArenaBuilder::AddBot(*row, "BenchBot" + std::to_string(i + 1), spot, i % 2 == 1));
            }
        }
        // One branch makes a temporary vector, so the whole expression yields a temporary, which
        // the const reference keeps alive for the loop below.
        const auto& names = controller != nullptr && controller->AIManager ? controller->AIManager->BotNames()
                                                                           : std::vector<std::string>();
        for (size_t i = 0; i < added.size(); ++i) {
            Character* bot = added[i];
            // A bot that gets no skin still joins the cast, and so still counts as a contestant.
            if (CharacterSkin* skin =
                    assets->InstantiateBot(bot->GetTransform().Position(), glm::quat(1, 0, 0, 0), true)) {
                bot->SetSkin(*skin);
                // Turns the skin to the identity rotation relative to its parent once it has been
                // handed to the bot; the quaternion's first number is w.
                skin->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
            }
            // The first name is passed over and the others repeat: with 4 names the bots get
            // entries 1, 2, 3, 1 and so on. The size test also keeps the divisor above zero.
            bot->SetName(names.size() > 1 ? names[1 + i % (names.size() - 1)] : "Bot");
            cast.emplace_back(bot);
        }
    }
    // Counted from the cast and not copied from the config, since it stays smaller when the row or
    // the asset manager was not found.
    shownContestants = static_cast<int>(cast.size());
    nextLeg = Now();
    outbound = true;
}

// Called each frame, but gives orders only when a leg ends. Until then it watches for the whole
// cast to arrive, and it does nothing for the shop.
void GameBench::Run() {
    if (config.kind != Kind::Match) {
        return;
    }
    if (Now() < nextLeg) {
        return;
    }
    bool arrived = true;
    for (const auto& handle : cast) {
        // Contestants that are gone or eliminated are left out, as one that never arrives would
        // stretch every leg to its longest time.
        if (const Character* character = handle.Get(); character != nullptr && !character->Eliminated()) {
            arrived = arrived && glm::length(character->GetTransform().Position() - character->TargetPos()) <=
                                     Character::ARRIVED;
        }
    }
    // Only the first moment of arrival is kept, so the stand is timed from there and is not
    // restarted in later frames.
    if (arrived && arrivedAt < 0.0) {
        arrivedAt = Now();
    }
    const bool stood = arrivedAt >= 0.0 && Now() - arrivedAt >= STAND_SECONDS;
    // The first leg has nothing to wait for and starts at once. Later ones start 0.3 s after
    // arrival, or 5 s after the last order if somebody is stuck.
    if (legs > 0 && !stood && Now() - legStarted < LONGEST_LEG_SECONDS) {
        return;
    }
    auto* controller = dynamic_cast<GameController*>(GameControllerBase::Current());
    BaseObject* arena = controller != nullptr ? controller->QuestionBase() : nullptr;
    const int areas = arena != nullptr ? arena->ShownAreas() : 0;
    for (size_t i = 0; i < cast.size(); ++i) {
        Character* character = cast[i].Get();
        if (character == nullptr || character->Eliminated()) {
            continue;
        }
        // A positive area count implies that the arena, and so the controller, exists. With no
        // areas shown, the cast is sent to its start spots on outbound legs too.
        if (outbound && areas > 0) {
            // Neighbours in the cast get different areas when there are several. Outbound legs
            // have even numbers, so with 3 areas the first contestant visits 0, then 2, then 1.
            character->Move(controller->GetAnswerPosition(static_cast<int>((i + legs) % areas)));
        } else {
            character->ResetPosition();
        }
    }
    outbound = !outbound;
    ++legs;
    legStarted = Now();
    // A negative time marks the cast as under way; the old arrival time would otherwise end the
    // new leg too early.
    arrivedAt = -1.0;
    nextLeg = Now() + 0.1; // the cast starts moving next frame
}

// Prints the report for success and failure alike, then asks the app to quit. The memory and
// first-frame figures are added in both cases.
void GameBench::Finish(bool ok, const std::string& problem) {
    nlohmann::json report;
    report["bench"] = config.kind == Kind::Match ? "match" : "shop";
    report["window"] = config.window;
    if (!ok) {
        report["error"] = problem;
        engine::Log::Error("Failed to run the bench: " + problem + ".");
        exitCode = 1;
    } else {
        const auto& samples = engine::World::Current().Service<engine::FrameRecorder>().Samples();
        const engine::Summary frame =
            engine::FrameRecorder::Summarize(Column(samples, &engine::FrameSample::frameMs));
        const engine::Summary step =
            engine::FrameRecorder::Summarize(Column(samples, &engine::FrameSample::stepMs));
        report["frames"] = samples.size();
        report["warmup_frames"] = config.warmup;
        report["frame_ms_median"] = Round2(frame.median);
        report["frame_ms_p95"] = Round2(frame.p95);
        report["frame_ms_max"] = Round2(frame.max);
        report["step_cpu_ms_median"] = Round2(step.median);
        report["step_cpu_ms_p95"] = Round2(step.p95);
        report["draw_calls_3d"] = MedianCount(samples, &engine::FrameSample::drawCalls3d);
        report["draw_calls_ui"] = MedianCount(samples, &engine::FrameSample::drawCallsUi);
        report["triangles"] = MedianCount(samples, &engine::FrameSample::triangles);
        if (config.kind == Kind::Match) {
            report["contestants"] = shownContestants;
            auto* controller = dynamic_cast<GameController*>(GameControllerBase::Current());
            // The round count is tested first, so the active question is read only when the match
            // has rounds.
            report["picture_question"] = controller != nullptr && controller->MaxRounds() > 0 &&
                                         !controller->ActiveQuestion().image.empty();
            LevelManager* levels = LevelManager::Instance();
            report["theme"] = levels != nullptr && levels->activeTheme ? levels->activeTheme->name : "";
        }
    }
    const long long peak = engine::ProcessStats::PeakRssKib();
    // KiB become MiB, so 524288 is reported as 512. A negative reading is reported as -1.
    report["peak_rss_mib"] = peak >= 0 ? Round2(static_cast<double>(peak) / 1024.0) : -1.0;
    report["start_to_first_frame_ms"] =
        Round2(engine::World::Current().Service<engine::FrameRecorder>().FirstFrameMs());
    std::printf("%s\n", report.dump().c_str());
    // Output to a pipe is usually buffered, so the line is pushed out before the app is asked to
    // quit.
    std::fflush(stdout);
    if (engine::App* app = engine::App::Current()) {
        app->RequestQuit();
    }
}

} // namespace game
