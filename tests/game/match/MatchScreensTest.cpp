// The tutorial's steps through real taps, the finish screen's plain and doubled payouts with their events,
// and matches over bad content (no questions, a right answer out of range, a missing picture, a theme without
// a device, an ad left open): each goes on or ends cleanly, with a log line.
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/content/LevelManager.h"
#include "game/content/ThemeObject.h"
#include "game/core/GameManager.h"
#include "game/match/AnswersWrapper.h"
#include "game/match/AreaMarks.h"
#include "game/match/Character.h"
#include "game/match/TutorialManager.h"
#include "game/meta/FinishOldCanvas.h"
#include "game/meta/GameoverOldCanvas.h"
#include "game/services/AdService.h"
#include "sdk/ads/TestAdOverlay.h"
#include "sdk/analytics/EventRecorder.h"
#include "tests/game/match/GameMatchFixture.h"

#include <gtest/gtest.h>

using match_tests::GameMatchFixture;
using testing_support::LogCapture;

namespace {

class MatchScreensTest : public GameMatchFixture {
protected:
    // A finger's tap: down in one frame, up in the next, where the object is on screen (or at a point).
    void TapAt(glm::vec2 screen) {
        engine::Input::PointerPressed(screen);
        world.Step();
        engine::Input::PointerReleased(screen);
        world.Step();
        world.Step();
    }
    void Tap(const std::string& path) {
        engine::GameObject* object = engine::GameObject::Find(path);
        ASSERT_NE(object, nullptr) << path;
        auto* rect = object->GetComponent<engine::RectTransform>();
        glm::vec4 centre = rect->LocalToWorld() * glm::vec4(rect->LocalRect().Center(), 0.0f, 1.0f);
        TapAt(glm::vec2(centre));
    }
    int Count(const std::string& text) {
        int found = 0;
        for (const auto& line : sdk::EventRecorder::Instance().ReadAll()) {
            found += line.dump().find(text) != std::string::npos ? 1 : 0;
        }
        return found;
    }
};

} // namespace

TEST_F(MatchScreensTest, TheTutorialTeachesZoomingAndAnsweringThroughItsThreePanels) {
    game::GameManager::GameData().CurrentLevel = 0;
    Start({Q(1, {"Rome", "Oslo"}, 1, "emoji_15ff0495.png"), Q(2, {"A", "B"}, 0, "emoji_15ff0495.png")});
    auto& tutorial = *C().TutorialManager;
    const std::string picture = "GameCanvas/GameElements/Picture/QuestionImageBox";
    ASSERT_TRUE(tutorial.IsInTutorial());
    for (const auto& button : Hud().CurrentAnswers()->answerButtons) {
        EXPECT_FALSE(button->Interactable()) << "the real buttons are locked";
    }
    double loaded = C().RoundStartTime() - game::GameController::PICTURE_GRACE_SECONDS;
    // A press before the picture has shrunk (2.5 s) does nothing.
    Tap(picture);
    EXPECT_EQ(tutorial.Counter(), 0);
    EXPECT_EQ(tutorial.Step(), 0);
    // 2.65 s: the enlarge panel.
    ASSERT_TRUE(Until([&] { return tutorial.Step() == 1; }, 3.0));
    EXPECT_NEAR(Now() - loaded, 2.65, 0.05);
    // The press shuts the already small picture (first call), the release zooms it: the shrink panel.
    Tap(picture);
    EXPECT_EQ(tutorial.Counter(), 1);
    ASSERT_TRUE(Until([&] { return tutorial.Step() == 2; }, 0.5));
    Advance(0.45); // the zoom's 0.4 s
    EXPECT_TRUE(Hud().IsZoomed());
    // A press anywhere shuts it (second call); the answers panel follows 0.7 s later.
    TapAt({1000.0f, 1100.0f});
    EXPECT_EQ(tutorial.Counter(), 2);
    EXPECT_FALSE(Hud().IsZoomed());
    double shut = Now();
    ASSERT_TRUE(Until([&] { return tutorial.Step() == 3; }, 1.5));
    EXPECT_NEAR(Now() - shut, 0.7, 0.1);
    // The timer stood still all along.
    EXPECT_FALSE(C().stopTimer);
    EXPECT_GT(Hud().TimeProgress, 1.0f);
    // The locked (wrong) button does nothing; the right one ends the lesson and answers.
    Tap("GameCanvas/TutorialAnswers/Buttons/Answer0");
    EXPECT_TRUE(tutorial.IsInTutorial());
    EXPECT_EQ(Player().SelectedAnswer, -1);
    Tap("GameCanvas/TutorialAnswers/Buttons/Answer1");
    EXPECT_FALSE(tutorial.IsInTutorial());
    EXPECT_EQ(Player().SelectedAnswer, 1);
    for (const auto& button : Hud().CurrentAnswers()->answerButtons) {
        EXPECT_TRUE(button->Interactable());
    }
    // The second question is a plain one.
    ASSERT_TRUE(UntilNextQuestionOrEnd());
    EXPECT_FALSE(tutorial.IsInTutorial());
    EXPECT_EQ(tutorial.QuestionCount(), 2);
}

TEST_F(MatchScreensTest, TheFinishScreenPaysAtOnceAndDoublesForAWatchedAd) {
    struct Case {
        bool watch;
        int balanceAfter; // over the 75 gems of the match, from 1000
    };
    for (const Case& c : {Case{false, 1075}, Case{true, 1150}}) {
        SCOPED_TRACE(c.watch ? "doubled" : "plain");
        game::GameManager::GameData().Gems = 1000;
        Start({Q(1, {"A", "B"}, 0)});
        C().SelectAnswer(0);
        ASSERT_TRUE(Until([&] { return !Story().empty() && Story().back()["event"] == "round"; }));
        C().gemReward = 75;
        ASSERT_TRUE(Until([&] { return FinishShown(); }));
        game::FinishOldCanvas& finish = *C()._finishOldCanvas;
        EXPECT_EQ(finish.normalRewardLabel->Text(), "75");
        EXPECT_EQ(finish.extraRewardLabel->Text(), "150");
        EXPECT_EQ(finish.gemLabel->Text(), "1000");
        EXPECT_EQ(game::GameManager::GameData().Gems, 1075) << "paid when shown, before any button";
        Advance(3.2);
        if (c.watch) {
            ASSERT_TRUE(Until([] { return game::AdService::Instance()->IsRewardedVideoAvailable(); }, 3.0));
            Tap("FinishCanvas/Panel/Double");
            ASSERT_TRUE(Until([] { return sdk::TestAdOverlay::Showing() != nullptr; }, 3.0));
            ASSERT_TRUE(Until([] { return sdk::TestAdOverlay::Showing()->RewardGiven(); }, 10.0));
            sdk::TestAdOverlay::Showing()->Close();
        } else {
            Tap("FinishCanvas/Panel/Claim");
        }
        ASSERT_TRUE(Until([&] { return finish.CountStep() == game::FinishOldCanvas::PARTICLES; }, 5.0));
        EXPECT_EQ(game::GameManager::GameData().Gems, c.balanceAfter);
        EXPECT_EQ(finish.gemLabel->Text(), std::to_string(c.balanceAfter));
        ASSERT_TRUE(Until(
            [&] {
                return game::GameManager::GameController() == nullptr || !C()._finishOldCanvas ||
                       !FinishShown();
            },
            5.0))
            << "the finish screen leaves the Game scene";
    }
    EXPECT_EQ(Count("\"finish\""), 1);
    EXPECT_EQ(Count("finishVideoAd"), 1);
    EXPECT_EQ(Count("Rw_watched_double_coin"), 1);
}

TEST_F(MatchScreensTest, AMatchThatNeverLaunchedItsBonusPaysTheFlatHundred) {
    game::GameManager::GameData().Gems = 10;
    Start(Plain(2), 1, 0, /*launch=*/false);
    ASSERT_FALSE(C().IsBonusEnabled());
    C()._finishOldCanvas->Show();
    EXPECT_EQ(C()._finishOldCanvas->normalRewardLabel->Text(), "100");
    EXPECT_EQ(C()._finishOldCanvas->extraRewardLabel->Text(), "200");
    EXPECT_EQ(game::GameManager::GameData().Gems, 110);
}

TEST_F(MatchScreensTest, BadContentEndsOrGoesOnCleanlyWithALogLine) {
    {
        SCOPED_TRACE("no questions");
        LogCapture log;
        Start({}, 1, 0, /*launch=*/false);
        ASSERT_TRUE(Until([&] { return GameoverShown(); }, 6.0));
        EXPECT_TRUE(log.Contains("Questions list is empty or not initialized."));
        EXPECT_FALSE(C()._gameoverOldCanvas->ReviveOffered());
        Advance(12.0); // no timer runs out over nothing
    }
    {
        SCOPED_TRACE("right answer out of range, picture missing, theme without device");
        LogCapture log;
        game::Question broken = Q(1, {"A", "B"}, 5);
        game::Question lost = Q(2, {"A", "B"}, 0);
        lost.image = "missing.png"; // named, never loaded
        Start({Q(3, {"A", "B"}, 0), broken, lost});
        game::LevelManager::Instance()->activeTheme->finisherController = "";
        C().SelectAnswer(0);
        ASSERT_TRUE(UntilNextQuestionOrEnd());
        EXPECT_TRUE(log.Contains("is not one of its answers"));
        C().SelectAnswer(0);
        ASSERT_TRUE(Until([&] { return GameoverShown(); }, 15.0)) << "nobody can be right: a clean game over";
    }
    {
        SCOPED_TRACE("a picture that never loads");
        game::Question lost = Q(2, {"A", "B"}, 0);
        lost.image = "missing.png";
        Start({lost, Q(3, {"A", "B"}, 1)});
        EXPECT_NEAR(C().TimeProgress(), 1.2f, 0.02f);
        EXPECT_TRUE(Hud().questionImageBox->Owner().ActiveSelf());
        C().SelectAnswer(0);
        ASSERT_TRUE(UntilNextQuestionOrEnd());
        EXPECT_EQ(C().Round(), 1);
    }
}

TEST_F(MatchScreensTest, ALosingRoundWithoutADeviceStillTakesTheLosersOut) {
    // A theme that names no device: the controller has none.
    game::LevelManager::Instance()->activeTheme = game::ThemeObject::Load(0);
    game::LevelManager::Instance()->activeTheme->finisherController = "";
    Start(Plain(3), 1, /*theme=*/-1);
    ASSERT_EQ(C().Finisher(), nullptr);
    C().SelectAnswer(C().ActiveQuestion().correctAnswer == 0 ? 1 : 0);
    ASSERT_TRUE(Until([&] { return GameoverShown(); }, 10.0));
    EXPECT_TRUE(Player().Eliminated());
}

TEST_F(MatchScreensTest, TheJudgedAreasShowATickAndCrossesAndTheNextQuestionClearsThem) {
    Start(Plain(3));
    C().SelectAnswer(C().ActiveQuestion().correctAnswer);
    ASSERT_TRUE(Until([&] { return C().areaMarks->Shown() > 0; }, 8.0));
    EXPECT_EQ(C().areaMarks->Shown(), 2);
    EXPECT_EQ(C().areaMarks->Ticks(), 1);
    ASSERT_TRUE(UntilNextQuestionOrEnd());
    EXPECT_EQ(C().areaMarks->Shown(), 0);
}

TEST_F(MatchScreensTest, AJokerAdThatIsNeverClosedDoesNotStallTheRound) {
    Start({Q(1, {"A", "B", "C", "D"}, 0), Q(2, {"A", "B"}, 0)}, 3);
    ASSERT_TRUE(Until([] { return game::AdService::Instance()->IsRewardedVideoAvailable(); }, 3.0));
    C().HandleJokerClick();
    ASSERT_TRUE(Until([] { return sdk::TestAdOverlay::Showing() != nullptr; }, 3.0));
    // Nobody closes the ad: once its reward is given the clock runs again and the round times out.
    ASSERT_TRUE(Until([&] { return C().stopTimer; }, 80.0));
    EXPECT_GE(C().JokerAnswer1(), 0);
    ASSERT_TRUE(Until([&] { return GameoverShown(); }, 3.0));
}
