/*
 * Runs a quiz match round by round, from the first question to the win or game-over screen.
 * LaunchGame loads a question, OnUpdate counts its time down, and FinishQuestion schedules
 * ShowFinish, which judges the answers and leads to the next round, GameOver or FinishGame. An
 * answer's number is also the index of its area on the floor, and colours, joker and judging
 * depend on that match. The round index, the round's start time and the flags for timer, answering
 * and joker are shared by these steps, and LoadQuestion resets most of them. Scene objects and
 * screens are tested before use, so a match can run without a HUD or device.
 */
#include "game/match/GameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "game/content/LevelManager.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/match/AIManager.h"
#include "game/match/AnswerArea.h"
#include "game/match/AreaMarks.h"
#include "game/match/ArenaBuilder.h"
#include "game/match/AssetManager.h"
#include "game/match/BaseObject.h"
#include "game/match/CameraController.h"
#include "game/match/Character.h"
#include "game/match/CharacterSkin.h"
#include "game/match/FinisherController.h"
#include "game/match/GameOldCanvas.h"
#include "game/match/PlayerController.h"
#include "game/match/TutorialManager.h"
#include "game/meta/FinishOldCanvas.h"
#include "game/meta/GameoverOldCanvas.h"
#include "game/services/AdService.h"
#include "game/services/Analytics.h"
#include "game/ui/AudioManager.h"
#include "game/ui/Localization.h"
#include "sdk/analytics/PlayAnalytics.h"
#include "sdk/cloud/CrashReporter.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// Used for both the ad request and the reward event, so the two report the same placement.
constexpr const char* JOKER_PLACEMENT = "%50 Button";

// The static empty list lets this return a reference even without a LevelManager; callers then see
// a match of zero rounds.
const std::vector<Question>& QuestionsList() {
    static const std::vector<Question> none;
    LevelManager* levels = LevelManager::Instance();
    return levels != nullptr ? levels->Questions : none;
}

void PlaySound(const char* name) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayAudio(name, 1.0f);
    }
}

void VibrateMedium() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->Vibrate(VibrationType::Medium);
    }
}

} // namespace

// The limit itself already counts as slow. An answer given during a picture's grace time has
// negative seconds and so counts as fast.
int GameController::GemsForAnswer(float seconds) {
    return seconds < FAST_ANSWER_SECONDS ? FAST_ANSWER_GEMS : SLOW_ANSWER_GEMS;
}

// Picks evenly among the slots left over. With 4 slots and {2, 0} excluded it chooses between 1
// and 3. A -1 in the exclude list matches no slot and does no harm; when nothing is left the
// result is -1.
int GameController::GetRandomExcluding(int slots, const std::vector<int>& exclude) {
    std::vector<int> candidates;
    for (int slot = 0; slot < slots; ++slot) {
        if (std::find(exclude.begin(), exclude.end(), slot) == exclude.end()) {
            candidates.push_back(slot);
        }
    }
    if (candidates.empty()) {
        return -1;
    }
    // Range has to leave out its upper bound, since size() itself would be one past the last
    // candidate.
    return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

int GameController::MaxRounds() const {
    return static_cast<int>(QuestionsList().size());
}

// The list must not be empty: the clamp would get an upper bound of -1 and there would be nothing
// to return. The methods here check MaxRounds() or QuestionsReady first. A round past the end
// gives the last question.
const Question& GameController::ActiveQuestion() const {
    const auto& list = QuestionsList();
    return list[std::clamp(round, 0, static_cast<int>(list.size()) - 1)];
}

bool GameController::BotsAnswered() const {
    return AIManager && AIManager->AllAnswered();
}

// Negative while a picture question's grace time lasts, because roundStartTime then lies in the
// future.
float GameController::timeDifference() const {
    return static_cast<float>(engine::Time::GameTime() - roundStartTime);
}

// A null area is kept in the list, since dropping it would shift the later areas away from their
// answer numbers. Callers therefore test the entries for null.
std::vector<AnswerArea*> GameController::answerAreas() const {
    std::vector<AnswerArea*> areas;
    if (BaseObject* arena = questionBase.Get()) {
        for (int i = 0; i < arena->ShownAreas(); ++i) {
            areas.push_back(arena->ShownArea(i));
        }
    }
    return areas;
}

// The number of answers that can really be picked: four answers on three shown areas give 3, and a
// match without questions gives 0.
int GameController::AnswerSlots() const {
    if (MaxRounds() == 0) {
        return 0;
    }
    return std::min(static_cast<int>(ActiveQuestion().answers.size()),
                    static_cast<int>(answerAreas().size()));
}

PlayerController* GameController::Player() const {
    return PlayerController::Current();
}

// Registers this controller as the current one and prepares arena, player skin and theme. No
// question is loaded here; that waits for LaunchGame.
void GameController::OnStart() {
    GameManager::SetGameState(GameState::PLAYING);
    GameManager::SetGameController(this);
    GameManager::SetPlaytime(GameManager::Playtime() + 1);

    // An arena that was set beforehand is kept; only a missing one is created.
    if (!questionBase) {
        SetQuestionBase(BaseObject::Create(1));
    }
    if (questionBase) {
        questionBase->Initialize();
    }

    if (PlayerController* player = Player(); player != nullptr && AssetManager::Instance() != nullptr) {
        engine::Transform& body = player->GetTransform();
        if (CharacterSkin* skin = AssetManager::Instance()->InstantiateCharacter(
                body.Position(), glm::quat(1, 0, 0, 0), true)) {
            player->SetSkin(*skin);
            skin->GetTransform().SetLocalScale(glm::vec3(0.6f));
        }
    }
    isReactEnabled = true;

    LevelManager* levels = LevelManager::Instance();
    if (levels != nullptr && levels->activeTheme) {
        const ThemeObject& theme = *levels->activeTheme;
        // The result may be null. ShowFinish then eliminates the losers directly instead of firing
        // a device.
        finisherController = ArenaBuilder::ApplyTheme(theme, engine::Camera::Main());
        if (!finisherController) {
            engine::Log::Warning("The theme '" + theme.name + "' has no elimination device '" +
                                 theme.finisherController + "': losers drop out without a show.");
        }
    } else {
        engine::Log::Warning("No theme for this level: the match plays without scenery or device.");
    }
}

void GameController::LaunchGame() {
    LoadQuestion();
    if (GameManager* manager = GameManager::Instance()) {
        manager->SendUserProperties();
    }
    // If loading failed, GameOver has already set stopTimer, so OnUpdate stays idle even though
    // the timer is enabled here.
    isTimerEnabled = true;
    isBonusEnabled = true;
}

// The bounds are checked because ActiveQuestion clamps: without the check, a round past the end
// would quietly play the last question again. The `when` text goes only to the local log, not to
// the crash reporter.
bool GameController::QuestionsReady(const char* when) const {
    const auto& list = QuestionsList();
    const char* problem = nullptr;
    if (list.empty()) {
        problem = "Questions list is empty or not initialized.";
    } else if (round < 0 || round >= static_cast<int>(list.size())) {
        problem = "Round index is out of bounds.";
    }
    if (problem != nullptr) {
        sdk::CrashReporter::Log(problem);
        engine::Log::Error(std::string(problem) + " (" + when + ")");
        return false;
    }
    return true;
}

// Trims the question in place. Because LoadQuestion passes the LevelManager's own entry, the HUD,
// the joker, the judging and the story all see the shortened answers and the moved right index
// afterwards.
void GameController::FitToArena(Question& q, int areas) {
    if (q.correctAnswer < 0 || q.correctAnswer >= static_cast<int>(q.answers.size())) {
        engine::Log::Warning("Question " + std::to_string(q.id) + ": its right answer " +
                             std::to_string(q.correctAnswer) +
                             " is not one of its answers; nobody can be right.");
        return;
    }
    // Fewer than two areas could not hold a right and a wrong answer, so such a question is left
    // as it is.
    if (areas < 2 || static_cast<int>(q.answers.size()) <= areas) {
        return;
    }
    engine::Log::Warning("Question " + std::to_string(q.id) + " has " + std::to_string(q.answers.size()) +
                         " answers for " + std::to_string(areas) + " areas; it is played with " +
                         std::to_string(areas) + ".");
    std::vector<std::string> kept;
    int right = -1;
    for (int i = 0; i < static_cast<int>(q.answers.size()) && static_cast<int>(kept.size()) < areas; ++i) {
        // One place stays reserved until the right answer has been kept. With five answers, right
        // index 4 and three areas, the room for wrong ones is 2, 1, 0, 0 at indices 0 to 3;
        // answers 0, 1 and 4 are kept and the right index becomes 2.
        int wrongRoom = areas - static_cast<int>(kept.size()) - (right < 0 ? 1 : 0);
        if (i == q.correctAnswer) {
            right = static_cast<int>(kept.size());
            kept.push_back(q.answers[i]);
        } else if (wrongRoom > 0) {
            kept.push_back(q.answers[i]);
        }
    }
    q.answers = kept;
    q.correctAnswer = right;
}

// Sets up the round that `round` points at. It is called by LaunchGame for the first question and
// by ProceedToNextRound for the later ones.
void GameController::LoadQuestion() {
    if (!QuestionsReady("loading a question")) {
        // Nothing to play: the match ends on the game-over screen rather than standing still.
        stopTimer = true;
        isTimerEnabled = false;
        // Lowered before GameOver, which would otherwise hold the match end back for a revive that
        // could not lead to a question.
        canRevive = false;
        GameOver();
        return;
    }
    if (TutorialManager) {
        TutorialManager->CheckForTutorial();
    }
    if (areaMarks) {
        areaMarks->Clear();
    }
    PlaySound("Whoosh");
    if (BaseObject* arena = questionBase.Get()) {
        // The floor shows one area per answer. A question with more answers than the arena has areas is
        // played with as many as it has: the right one and the first wrong ones, so every button has its
        // area.
        Question& q = LevelManager::Instance()->Questions[round];
        // The areas must be shown before FitToArena, which gets their number from ShownAreas. A
        // question with a single answer still gets two areas. LevelManager exists at this point,
        // because without it the question list would have been empty.
        arena->ShowAreas(std::clamp(static_cast<int>(q.answers.size()), 2, BaseObject::MAX_AREAS));
        FitToArena(q, arena->ShownAreas());
    }
    // Read after the trimming above, so the HUD gets the answers that are really played.
    const Question& q = ActiveQuestion();
    bool hasImage = !q.image.empty();
    GameOldCanvas* hud = _gameOldCanvas.Get();
    if (hud != nullptr) {
        hud->SetQuestion(1, q.title, q.answers, q.imageSprite, hasImage);
        hud->InitializeRoundIndicator(MaxRounds());
        hud->SetRound(round);
    }
    canAnswer = true;
    LevelManager* levels = LevelManager::Instance();
    // The joker is offered afresh with each loaded question, but only when the tournament's
    // questiontype is 3. The first accepted answer or a used joker takes it away for the round.
    canUseJoker = levels != nullptr && levels->Tournament.questiontype == 3;
    if (hud != nullptr) {
        hud->ToggleJokerButton(canUseJoker);
    }
    if (AIManager) {
        AIManager->AnswerAllBots();
    }
    // -1 means that no slot is removed. Left over from the last round, the old numbers would make
    // SelectAnswer refuse answers of this question.
    jokerAnswer1 = jokerAnswer2 = -1;
    if (hud != nullptr) {
        hud->EnableAllAnswers();
    }
    // A picture question starts in the future, so looking at the picture costs no round time. The
    // progress then begins above 1: a grace of 3 s on a 15 s round would give (3 + 15) / 15 = 1.2.
    roundStartTime = engine::Time::GameTime() + (hasImage ? PICTURE_GRACE_SECONDS : 0.0f);
    answeredTime = roundStartTime;
    adHeld = 0.0f;
    // Lets FinishQuestion schedule the judging again for this round.
    judgingScheduled = false;
    timeProgress =
        static_cast<float>((roundStartTime + ROUND_SECONDS - engine::Time::GameTime()) / ROUND_SECONDS);
    if (hud != nullptr) {
        hud->TimeProgress = timeProgress;
    }
    if (isReactEnabled && AIManager) {
        for (Character* bot : AIManager->AliveBots()) {
            if (engine::Random::Value() < 0.1f) {
                bot->React(starSprite, engine::Random::Range(0.25f, 1.5f));
            }
        }
    }
}

void GameController::OnUpdate() {
    if (stopTimer || !isTimerEnabled || (TutorialManager && TutorialManager->IsInTutorial())) {
        return;
    }
    // A rewarded ad (the joker's) holds the clock: the player cannot answer behind it. An ad that never
    // closes holds it only so long, so the round still ends.
    AdService* ads = AdService::Instance();
    // Moving the start along with the frame time keeps the remaining time unchanged: after a 10 s
    // ad the round also ends 10 s later. adHeld is reset only by LoadQuestion, so several ads in
    // one round share the limit.
    if (ads != nullptr && ads->IsAdOpened && adHeld < AD_HOLD_LIMIT) {
        adHeld += engine::Time::DeltaTime();
        roundStartTime += engine::Time::DeltaTime();
        if (adHeld >= AD_HOLD_LIMIT) {
            engine::Log::Warning("The rewarded ad has been open for 60 s; the round timer runs again.");
        }
        return;
    }
    float left = static_cast<float>(roundStartTime + ROUND_SECONDS - engine::Time::GameTime());
    timeProgress = left / ROUND_SECONDS;
    if (GameOldCanvas* hud = _gameOldCanvas.Get()) {
        hud->TimeProgress = timeProgress;
    }
    if (left <= 0.0f) {
        TimeUp();
    }
}

// Running out of time ends the match for the player without judging the answers: ShowFinish is not
// called and nobody is eliminated.
void GameController::TimeUp() {
    // Set first so that the next OnUpdate returns early and does not run the time-up a second
    // time.
    stopTimer = true;
    canAnswer = false;
    GameManager::SetGameState(GameState::GAME_OVER);
    if (PlayerController* player = Player()) {
        player->HideName();
    }
    if (AIManager) {
        AIManager->HideAllNames();
    }
    // Written before GameOver, which may write the match end, so the round's record comes first in
    // the story. The list is empty because nobody was judged.
    TellRound({});
    // The tween can outlast this controller; the handle then tests false and the callback does
    // nothing.
    engine::Handle<GameController> self(this);
    GameOldCanvas* hud = _gameOldCanvas.Get();
    engine::Tween tween = hud != nullptr ? hud->ShowTimeUp() : engine::Tween();
    if (tween.IsActive()) {
        tween.OnComplete([self] {
            if (self) {
                self->GameOver();
            }
        });
    } else {
        // Without a HUD, or when its tween is not running, no callback would come, so the match
        // ends right here.
        GameOver();
    }
}

// Takes the player's pick. The choice may be changed as often as the player likes until the bots
// have answered; after that an existing choice is fixed, while a player without one can still make
// a first choice.
void GameController::SelectAnswer(int answer) {
    if ((TutorialManager && TutorialManager->IsInTutorial()) ||
        GameManager::GameState() != GameState::PLAYING || !canAnswer || answer == jokerAnswer1 ||
        MaxRounds() == 0) {
        return;
    }
    PlayerController* player = Player();
    if (player == nullptr || player->Eliminated()) {
        return;
    }
    if (answer < 0 || answer >= AnswerSlots()) {
        engine::Log::Warning("Answer " + std::to_string(answer) + " is not on this question; ignored.");
        return;
    }
    int current = player->SelectedAnswer;
    if (answer == current || answer == jokerAnswer2 || (current >= 0 && BotsAnswered())) {
        return;
    }
    // Answering gives up the joker for this round, even if the answer is changed later.
    canUseJoker = false;
    if (GameOldCanvas* hud = _gameOldCanvas.Get()) {
        hud->ToggleJokerButton(false);
    }
    // Changing the answer sets the time anew, so the gems depend on the last choice and not on the
    // first.
    answeredTime = engine::Time::GameTime();
    auto areas = answerAreas();
    for (int i = 0; i < static_cast<int>(areas.size()); ++i) {
        if (areas[i] == nullptr) {
            continue;
        }
        if (i == answer) {
            areas[i]->ChangeColor(2, true);
        } else if (i != jokerAnswer1 && i != jokerAnswer2) {
            // The joker's red slots stay red: they are still out of this round.
            areas[i]->ResetColor();
        }
    }
    player->SelectAnswer(answer);
    if (GameOldCanvas* hud = _gameOldCanvas.Get()) {
        hud->HighlightSelection(answer);
    }
    PlaySound("Button");
}

// canUseJoker stays set while the ad runs, so an ad closed without a reward leaves the joker
// available.
void GameController::HandleJokerClick() {
    if (!canUseJoker) {
        return;
    }
    AdService* ads = AdService::Instance();
    if (ads == nullptr) {
        return;
    }
    ads->rewardedAdPlacementName = JOKER_PLACEMENT;
    // The reward may arrive after this controller is gone, so the callback holds a handle and not
    // a bare pointer.
    engine::Handle<GameController> self(this);
    int jokerRound = round;
    ads->ShowRewardedAd([self, jokerRound](bool rewarded) {
        // A reward that arrives after the round moved on (or the match ended) buys nothing for the next one.
        if (self && self->round == jokerRound) {
            self->ApplyJoker(rewarded);
        }
    });
}

// canUseJoker is tested again because the player may have answered, or an earlier reward may have
// been used, since the click. In that case nothing is logged and no answer is removed.
void GameController::ApplyJoker(bool rewarded) {
    if (!rewarded || !canUseJoker || MaxRounds() == 0) {
        return;
    }
    Analytics::LogAdEvent("Rw_watched");
    Analytics::LogAdEvent("Rw_watched_joker");
    sdk::PlayAnalytics::Instance().AdEvent(sdk::AdAction::RewardReceived, "RewardedVideo",
                                           Analytics::RewardAdNetwork(), JOKER_PLACEMENT);
    canUseJoker = false;
    if (GameOldCanvas* hud = _gameOldCanvas.Get()) {
        hud->ToggleJokerButton(false);
    }
    // Half of the answers go, chosen among the wrong ones the question really has: two of four, one of three,
    // and on a two-answer question the one wrong answer.
    int slots = AnswerSlots();
    int right = ActiveQuestion().correctAnswer;
    int removals = std::max(1, slots / 2);
    jokerAnswer1 = GetRandomExcluding(slots, {right});
    // The first pick is excluded as well, so the two cannot coincide. With four slots and right
    // answer 1, a first pick of 3 leaves 0 and 2 for the second.
    jokerAnswer2 = removals >= 2 ? GetRandomExcluding(slots, {right, jokerAnswer1}) : -1;
    auto areas = answerAreas();
    // An unused second slot is -1 and drops out through the lower bound check.
    for (int slot : {jokerAnswer1, jokerAnswer2}) {
        if (slot >= 0 && slot < static_cast<int>(areas.size()) && areas[slot] != nullptr) {
            areas[slot]->ChangeColor(0, false);
            if (areaMarks && questionBase) {
                auto centres = questionBase->LayoutFor(questionBase->ShownAreas());
                // The mark goes to the centre from the arena's layout; the area's own position is
                // used only if the layout has no entry for this slot.
                areaMarks->ShowRemoved(*areas[slot], slot < static_cast<int>(centres.size())
                                                         ? centres[slot]
                                                         : areas[slot]->GetTransform().Position());
            }
        }
    }
    if (GameOldCanvas* hud = _gameOldCanvas.Get()) {
        hud->DisableRevealedAnswers(jokerAnswer1, jokerAnswer2);
    }
}

// Closes the answers and judges after a short delay. Further calls in the same round are ignored,
// since a second ShowFinish would pay the gems and fire the device twice.
void GameController::FinishQuestion() {
    if (judgingScheduled) {
        return;
    }
    judgingScheduled = true;
    canAnswer = false;
    Schedule(JUDGE_DELAY, [this] { ShowFinish(); });
}

// Judges the round: it sorts the contestants into winners and losers, pays the player, eliminates
// the losers, writes the round's record and then schedules what follows.
void GameController::ShowFinish() {
    if (MaxRounds() == 0) {
        return;
    }
    const Question& q = ActiveQuestion();
    int right = q.correctAnswer;
    std::vector<Character*> losers;
    std::vector<std::string> eliminated;
    LevelManager* levels = LevelManager::Instance();
    auto areas = answerAreas();
    // Depends on the theme's exact name; renaming the theme would silently turn this step off.
    if (levels != nullptr && levels->activeTheme && levels->activeTheme->name == "Ocean") {
        for (int i = 0; i < static_cast<int>(areas.size()); ++i) {
            if (i != right && areas[i] != nullptr) {
                areas[i]->ToggleOpen(0);
            }
        }
    }
    if (right >= 0 && right < static_cast<int>(areas.size()) && areas[right] != nullptr) {
        areas[right]->ChangeColor(1, true);
    }
    if (areaMarks && questionBase) {
        areaMarks->ShowJudged(areas, questionBase->LayoutFor(questionBase->ShownAreas()), right);
    }
    if (AIManager) {
        const auto& names = AIManager->GivenNames();
        // A bot and its name share the same index. `losers` collects the characters for the
        // device, `eliminated` their names for the story.
        for (size_t i = 0; i < AIManager->Bots().size(); ++i) {
            Character* bot = AIManager->Bots()[i].Get();
            // Bots that went out in an earlier round are skipped, or they would be eliminated and
            // reported again.
            if (bot == nullptr || bot->Eliminated()) {
                continue;
            }
            if (bot->SelectedAnswer == right) {
                bot->Cheer();
                if (isReactEnabled && engine::Random::Value() < 0.1f) {
                    bot->React(happySprite, 0.0f);
                }
            } else {
                losers.push_back(bot);
                eliminated.push_back(i < names.size() ? names[i] : "Bot");
            }
        }
    }
    GameOldCanvas* hud = _gameOldCanvas.Get();
    if (hud != nullptr) {
        hud->HighlightAnswer();
    }
    PlayerController* player = Player();
    // A player without an answer matches no valid right index and ends up among the losers.
    if (player != nullptr && player->SelectedAnswer == right) {
        player->Cheer();
        confetties.Spawn(player->GetTransform().Position());
        VibrateMedium();
        int amount = GemsForAnswer(static_cast<float>(answeredTime - roundStartTime));
        // The gems are added whether or not the bonus message is shown; isBonusEnabled controls
        // only the message.
        gemReward += amount;
        if (isBonusEnabled && hud != nullptr) {
            // The upper bound is left out, so the keys run from question_feedback_1 to
            // question_feedback_3.
            std::string key = "question_feedback_" + std::to_string(engine::Random::Range(1, 4));
            hud->ShowFeedback(Localization::GetLine(key), amount);
        }
        // On the last round FinishGame plays its own winning sound instead.
        if (!IsLastRound()) {
            PlaySound("Win");
        }
    } else {
        PlaySound("Lose");
        if (player != nullptr) {
            losers.push_back(player);
            eliminated.push_back(GameManager::PlayerName());
        }
    }
    float extra = finisherController ? finisherController->additionalDelayBetweenRounds : 0.0f;
    // The device expects at least one loser, so a round that everyone survives skips the show and
    // keeps the question on screen.
    if (!losers.empty()) {
        if (finisherController) {
            finisherController->Fire(right, losers);
        } else {
            for (Character* loser : losers) {
                loser->ForceEliminate();
                loser->HideName();
            }
        }
        if (hud != nullptr) {
            hud->HideQuestionElements();
        }
    }
    // Marked whatever the player answered, and before ProceedToNextRound moves `round` on to
    // another question.
    MarkActiveQuestionAsAnswered();
    // Comes after the gems and the eliminations, so the record holds the new gem total and this
    // round's losers.
    TellRound(eliminated);
    // Read after Fire, so a device has to mark its victims as eliminated before it returns.
    // Otherwise a player who lost the last round would be sent on to FinishGame.
    bool playerOut = player == nullptr || player->Eliminated();
    if (!IsLastRound()) {
        if (hud != nullptr) {
            hud->HideTimer();
        }
        // This is scheduled for a beaten player too: ProceedToNextRound then ends the match, which
        // gives the elimination show time to play. The device's extra seconds are added only when
        // somebody lost.
        Schedule(losers.empty() ? NEXT_ROUND_DELAY : NEXT_ROUND_DELAY + extra,
                 [this] { ProceedToNextRound(); });
        DataManager::Save();
    } else if (playerOut) {
        GameOver();
    } else {
        Schedule(extra + FINISH_DELAY, [this] { FinishGame(); });
    }
}

void GameController::MarkActiveQuestionAsAnswered() {
    auto& answered = GameManager::GameData().AnsweredQuestions1;
    int id = ActiveQuestion().id;
    // A question played again is not entered twice, so the list in the game data holds an id once.
    if (std::find(answered.begin(), answered.end(), id) == answered.end()) {
        answered.push_back(id);
    }
}

// Clears the colours that selection, joker and judging left on the floor before the next question.
void GameController::TintAreasOrange() {
    for (AnswerArea* area : answerAreas()) {
        if (area != nullptr) {
            area->ResetColor();
        }
    }
}

// Called on schedule after a judged round and directly by RevivePlayer. A player who is out ends
// the match here before `round` advances, so a revive after losing round index 2 continues with
// index 3.
void GameController::ProceedToNextRound() {
    PlayerController* player = Player();
    if (player != nullptr) {
        player->isAnswered = false;
    }
    if (player == nullptr || player->Eliminated()) {
        if (GameOldCanvas* hud = _gameOldCanvas.Get()) {
            hud->Hide();
        }
        GameManager::SetGameState(GameState::GAME_OVER);
        GameOver();
        return;
    }
    ++round;
    if (LevelManager* levels = LevelManager::Instance()) {
        // The index has just moved on, so round - 1 is the question that was played last.
        levels->ReleaseQuestionSprite(round - 1);
    }
    if (AIManager) {
        AIManager->ResetPositions();
    }
    TintAreasOrange();
    player->ResetPosition();
    if (GameOldCanvas* hud = _gameOldCanvas.Get()) {
        hud->ShowTimer();
    }
    // TimeUp and GameOver leave the timer stopped, so a revived match needs this. It must come
    // before LoadQuestion, which stops the timer again when there is no question to play.
    stopTimer = false;
    LoadQuestion();
}

// The common end of a lost match, reached from a failed load, the time-up, a lost last round and
// ProceedToNextRound.
void GameController::GameOver() {
    VibrateMedium();
    if (GameOldCanvas* hud = _gameOldCanvas.Get()) {
        hud->Hide();
    }
    stopTimer = true;
    canAnswer = false;
    GameManager::SetGameState(GameState::GAME_OVER);
    if (GameoverOldCanvas* screen = _gameoverOldCanvas.Get()) {
        screen->Show();
    }
    // The story's match end waits while a revive is on offer: the match may still go on.
    if (canRevive && !IsLastRound() && MaxRounds() > 0) {
        // Settled later in one of two ways: RevivePlayer drops the pending end, or OnDestroy
        // writes it when the match is left without a revive.
        matchEndPending = true;
    } else {
        TellMatchEnd("gameover");
    }
}

void GameController::FinishGame() {
    GameManager::SetGameState(GameState::FINISHED);
    if (GameOldCanvas* hud = _gameOldCanvas.Get()) {
        hud->Hide();
    }
    if (FinishOldCanvas* screen = _finishOldCanvas.Get()) {
        screen->Show();
    }
    if (PlayerController* player = Player()) {
        player->GetTransform().SetEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
        player->HideName();
    }
    TellMatchEnd("win");
    if (LevelManager* levels = LevelManager::Instance()) {
        levels->NextTournament();
    }
    PlaySound("WinTournament");
    // Saved after NextTournament, so that any progress it makes in the game data is part of this
    // write.
    DataManager::Save();
    if (cameraController) {
        cameraController->FocusToPlayer();
    }
}

// Continues a lost match with the next question. No method here raises canRevive again, so a
// second call does nothing.
void GameController::RevivePlayer() {
    if (!canRevive) {
        return;
    }
    canRevive = false;
    revived = true;
    // Without this, OnDestroy could report a game over for a match that went on.
    matchEndPending = false;
    GameManager::SetGameState(GameState::PLAYING);
    if (PlayerController* player = Player()) {
        // Has to clear the eliminated state before ProceedToNextRound checks it, or the match
        // would go straight back to GameOver with no revive left.
        player->Revive();
    }
    if (GameoverOldCanvas* screen = _gameoverOldCanvas.Get()) {
        screen->Hide();
    }
    if (GameOldCanvas* hud = _gameOldCanvas.Get()) {
        hud->Show();
        // Brings back what ShowFinish hid when there were losers; HideTimeUp does the same for a
        // match lost on time.
        hud->ShowQuestionElements();
        hud->HideTimeUp();
    }
    ProceedToNextRound();
}

void GameController::OnDestroy() {
    GameControllerBase::OnDestroy();
    if (matchEndPending) {
        TellMatchEnd("gameover");
    }
    // Only its own registration is removed; a controller that has registered since then stays in
    // place.
    if (GameManager::GameController() == this) {
        GameManager::SetGameController(nullptr);
    }
}

// Gathers the round for the match story. `eliminated` must name this round's losers, because by
// now they can no longer be told from bots that went out earlier by their state alone.
void GameController::TellRound(const std::vector<std::string>& eliminated) {
    if (!MatchStory::Enabled() || MaxRounds() == 0) {
        return;
    }
    const Question& q = ActiveQuestion();
    MatchStory::RoundRecord record;
    if (LevelManager* levels = LevelManager::Instance()) {
        record.country = levels->Level().name;
        record.type = levels->Tournament.questiontype;
    }
    record.level = GameManager::GameData().CurrentLevel;
    record.tournament = GameManager::GameData().CurrentTournament;
    record.round = round;
    record.rounds = MaxRounds();
    record.question = q.title;
    record.answers = q.answers;
    record.right = q.correctAnswer;
    record.picture = !q.image.empty();
    PlayerController* player = Player();
    record.playerAnswer = player != nullptr ? player->SelectedAnswer : -1;
    // With an answer this is the time of the last choice; without one it is the time waited until
    // now, which in a judged round includes the judging delay.
    record.playerSeconds = record.playerAnswer >= 0
                               ? static_cast<float>(answeredTime - roundStartTime)
                               : static_cast<float>(engine::Time::GameTime() - roundStartTime);
    if (AIManager) {
        const auto& names = AIManager->GivenNames();
        for (size_t i = 0; i < AIManager->Bots().size(); ++i) {
            Character* bot = AIManager->Bots()[i].Get();
            // Bots out before this round are not in it; this round's losers are (they are marked out
            // already).
            bool inRound = bot != nullptr &&
                           (!bot->Eliminated() ||
                            std::find(eliminated.begin(), eliminated.end(), names[i]) != eliminated.end());
            if (inRound) {
                record.bots.push_back({names[i], bot->SelectedAnswer});
            }
        }
    }
    record.eliminated = eliminated;
    // The running total of the match, not the gems of this round alone.
    record.gems = gemReward;
    MatchStory::WriteRound(record);
}

// The first result reported is the one that counts; later calls return early, so a match gets a
// single end in the story.
void GameController::TellMatchEnd(const std::string& result) {
    if (matchEndTold) {
        return;
    }
    matchEndTold = true;
    matchEndPending = false;
    MatchStory::WriteMatchEnd(result, revived, gemReward);
}

} // namespace game
