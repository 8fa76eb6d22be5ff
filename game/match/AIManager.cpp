/*
 * Runs the bots of a match. OnStart names and dresses them, picks one smart bot and schedules the
 * launch for after the last entrance. AnswerAllBots then starts a routine in which the living bots
 * answer one after another, and which finishes the question itself if the player has already
 * chosen by the end. Eliminated bots stay in the list and are skipped, so an index means the same
 * bot in bots, givenNames, entranceDelays and smartBotIndex.
 */
#include "game/match/AIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/Json.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "game/content/Question.h"
#include "game/core/GameManager.h"
#include "game/match/AssetManager.h"
#include "game/match/Character.h"
#include "game/match/CharacterSkin.h"
#include "game/match/GameController.h"
#include "game/match/PlayerController.h"

#include <algorithm>

namespace game {

std::vector<Character*> AIManager::AliveBots() const {
    std::vector<Character*> alive;
    for (const auto& bot : bots) {
        if (bot && !bot->Eliminated()) {
            alive.push_back(bot.Get());
        }
    }
    return alive;
}

int AIManager::Wrong(int right, int type) {
    // Takes the answer above the right one, or the one below when right is already the highest
    // index, which is type. With type 1, 0 gives 1 and 1 gives 0. It needs a type of at least 1:
    // with type 0 the result would be -1.
    return right < type ? right + 1 : right - 1;
}

// Picks a value from start + 1 to start + end that is not in exclude, or -1 when none is left.
// With start 0, end 4 and exclude {2}, the candidates are 1, 3 and 4; a position is drawn with the
// bounds 0 and 3 and clamped to the list. With a single name or none, OnStart passes an end of 0
// or -1 and gets -1.
int AIManager::GetRandomExcluding(int start, int end, const std::set<int>& exclude) {
    std::vector<int> candidates;
    for (int value = start + 1; value <= start + end; ++value) {
        if (!exclude.contains(value)) {
            candidates.push_back(value);
        }
    }
    if (candidates.empty()) {
        return -1;
    }
    int position = engine::Random::Range(start, end - static_cast<int>(exclude.size()));
    return candidates[std::clamp(position - start, 0, static_cast<int>(candidates.size()) - 1)];
}

GameController* AIManager::Controller() const {
    // The controller registers itself on its first frame, which can come after OnStart stored an
    // empty handle, so the manager is asked whenever the stored one is empty.
    return gameController ? gameController.Get() : GameManager::GameController();
}

void AIManager::OnStart() {
    botNames.clear();
    if (auto parsed = engine::Json::Parse(botNamesJson);
        parsed && parsed->contains("names") && (*parsed)["names"].is_array()) {
        for (const auto& name : (*parsed)["names"]) {
            if (name.is_string()) {
                botNames.push_back(name.get<std::string>());
            }
        }
    } else {
        engine::Log::Error("Failed to read the bot names: the list is not {\"names\": [...]}.");
    }
    std::set<int> taken;
    int count = static_cast<int>(bots.size());
    // Drawn before the loop, because the loop exempts this bot from sitting out.
    smartBotIndex = engine::Random::Range(0, count);
    givenNames.assign(bots.size(), "");
    // A negative delay marks a bot whose entrance has not been drawn yet.
    entranceDelays.assign(bots.size(), -1.0f);
    float maxDelay = 0.0f;
    AssetManager* assets = AssetManager::Instance();
    auto& tweens = engine::TweenManager::Current();
    for (int i = 0; i < count; ++i) {
        Character* bot = bots[i].Get();
        if (bot == nullptr) {
            continue;
        }
        if (i != smartBotIndex && engine::Random::Value() < SIT_OUT_CHANCE) {
            // Sitting out is done by elimination, so AliveBots() and AnswerAll() pass over the bot
            // with no further check.
            bot->ForceEliminate();
            bot->HideName();
            continue;
        }
        engine::Transform& body = bot->GetTransform();
        if (assets != nullptr) {
            if (CharacterSkin* skin = assets->InstantiateBot(body.Position(), glm::quat(1, 0, 0, 0), true)) {
                bot->SetSkin(*skin);
                engine::Transform& model = skin->GetTransform();
                model.SetLocalRotation(glm::quat(1, 0, 0, 0));
                float delay = engine::Random::Range(ENTRANCE_MIN, ENTRANCE_MAX);
                entranceDelays[i] = delay;
                tweens.MoveLocalY(model, 0.23f, 0.2f)
                    .From(0.0f)
                    .SetEase(engine::Ease::OutBack)
                    .SetDelay(delay);
            }
        }
        // No skin was made, so no delay was drawn above; the body's tween and the launch time
        // still need one. With a skin, model and body share the same delay.
        if (entranceDelays[i] < 0.0f) {
            entranceDelays[i] = engine::Random::Range(ENTRANCE_MIN, ENTRANCE_MAX);
        }
        float delay = entranceDelays[i];
        tweens.Scale(body, 1.0f, 0.2f).From(0.0f).SetEase(engine::Ease::OutBack).SetDelay(delay);
        int index = GetRandomExcluding(0, static_cast<int>(botNames.size()) - 1, taken);
        if (index < 0) {
            // The list holds fewer names than bots + 1: a plain number keeps the bots apart.
            engine::Log::Warning("The bot name list ran out of names; bot " + std::to_string(i) +
                                 " gets a number.");
            givenNames[i] = "Bot " + std::to_string(i + 1);
        } else {
            givenNames[i] = botNames[index];
            taken.insert(index);
        }
        if (bot->nameLabel) {
            bot->nameLabel->SetText(givenNames[i]);
        }
        maxDelay = std::max(maxDelay, delay);
    }
    if (assets != nullptr) {
        assets->ClearBotPlan(); // the looks of bots that sat out are not the next match's
    }
    gameController = GameManager::GameController();
    // Counted from the longest delay drawn, so the launch waits for the slowest bot.
    launchDelay = maxDelay + LAUNCH_AFTER_ENTRANCE;
    Schedule(launchDelay, [this] { LaunchGame(); });
    questionType = 1;
}

void AIManager::LaunchGame() {
    if (GameController* controller = Controller()) {
        controller->LaunchGame();
    }
}

void AIManager::AnswerAllBots() {
    if (answering.IsRunning()) {
        // Two routines running at once would have the bots answer twice and could finish the
        // question twice.
        StopRoutine(answering);
    }
    allAnswered = false;
    answering = StartRoutine(AnswerAll());
}

void AIManager::ResetPositions() {
    allAnswered = false;
    for (Character* bot : AliveBots()) {
        bot->ResetPosition();
    }
}

void AIManager::HideAllNames() {
    for (Character* bot : AliveBots()) {
        bot->HideName();
    }
}

engine::Routine AIManager::AnswerAll() {
    co_await engine::WaitSeconds{engine::Random::Range(1.0f, 2.0f)};
    engine::Handle<PlayerController> player = PlayerController::Current();
    auto playerChose = [player] { return player && player->SelectedAnswer >= 0; };
    for (size_t i = 0; i < bots.size(); ++i) {
        // Held as a handle and tested again after the waits, since the bot can be destroyed while
        // the routine is suspended.
        engine::Handle<Character> bot = bots[i];
        if (!bot || bot->Eliminated()) {
            continue;
        }
        co_await engine::WaitSeconds{engine::Random::Range(0.25f, 0.6f)};
        GameController* controller = Controller();
        // Leaving here keeps allAnswered false and does not finish the question.
        if (controller == nullptr || !bot || controller->MaxRounds() == 0) {
            co_return;
        }
        int right = controller->ActiveQuestion().correctAnswer;
        // Rounds count from 0: with 5 rounds, round 4 is the last.
        bool last = controller->Round() >= controller->MaxRounds() - 1;
        int answer = 0;
        // An ordinary bot guesses among the answers 0 to questionType, but in the last round it is
        // sure to be wrong.
        if (static_cast<int>(i) != smartBotIndex) {
            answer = last ? Wrong(right, questionType) : engine::Random::Range(0, questionType + 1);
        } else if (!last && AliveBots().size() > 1) {
            // AliveBots() includes the smart bot itself, so more than one means another bot is
            // still in.
            answer = right;
        } else {
            // The last bot standing, or the last round: the smart bot lets the player choose first.
            co_await engine::WaitUntil{playerChose};
            co_await engine::WaitSeconds{1.0f};
            if (!bot) {
                co_return;
            }
            answer = last ? Wrong(right, questionType) : right;
        }
        bot->SelectAnswer(answer);
    }
    allAnswered = true;
    // If the player has not chosen yet, the routine ends with only allAnswered set. The isAnswered
    // test keeps it from finishing a question the player's side already marks as answered.
    if (player && player->SelectedAnswer >= 0 && !player->isAnswered) {
        if (GameController* controller = Controller()) {
            controller->FinishQuestion();
        }
    }
}

} // namespace game
