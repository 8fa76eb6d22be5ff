// Whole matches on the real Game scene, headless, seeded: the gem reward against the answer time, the round
// timer, the bots' entrance and launch, the smart bot and the last round, answer changes, the joker, the
// game-over timings, a single-question level, the one revive and playing again — checked against the match's
// numbers.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/content/LevelManager.h"
#include "game/core/GameManager.h"
#include "game/match/AnswersWrapper.h"
#include "game/match/AssetManager.h"
#include "game/match/Character.h"
#include "game/match/CharacterSkin.h"
#include "game/match/FinisherController.h"
#include "game/meta/GameoverOldCanvas.h"
#include "game/services/AdService.h"
#include "sdk/ads/TestAdOverlay.h"
#include "tests/game/match/GameMatchFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using match_tests::GameMatchFixture;

namespace {

// Adds helpers that place an answer at an exact moment of the round and carry a rewarded ad
// through to its end. Those that assert return only from themselves on failure, so the test body
// still runs on.
class MatchFlowTest : public GameMatchFixture {
protected:
    // The time the question of this round appeared (the round's clock starts 2 s later with a picture).
    double Appeared() {
        // Takes the grace back off for a picture question: if its clock starts at 12.0 s, the
        // question appeared at 10.0 s.
        return C().RoundStartTime() -
               (C().ActiveQuestion().image.empty() ? 0.0 : game::GameController::PICTURE_GRACE_SECONDS);
    }
    // Steps to the first frame at or after the wanted moment, so the answer can land a fraction of
    // a frame late but not early. If that moment has already passed, the answer is given at once.
    void AnswerAt(double secondsAfterAppearing, int answer) {
        double at = Appeared() + secondsAfterAppearing;
        ASSERT_TRUE(Until([&] { return Now() >= at; }));
        C().SelectAnswer(answer);
    }
    int Right() { return C().ActiveQuestion().correctAnswer; }
    // Gives slot 0 unless that is the right one, then slot 1, so it fits layouts of two answers or
    // more.
    int Wrong() { return Right() == 0 ? 1 : 0; }
    // Watches the test ad on screen to its reward, or closes it early.
    void FinishAd(bool watch) {
        ASSERT_TRUE(Until([] { return sdk::TestAdOverlay::Showing() != nullptr; }, 5.0));
        if (watch) {
            ASSERT_TRUE(Until([] { return sdk::TestAdOverlay::Showing()->RewardGiven(); }, 10.0));
        } else {
            // One second on screen is meant to fall short of the reward, so the close that follows
            // counts as an early one.
            Advance(1.0);
        }
        // The closed overlay may take some frames to go, so the wait below lets the game see the
        // end of the ad before the test reads any state.
        sdk::TestAdOverlay::Showing()->Close();
        ASSERT_TRUE(Until([] { return sdk::TestAdOverlay::Showing() == nullptr; }, 2.0));
    }
    // The finisher can add its own delay between rounds, so expected times include it; without a
    // finisher nothing is added.
    float Extra() { return C().Finisher() != nullptr ? C().Finisher()->additionalDelayBetweenRounds : 0.0f; }
};

} // namespace

// The reward drops from 50 to 25 gems at 3 s on the round's clock. With a picture that clock
// starts 2 s after the question appears, so 4.9 s counts as 2.9 s and still earns 50, while 5.0 s
// counts as 3.0 s and earns 25. An answer at 1.0 s comes before the clock starts and earns 50 too.
TEST_F(MatchFlowTest, GemsForARightAnswerDependOnTheTimeFromTheRoundsStart) {
    struct Case {
        bool picture;
        double secondsAfterAppearing;
        int gems;
    };
    const Case cases[] = {
        {false, 2.9, 50}, {false, 3.0, 25}, {true, 4.9, 50}, {true, 5.0, 25}, {true, 1.0, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE("picture " + std::to_string(c.picture) + ", " + std::to_string(c.secondsAfterAppearing) +
                     " s");
        // With a single question, the right answer wins the match, so the finish screen marks the
        // point where the reward can be read.
        Start({Q(1, {"Yes", "No"}, 0, c.picture ? "emoji_15ff0495.png" : "")});
        AnswerAt(c.secondsAfterAppearing, 0);
        ASSERT_TRUE(Until([&] { return FinishShown(); }));
        EXPECT_EQ(C().gemReward, c.gems);
    }
}

// Progress is measured against ten seconds, so a picture's twelve seconds start at 1.2 instead of
// 1.0. Two questions are used so that the timed round is not the last one, which is what keeps the
// revive on offer.
TEST_F(MatchFlowTest, TheTimerRunsTenSecondsOrTwelveWithAPictureThenTimeUpEndsOnTheGameOverScreen) {
    struct Case {
        bool picture;
        float startProgress;
        double length;
    };
    for (const Case& c : {Case{false, 1.0f, 10.0}, Case{true, 1.2f, 12.0}}) {
        SCOPED_TRACE(c.picture ? "picture" : "no picture");
        Start({Q(1, {"A", "B"}, 0, c.picture ? "emoji_15ff0495.png" : ""), Q(2, {"A", "B"}, 1)});
        double appeared = Appeared();
        world.Step();
        EXPECT_NEAR(C().TimeProgress(), c.startProgress, 0.02f);
        ASSERT_TRUE(Until([&] { return Now() >= appeared + c.length - 0.1; }));
        EXPECT_FALSE(C().stopTimer);
        // A tenth of a second before the end, 0.1 of 10 s is left, which is a progress of about
        // 0.01.
        EXPECT_NEAR(Hud().TimeProgress, 0.01f, 0.01f);
        ASSERT_TRUE(Until([&] { return C().stopTimer; }, 0.2));
        EXPECT_NEAR(Now() - appeared, c.length, 0.03);
        EXPECT_EQ(game::GameManager::GameState(), game::GameState::GAME_OVER);
        EXPECT_FALSE(GameoverShown()); // the time-up picture grows first, for 2 s
        // The two checks bracket the 2 s delay: nothing after 1.9 s, then the screen within the
        // next 0.3 s.
        Advance(1.9);
        EXPECT_FALSE(GameoverShown());
        ASSERT_TRUE(Until([&] { return GameoverShown(); }, 0.3));
        EXPECT_TRUE(C()._gameoverOldCanvas->ReviveOffered()); // not the last round
        // The bots' names are gone with the round.
        for (game::Character* bot : Bots().AliveBots()) {
            EXPECT_EQ(bot->nameLabel->Text(), "");
        }
    }
}

// Several seeds are tried because the entrance delays and the bots that sit out are drawn at
// random. The launch time is checked both as the number the bot manager reports and as the game
// time that really passes.
TEST_F(MatchFlowTest, BotsComeInOneByOneAndTheMatchStartsHalfASecondAfterTheLast) {
    std::set<int> playing;
    for (uint64_t s : {1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE("seed " + std::to_string(s));
        engine::Random::Seed(s);
        // Start must return before the launch here, or the time measured from `built` would miss
        // the entrance.
        Start(Plain(3), 1, 0, /*launch=*/false);
        double built = Now();
        ASSERT_TRUE(Until([&] { return C().AcceptsAnswers(); }, 6.0));
        const auto& delays = Bots().EntranceDelays();
        // A bot that sits out has a delay of -1, so it cannot be the maximum. The smart bot always
        // plays, so at least one real delay is present. With the latest entrance at 3.5 s, the
        // launch comes by 4.0 s, inside the 6 s wait.
        float last = *std::max_element(delays.begin(), delays.end());
        EXPECT_NEAR(Bots().LaunchDelay(), last + 0.5f, 1e-5f);
        EXPECT_NEAR(Now() - built, Bots().LaunchDelay(), 0.05);
        std::set<std::string> names;
        int smart = Bots().SmartBotIndex();
        for (size_t i = 0; i < Bots().Bots().size(); ++i) {
            game::Character& bot = *Bots().Bots()[i];
            if (static_cast<int>(i) == smart) {
                EXPECT_FALSE(bot.Eliminated()) << "the smart bot always plays";
            }
            if (bot.Eliminated()) {
                EXPECT_EQ(delays[i], -1.0f);
                EXPECT_EQ(bot.CharacterSkin(), nullptr);
                EXPECT_EQ(bot.nameLabel->Text(), "");
            } else {
                EXPECT_GE(delays[i], 0.05f);
                EXPECT_LE(delays[i], 3.5f);
                ASSERT_NE(bot.CharacterSkin(), nullptr);
                EXPECT_NE(bot.nameLabel->Text(), "Player"); // the list's first entry is never given
                names.insert(bot.nameLabel->Text());
            }
        }
        // A repeated name would collapse in the set and leave it smaller than the number of
        // playing bots.
        EXPECT_EQ(names.size(), Bots().AliveBots().size()) << "names are not repeated";
        playing.insert(static_cast<int>(Bots().AliveBots().size()));
    }
    // One count for all eight seeds would mean the number of playing bots never varies.
    EXPECT_GT(playing.size(), 1u) << "sitting out is drawn per bot";
}

// Plays one long match in three stages: right answers until only the smart bot is left, a round
// where it waits for the player, and the last round, where it must answer wrong. Fourteen
// questions leave room for the other bots to drop out before the end.
TEST_F(MatchFlowTest, TheSmartBotAnswersRightWaitsWhenAloneAndEveryBotIsWrongInTheLastRound) {
    // The player answers right at once until the ordinary bots' coin flips have taken them all out.
    Start(Plain(14));
    // The reference is kept through the rounds, so the later checks follow this one bot even as
    // the list of alive bots shrinks.
    game::Character& smart = *Bots().Bots()[Bots().SmartBotIndex()];
    while (Bots().AliveBots().size() > 1 && !C().IsLastRound()) {
        AnswerAt(0.5, Right());
        ASSERT_TRUE(UntilNextQuestionOrEnd());
    }
    // The number of rounds this takes depends on the random draws. Reaching the last round first
    // would leave no ordinary round in which to watch the smart bot alone.
    ASSERT_FALSE(C().IsLastRound()) << "pick a seed that leaves the smart bot alone earlier";
    ASSERT_EQ(Bots().AliveBots().size(), 1u);
    EXPECT_EQ(Bots().AliveBots()[0], &smart);
    int right = Right();
    // Alone, it stands still until the player has chosen, then answers right a second later.
    Advance(6.0);
    EXPECT_EQ(smart.SelectedAnswer, -1);
    double chose = Now();
    C().SelectAnswer(right);
    ASSERT_TRUE(Until([&] { return smart.SelectedAnswer >= 0; }, 3.0));
    EXPECT_NEAR(Now() - chose, 1.0, 0.05);
    EXPECT_EQ(smart.SelectedAnswer, right);
    ASSERT_TRUE(UntilNextQuestionOrEnd());
    // On to the last round, then: wrong, a second after the player.
    while (!C().IsLastRound()) {
        AnswerAt(0.5, Right());
        ASSERT_TRUE(UntilNextQuestionOrEnd());
    }
    // The waiting is checked again here, since the last round has its own rule for what the bot
    // picks.
    Advance(3.0);
    EXPECT_EQ(smart.SelectedAnswer, -1);
    chose = Now();
    right = Right();
    C().SelectAnswer(right);
    ASSERT_TRUE(Until([&] { return smart.SelectedAnswer >= 0; }, 3.0));
    EXPECT_NEAR(Now() - chose, 1.0, 0.05);
    // The wrong pick is the other of the first two slots: 1 when the right answer is 0, otherwise
    // 0.
    EXPECT_EQ(smart.SelectedAnswer, right == 0 ? 1 : 0);
    ASSERT_TRUE(Until([&] { return FinishShown(); }, 10.0));
    EXPECT_TRUE(smart.Eliminated());
    auto story = Story();
    ASSERT_FALSE(story.empty());
    EXPECT_EQ(story.back()["event"], "match_end");
    EXPECT_EQ(story.back()["result"], "win");
}

// Plays three seeded matches to the win and then checks them all from the story, which keeps every
// judged round, including the answers of bots that were eliminated by it.
TEST_F(MatchFlowTest, InOrdinaryRoundsTheSmartBotIsRightAndInTheLastEveryBotPicksTheOtherOfAAndB) {
    for (uint64_t s : {11, 12, 13}) {
        engine::Random::Seed(s);
        Start(Plain(4));
        // Each pass answers one round; the wait ends on the next question or on the finish screen,
        // which ends the loop.
        while (!FinishShown()) {
            AnswerAt(0.5, Right());
            ASSERT_TRUE(UntilNextQuestionOrEnd());
        }
    }
    int rounds = 0;
    for (const auto& line : Story()) {
        if (line["event"] != "round") {
            continue;
        }
        ++rounds;
        int right = line["right"];
        // Rounds are numbered from 0, so in a match of four questions the last one is 3.
        bool last = line["round"] == 3;
        for (const auto& bot : line["bots"]) {
            if (last) {
                EXPECT_EQ(bot["answer"], right == 0 ? 1 : 0);
            } else {
                EXPECT_TRUE(bot["answer"] == 0 || bot["answer"] == 1);
            }
        }
        EXPECT_EQ(line["player"]["answer"], right);
    }
    // Three matches of four rounds give 12 lines. This also shows that a new match adds to the
    // story file instead of starting it over, and that the checks above did run.
    EXPECT_EQ(rounds, 12);
}

// The player's choice stays open until the last bot has answered. The final call comes after that
// point, so it must leave the earlier choice of 0 in place.
TEST_F(MatchFlowTest, ThePlayerMayChangeTheAnswerUntilTheBotsAreDone) {
    Start(Plain(3));
    C().SelectAnswer(1);
    C().SelectAnswer(0);
    EXPECT_EQ(Player().SelectedAnswer, 0);
    C().SelectAnswer(0); // the same answer again changes nothing
    ASSERT_TRUE(Until([&] { return Bots().AllAnswered(); }, 6.0));
    C().SelectAnswer(1);
    EXPECT_EQ(Player().SelectedAnswer, 0);
}

// Runs the joker on layouts of four, three and two answers, with the right one in a different slot
// each time. The second question is there so the match goes on after the joker round and the
// buttons can be seen coming back.
TEST_F(MatchFlowTest, TheJokerRemovesWrongSlotsForARewardedVideoOnTypeThreeTournaments) {
    struct Case {
        std::vector<std::string> answers;
        int right;
    };
    const Case cases[] = {{{"A", "B", "C", "D"}, 2}, {{"A", "B", "C"}, 1}, {{"A", "B"}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answers.size()) + " answers");
        Start({Q(1, c.answers, c.right), Q(2, {"A", "B"}, 0)}, /*questionType=*/3);
        ASSERT_TRUE(Hud().JokerShown());
        ASSERT_TRUE(Until([] { return game::AdService::Instance()->IsRewardedVideoAvailable(); }, 3.0));
        // Half of the answers shown go (two of four, one of three, the wrong one of two), never the right
        // one.
        int shown = C().AnswerSlots();
        int right = Right();
        // Integer division gives 2 for four answers and 1 for three or two.
        size_t removed = static_cast<size_t>(std::max(1, shown / 2));
        // Read before the tap, so that any time the clock lost behind the ad would show as a lower
        // progress afterwards.
        float before = C().TimeProgress();
        C().HandleJokerClick();
        FinishAd(/*watch=*/true);
        // The ad held the round's clock: the player could not answer behind it.
        EXPECT_NEAR(C().TimeProgress(), before, 0.05f);
        EXPECT_FALSE(C().CanUseJoker());
        EXPECT_FALSE(Hud().JokerShown());
        std::set<int> gone;
        // An unused joker slot is negative and is skipped. Since the set drops duplicates, its
        // size also proves that two removed slots are different ones.
        for (int slot : {C().JokerAnswer1(), C().JokerAnswer2()}) {
            if (slot >= 0) {
                gone.insert(slot);
            }
        }
        EXPECT_EQ(gone.size(), removed);
        EXPECT_FALSE(gone.contains(right));
        game::AnswersWrapper& layout = *Hud().CurrentAnswers();
        for (int slot : gone) {
            EXPECT_LT(slot, shown);
            EXPECT_FALSE(layout.answerButtons[slot]->Interactable());
            // Nothing has been chosen yet, so a refused pick must leave the player at -1.
            C().SelectAnswer(slot);
            EXPECT_EQ(Player().SelectedAnswer, -1) << "a removed answer cannot be chosen";
        }
        C().SelectAnswer(right);
        EXPECT_EQ(Player().SelectedAnswer, right);
        // The next question brings every button back.
        ASSERT_TRUE(UntilNextQuestionOrEnd());
        // The layout is asked for again, because the next question has two answers and may use
        // another set of buttons.
        for (const auto& button : Hud().CurrentAnswers()->answerButtons) {
            EXPECT_TRUE(button->Interactable());
        }
    }
}

// The joker is spent by the reward, not by the tap: after an early close no slot is removed and it
// can be used again.
TEST_F(MatchFlowTest, AJokerAdClosedEarlyRemovesNothingAndTheJokerStaysOnOffer) {
    Start({Q(1, {"A", "B", "C", "D"}, 3), Q(2, {"A", "B"}, 0)}, 3);
    ASSERT_TRUE(Until([] { return game::AdService::Instance()->IsRewardedVideoAvailable(); }, 3.0));
    C().HandleJokerClick();
    FinishAd(/*watch=*/false);
    EXPECT_EQ(C().JokerAnswer1(), -1);
    EXPECT_TRUE(C().CanUseJoker());
    EXPECT_TRUE(Hud().JokerShown());
}

// Covers an ordinary round and the last one of a five-question match, counted from 0. In round 2
// the screen comes 2 s after the judging plus the finisher's extra delay, with a revive on offer;
// in round 4 it comes at once, without one.
TEST_F(MatchFlowTest, AWrongAnswerEndsOnTheGameOverScreenAfterTheShowOrAtOnceInTheLastRound) {
    for (int wrongRound : {2, 4}) {
        SCOPED_TRACE("wrong in round " + std::to_string(wrongRound));
        Start(Plain(5));
        for (int r = 0; r < wrongRound; ++r) {
            AnswerAt(0.5, Right());
            ASSERT_TRUE(UntilNextQuestionOrEnd());
        }
        // The story grows when the round is judged, so the first frame with a new line gives the
        // moment from which the delay is measured.
        size_t told = Story().size();
        AnswerAt(0.5, Wrong());
        ASSERT_TRUE(Until([&] { return Story().size() > told; }));
        double judged = Now();
        EXPECT_TRUE(Player().Eliminated());
        ASSERT_TRUE(Until([&] { return GameoverShown(); }, 10.0));
        double expected = wrongRound == 4 ? 0.0 : 2.0 + Extra();
        EXPECT_NEAR(Now() - judged, expected, 0.05);
        EXPECT_EQ(C()._gameoverOldCanvas->ReviveOffered(), wrongRound != 4);
    }
}

// The only round, number 0, is also the last, so a right answer goes straight to the finish
// screen, 1.5 s after the judging plus the finisher's extra delay.
TEST_F(MatchFlowTest, ASingleQuestionLevelIsWonByItsFirstRound) {
    // Read before the match, because winning moves the tournament on by one.
    int tournament = game::GameManager::GameData().CurrentTournament;
    Start({Q(1, {"A", "B"}, 1)});
    EXPECT_TRUE(C().IsLastRound());
    AnswerAt(0.5, 1);
    size_t told = Story().size();
    ASSERT_TRUE(Until([&] { return Story().size() > told; }));
    double judged = Now();
    ASSERT_TRUE(Until([&] { return FinishShown(); }, 10.0));
    EXPECT_NEAR(Now() - judged, 1.5 + Extra(), 0.05);
    EXPECT_EQ(game::GameManager::GameState(), game::GameState::FINISHED);
    EXPECT_EQ(game::GameManager::GameData().CurrentTournament, tournament + 1);
    EXPECT_EQ(Story().back()["event"], "match_end");
}

// Goes wrong twice in one match. The first time the revive is offered in place of the restart
// button; the second time the restart button takes its place.
TEST_F(MatchFlowTest, ThePlayerIsRevivedOnceAndPlaysOnWithTheNextQuestion) {
    Start(Plain(4));
    AnswerAt(0.5, Wrong());
    ASSERT_TRUE(Until([&] { return GameoverShown(); }, 10.0));
    game::GameoverOldCanvas& over = *C()._gameoverOldCanvas;
    EXPECT_TRUE(over.ReviveOffered());
    EXPECT_FALSE(over.restartButton->ActiveSelf());
    // The revive depends on a rewarded ad, so one must be available before the tap.
    ASSERT_TRUE(Until([] { return game::AdService::Instance()->IsRewardedVideoAvailable(); }, 3.0));
    over.HandleReviveClick();
    FinishAd(/*watch=*/true);
    ASSERT_TRUE(Until([&] { return C().AcceptsAnswers(); }, 3.0));
    EXPECT_FALSE(GameoverShown());
    EXPECT_FALSE(Player().Eliminated());
    EXPECT_FALSE(C().CanRevive());
    // The revived player moves on to the next question instead of repeating the lost one.
    EXPECT_EQ(C().Round(), 1);
    EXPECT_EQ(game::GameManager::GameState(), game::GameState::PLAYING);
    // This is round 1 of 0 to 3, not the last, so the revive is missing because it was used and
    // not because the match is at its end.
    AnswerAt(0.5, Wrong());
    ASSERT_TRUE(Until([&] { return GameoverShown(); }, 10.0));
    EXPECT_FALSE(over.ReviveOffered());
    EXPECT_TRUE(over.restartButton->ActiveSelf());
    auto story = Story();
    ASSERT_FALSE(story.empty());
    EXPECT_EQ(story.back()["event"], "match_end");
    EXPECT_EQ(story.back()["result"], "gameover");
    EXPECT_EQ(story.back()["revived"], true);
}

// Checks that the looks drawn at the tap are the ones the next match's bots really wear, and that
// the old screen stays up until that match is ready.
TEST_F(MatchFlowTest, PlayingAgainDrawsTheBotsAtTheTapAndReadsThemBehindTheGameOverScreen) {
    Start({Q(1, {"A", "B"}, 1)});
    AnswerAt(0.5, 0); // wrong in the last round: game over, no revive
    ASSERT_TRUE(Until([&] { return GameoverShown(); }, 10.0));
    game::GameoverOldCanvas& over = *C()._gameoverOldCanvas;
    ASSERT_TRUE(over.restartButton->ActiveSelf());
    // The handle turns false once the old controller is destroyed, which tells the new match from
    // the old one.
    engine::Handle<game::GameController> old(&C());
    over.HandlePlayAgainClick();
    game::AssetManager* assets = game::AssetManager::Instance();
    ASSERT_NE(assets, nullptr);
    // A copy, so the plan from the first tap can still be compared after the second.
    const std::vector<game::AssetManager::BotLook> planned = assets->PlannedBots();
    ASSERT_EQ(planned.size(), 6u) << "drawn at the tap";
    over.HandlePlayAgainClick(); // a second tap while it loads: no second plan
    ASSERT_EQ(assets->PlannedBots().size(), planned.size());
    for (size_t i = 0; i < planned.size(); ++i) {
        EXPECT_EQ(assets->PlannedBots()[i].model, planned[i].model) << i;
    }
    world.Step();
    EXPECT_TRUE(old) << "the game-over screen stays while the next match's models are read";

    // Waits in real time, because reading the models takes real time and not a fixed number of
    // frames.
    ASSERT_TRUE(
        world.RunRealTimeUntil([&] { return !old && game::GameManager::GameController() != nullptr; }, 20.0));
    world.Step(3); // the controller and the bot manager start
    size_t next = 0;
    for (const auto& handle : Bots().bots) {
        game::Character* bot = handle.Get();
        if (bot == nullptr || bot->CharacterSkin() == nullptr) {
            continue; // sat this match out
        }
        // Only bots that play use up a planned look. If the second bot sits out, the third one
        // wears the second look, so `next` moves apart from the bot's place in the list.
        ASSERT_LT(next, planned.size());
        EXPECT_EQ(bot->CharacterSkin()->index, planned[next].model) << "bot " << next;
        EXPECT_EQ(bot->CharacterSkin()->hatIndex, planned[next].hat) << "bot " << next;
        ++next;
    }
    // Without this, a match in which no bot had a skin would pass with nothing compared.
    EXPECT_GT(next, 0u);
}
