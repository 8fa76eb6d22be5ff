// The match controller of the Game scene: one tournament of the current level, round by round. Each round it
// shows the question on the HUD, starts the bots, runs the round timer (10 s, 12 s with a picture), takes the
// player's answer, judges the round after everyone has answered, hands the losers to the theme's elimination
// device, counts the player's gems and moves on to the next round, the game-over screen or the finish screen.
// It also sells the 50/50 joker for a rewarded video and revives the player once per match.
//
// Ownership: the scene builder makes this component and sets the editor fields below (the HUD, the two end
// screens, the bot manager, the camera, the tutorial, the effects). On its first frame it creates the arena
// (questionBase), the player's model and the theme's scenery and device; those objects belong to the scene.
// Everything it keeps across frames that it does not own is a handle.
#pragma once

#include "engine/core/Handle.h"
#include "game/match/EffectTemplate.h"
#include "game/match/GameControllerBase.h"
#include "game/match/MatchStory.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Sprite;
} // namespace engine

namespace game {

class AIManager;
class AnswerArea;
class AreaMarks;
class BaseObject;
class CameraController;
class Character;
class FinisherController;
class FinishOldCanvas;
class GameOldCanvas;
class GameoverOldCanvas;
class PlayerController;
struct Question;
namespace Tutorial {
class TutorialManager;
}

class GameController : public GameControllerBase {
public:
    static constexpr int TOTAL_PLAYERS = 7;
    static constexpr float ROUND_SECONDS = 10.0f;
    static constexpr float PICTURE_GRACE_SECONDS = 2.0f;
    static constexpr float FAST_ANSWER_SECONDS = 3.0f;
    static constexpr int FAST_ANSWER_GEMS = 50;
    static constexpr int SLOW_ANSWER_GEMS = 25;
    static constexpr float JUDGE_DELAY = 2.0f;
    static constexpr float NEXT_ROUND_DELAY = 2.0f;
    static constexpr float FINISH_DELAY = 1.5f;
    // How long an open rewarded ad may hold the round timer before it runs again (an ad that never closes).
    static constexpr float AD_HOLD_LIMIT = 60.0f;

    // Runs before the bot manager's first frame, which reads GameManager's controller.
    int ExecutionOrder() const override { return -10; }

    // Editor fields, set by the scene builder.
    engine::Handle<GameOldCanvas> _gameOldCanvas;
    engine::Handle<GameoverOldCanvas> _gameoverOldCanvas;
    engine::Handle<FinishOldCanvas> _finishOldCanvas;
    engine::Handle<::game::AIManager> AIManager;
    engine::Handle<CameraController> cameraController;
    // Spawned over the player when it answers right (the splash of a fall is the base's splashParticle).
    EffectTemplate confetties;
    engine::Handle<Tutorial::TutorialManager> TutorialManager;
    // The tick and cross over the areas (beside the areas' colours).
    engine::Handle<AreaMarks> areaMarks;
    std::shared_ptr<engine::Sprite> happySprite;
    std::shared_ptr<engine::Sprite> starSprite;

    int gemReward = 0;

    int Round() const { return round; }
    bool CanRevive() const { return canRevive; }
    bool IsTimerEnabled() const { return isTimerEnabled; }
    bool IsBonusEnabled() const { return isBonusEnabled; }
    bool IsReactEnabled() const { return isReactEnabled; }
    int MaxRounds() const;
    bool IsLastRound() const { return round + 1 >= MaxRounds(); }
    // The question of this round. Only valid while MaxRounds() > 0.
    const Question& ActiveQuestion() const;
    bool BotsAnswered() const override;
    float timeDifference() const;
    // The round's start on the game clock (2 s after the question appeared when it has a picture).
    double RoundStartTime() const { return roundStartTime; }
    double AnsweredTime() const { return answeredTime; }
    bool CanUseJoker() const { return canUseJoker; }
    // The question is up and the player may still choose (false before the first question and while judging).
    bool AcceptsAnswers() const { return canAnswer; }
    int JokerAnswer1() const { return jokerAnswer1; }
    int JokerAnswer2() const { return jokerAnswer2; }
    FinisherController* Finisher() const { return finisherController.Get(); }
    // The areas shown this round, in answer order.
    std::vector<AnswerArea*> answerAreas() const;
    // The share of the round's time left, as last written to the HUD (1.2 at the start of a picture round).
    float TimeProgress() const { return timeProgress; }

    void LaunchGame();
    void LoadQuestion();
    void SelectAnswer(int answer) override;
    void HandleJokerClick();
    void FinishQuestion() override;
    void RevivePlayer();

    // Cuts a question with more answers than the arena shows areas to the right answer and the first wrong
    // ones.
    static void FitToArena(Question& question, int areas);
    // The gems a right answer earns `seconds` after the round's start.
    static int GemsForAnswer(float seconds);
    // The joker's pick: a slot among 0 .. slots-1 without `exclude`, drawn uniformly (-1: none left).
    static int GetRandomExcluding(int slots, const std::vector<int>& exclude);

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // A player who answers through the area the question does not show is ignored; the slots of this round.
    int AnswerSlots() const;

private:
    void ShowFinish();
    void GameOver();
    void FinishGame();
    void ProceedToNextRound();
    void MarkActiveQuestionAsAnswered();
    void ApplyJoker(bool rewarded);
    void TimeUp();
    void TintAreasOrange();
    PlayerController* Player() const;
    // The story of the round just judged (or timed out).
    void TellRound(const std::vector<std::string>& eliminated);
    void TellMatchEnd(const std::string& result);
    bool QuestionsReady(const char* when) const;

    engine::Handle<FinisherController> finisherController;
    int round = 0;
    bool canRevive = true;
    bool revived = false;
    bool canUseJoker = false;
    bool canAnswer = false;
    int jokerAnswer1 = -1;
    int jokerAnswer2 = -1;
    double roundStartTime = 0.0;
    double answeredTime = 0.0;
    bool isTimerEnabled = false;
    bool isBonusEnabled = false;
    bool isReactEnabled = false;
    float timeProgress = 1.0f;
    float adHeld = 0.0f;
    bool judgingScheduled = false;
    bool matchEndPending = false; // a game over whose story line waits for the revive choice
    bool matchEndTold = false;
};

} // namespace game
