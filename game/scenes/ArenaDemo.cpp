/*
 * Drives one round from timers. OnStart schedules one pick per contestant and the last pick closes
 * the answering; FinishQuestion then waits, and ShowFinish judges, fires the device and schedules
 * the end callback. The flags playerAnswered, botsAnswered and finishing gate these steps and are
 * not reset, so one ArenaDemo serves one round. The stage must be filled before OnStart, which
 * counts the contestants.
 */
#include "game/scenes/ArenaDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/match/AnswerArea.h"
#include "game/match/BaseObject.h"
#include "game/match/Character.h"
#include "game/match/FinisherController.h"
#include "game/match/MatchEffects.h"
#include "game/match/PlayerController.h"

namespace game {

// Empty handles are skipped, so a missing contestant moves the later ones down an index, and
// `picks` is read by that index.
std::vector<Character*> ArenaDemo::Contestants() const {
    std::vector<Character*> all;
    if (stage.player) {
        all.push_back(stage.player.Get());
    }
    for (const auto& bot : stage.bots) {
        if (bot) {
            all.push_back(bot.Get());
        }
    }
    return all;
}

void ArenaDemo::OnStart() {
    auto star = ArenaBuilder::ReactionSprite("react_star");
    for (Character* bot : Contestants()) {
        if (bot != stage.player.Get() && engine::Random::Value() < 0.35f) {
            bot->React(star, engine::Random::Range(0.25f, 1.5f));
        }
    }
    // The bots first, one after another, the player somewhere among them.
    const size_t count = Contestants().size();
    // With seven contestants the order is 3, 4, 5, 6, 0, 1, 2: the player (index 0) picks fifth,
    // at 2.2 s, and the last pick falls at 2.8 s.
    for (size_t i = 0; i < count; ++i) {
        Schedule(FIRST_PICK + PICK_SPACING * static_cast<float>(i), [this, i, count] {
            // The pick comes before the check below, so a player who picks last still counts as
            // having answered.
            Pick((i + 3) % count);
            if (i + 1 == count) {
                botsAnswered = true;
                if (playerAnswered) {
                    FinishQuestion();
                }
            }
        });
    }
}

void ArenaDemo::Pick(size_t contestant) {
    std::vector<Character*> all = Contestants();
    if (contestant >= all.size() || contestant >= picks.size()) {
        return;
    }
    Character* who = all[contestant];
    if (who == stage.player.Get()) {
        // The player's pick goes through the director's own SelectAnswer, which also colours the
        // areas and sets playerAnswered.
        SelectAnswer(picks[contestant]);
    } else {
        who->SelectAnswer(picks[contestant]);
    }
}

void ArenaDemo::SelectAnswer(int answer) {
    BaseObject* base = QuestionBase();
    // Only the first valid answer counts; later calls and answers outside the shown areas change
    // nothing.
    if (base == nullptr || playerAnswered || answer < 0 || answer >= base->ShownAreas()) {
        return;
    }
    playerAnswered = true;
    for (int i = 0; i < base->ShownAreas(); ++i) {
        if (AnswerArea* area = base->ShownArea(i)) {
            if (i == answer) {
                area->ChangeColor(AnswerArea::CHOSEN, true);
            } else {
                area->ResetColor();
            }
        }
    }
    if (stage.player) {
        stage.player->SelectAnswer(answer);
    }
}

void ArenaDemo::FinishQuestion() {
    // A second call must not schedule a second judging.
    if (finishing) {
        return;
    }
    finishing = true;
    Schedule(JUDGE_DELAY, [this] { ShowFinish(); });
}

void ArenaDemo::ShowFinish() {
    // Set before the early return, so Judged() is true even when there is no base to show.
    judged = true;
    BaseObject* base = QuestionBase();
    if (base == nullptr) {
        return;
    }
    if (openWrongFloors) {
        for (int i = 0; i < base->ShownAreas(); ++i) {
            if (i != correctAnswer) {
                base->ShownArea(i)->ToggleOpen(AnswerArea::WRONG);
            }
        }
    }
    if (AnswerArea* right = base->ShownArea(correctAnswer)) {
        right->ChangeColor(AnswerArea::CORRECT, true);
    }
    std::vector<Character*> losers;
    auto happy = ArenaBuilder::ReactionSprite("react_happy");
    for (Character* c : Contestants()) {
        if (c->SelectedAnswer == correctAnswer) {
            c->Cheer();
            if (c == stage.player.Get()) {
                MatchEffects::Confetti().Spawn(c->GetTransform().Position() + glm::vec3(0.0f, 0.4f, 0.0f),
                                               engine::Transform::FromEuler(glm::vec3(-90.0f, 0.0f, 0.0f)));
            } else if (engine::Random::Value() < 0.5f) {
                c->React(happy, 0.0f);
            }
        } else {
            losers.push_back(c);
        }
    }
    float extra = 0.0f;
    if (!losers.empty() && device) {
        engine::Log::Info("Arena sample: " + std::to_string(losers.size()) + " eliminated, right answer " +
                          std::to_string(correctAnswer) + " of " + std::to_string(answers) + ".");
        device->Fire(correctAnswer, losers);
        extra = device->additionalDelayBetweenRounds;
    }
    // Counted from the judging: with no losers or no device `extra` stays 0 and the callback runs
    // after 3.5 s.
    Schedule(JUDGE_DELAY + extra + AFTER_SHOW, [this] {
        if (onRoundOver) {
            onRoundOver();
        }
    });
}

} // namespace game
