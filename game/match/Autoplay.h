// Plays for the player, for tests, demos and benchmarks, in window and headless runs alike (`--autoplay
// POLICY`): it taps what a finger would (the answer buttons and the answer areas, the tutorial's picture and
// buttons, the end screens' buttons, the home screen's Play and its one-time rating prompt), through the same
// input path. `--autoplay-ads` decides every rewarded offer (the joker, the revive, the doubled reward):
// watch it to the reward, skip it, or take it and close the test ad early. After a win it takes the finish
// screen's way on (the chest room: opens a full chest and claims it, or skips it when ads are skipped; the
// map: plays on once the walk is over; with
// `--autoplay-shop on` the shop after each win, buying the cheapest locked gem item it can pay and, when ads
// are watched, watching one video towards the locked ad item closest to its unlock); after a game
// over without a revive it plays again; `--autoplay-matches N` ends the run after N matches. `mixed` as the
// policy or the ad choice draws one per match (scripts/soak). At every match end it logs the live heap and
// the resident set ("Memory after match N: ..."), the soak's memory curve.
//
// One instance per run, on an object that survives scene loads (Install); it holds handles only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace engine {
struct AppOptions;
class GameObject;
} // namespace engine

namespace game {

class GameController;

class Autoplay : public engine::Component {
public:
    enum class Policy { Right, RightFast, Wrong, Random, None };
    enum class AdChoice { Watch, Skip, Close };

    static std::optional<Policy> ParsePolicy(const std::string& text);
    static std::optional<AdChoice> ParseAdChoice(const std::string& text);
    // Reads --autoplay, --autoplay-ads and --autoplay-matches; makes the player when --autoplay is given.
    // Returns false (with a log line) for a value it does not know.
    static bool Install(const engine::AppOptions& options);

    Policy policy = Policy::Right;
    AdChoice ads = AdChoice::Watch;
    int matchesToPlay = 0; // 0: no end
    // --autoplay-shop on: after each won match, visit the shop and buy the cheapest locked gem item it can
    // pay.
    bool visitShop = false;

    // --autoplay mixed / --autoplay-ads mixed (the soak): each match draws its policy (right, right-fast,
    // wrong, random) and its ad choice from the seeded random numbers, and says so in the log.
    bool mixedPolicy = false;
    bool mixedAds = false;

    void OnUpdate() override;

private:
    void LogMemoryAtMatchEnds();
    void PlayHome();
    void PlayShop();
    void PlayChestRoom();
    void PlayMap();
    void PlayMatch();
    void DrawMixedChoices(GameController& match);
    void PlayAd();
    bool PlayEndScreens();
    bool PlayTutorial(GameController& controller);
    void PlayRound(GameController& controller);
    int PickAnswer(GameController& controller) const;
    // A press now and its release at the next frame, at a screen point or over an object.
    void TapAt(glm::vec2 screen);
    bool TapPath(const std::string& path);
    bool Wait(double seconds);

    double sceneSince = 0.0;
    int sceneIndex = -1;
    double nextAction = 0.0;
    bool releasePending = false;
    glm::vec2 releaseAt{0.0f};
    // The round being played: its answer and when to give it. Matches are told apart by handles, not
    // addresses: the next match's controller may be made where the last one was.
    int plannedRound = -1;
    engine::Handle<GameController> plannedMatch;
    double answerAt = 0.0;
    bool jokerTried = false;
    int reviveTries = 0;
    double quitAt = -1.0;
    // The shop visit owed for the last win (counted in won matches).
    int winsSeen = 0;
    engine::Handle<GameController> wonMatch;
    int shopVisits = 0;
    int shopStep = 0; // of the current visit: 0 buy with gems, 1 one unlock video, then back home
    engine::Handle<GameController> mixedMatch;
    int mixedMatches = 0;
    int memoryLogged = -1; // the match ends logged so far (-1: none seen yet)
};

} // namespace game
