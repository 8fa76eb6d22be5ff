// The match HUD on the real Game scene: the switch from the waiting view, the picture's automatic zoom and
// when a press may zoom, the round title, a picture let go once its round is over, the praise's speed-bonus
// line, which buttons move over their areas, the reaction list's timings, the back button around ads and the
// debug lines.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/content/LevelManager.h"
#include "game/match/AnswersWrapper.h"
#include "game/match/ReactController.h"
#include "game/services/AdService.h"
#include "sdk/ads/TestAdOverlay.h"
#include "tests/game/match/GameMatchFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using match_tests::GameMatchFixture;

namespace {

class GameOldCanvasTest : public GameMatchFixture {
protected:
    glm::vec2 BoxSize() { return Hud().questionImageBox->Size(); }
    glm::vec2 At(game::AnswersWrapper& layout, int i) {
        return layout.answerButtons[i]->Owner().GetComponent<engine::RectTransform>()->AnchoredPosition();
    }
};

} // namespace

TEST_F(GameOldCanvasTest, TheFirstQuestionReplacesTheWaitingViewAndPopsEveryWidgetButTheRoundTitle) {
    Start(Plain(3), 1, 0, /*launch=*/false);
    EXPECT_TRUE(Hud().waitingPlayersObject->ActiveSelf());
    EXPECT_FALSE(Hud().gameElements->ActiveSelf());
    ASSERT_TRUE(Until([&] { return C().AcceptsAnswers(); }, 6.0));
    EXPECT_FALSE(Hud().waitingPlayersObject->ActiveSelf());
    EXPECT_TRUE(Hud().gameElements->ActiveSelf());
    EXPECT_FLOAT_EQ(Hud().roundLabel->GetTransform().LocalScale().x, 1.0f);
    EXPECT_LT(Hud().questionBox->GetTransform().LocalScale().x, 0.5f) << "popping in from 0";
    EXPECT_EQ(Hud().roundLabel->Text(), "ROUND 1");
    EXPECT_EQ(Hud().QuestionType(), 1); // the two-answer layout
}

TEST_F(GameOldCanvasTest, APictureShowsBigAtOnceShrinksFromTwoSecondsAndOnlyThenMayBeZoomed) {
    Start({Q(1, {"A", "B"}, 0, "emoji_15ff0495.png"), Q(2, {"A", "B"}, 1, "emoji_15ff0495.png")});
    double loaded = Now();
    EXPECT_EQ(BoxSize(), game::GameOldCanvas::ZOOMED_SIZE);
    EXPECT_TRUE(Hud().IsZoomed());
    Advance(1.0);
    Hud().UnzoomImage(); // a press during the first zoom of the match does nothing
    Hud().ZoomImage();
    EXPECT_EQ(BoxSize(), game::GameOldCanvas::ZOOMED_SIZE);
    EXPECT_FALSE(Hud().CanZoom());
    ASSERT_TRUE(Until([&] { return Now() >= loaded + 1.95; }));
    EXPECT_EQ(BoxSize(), game::GameOldCanvas::ZOOMED_SIZE);
    ASSERT_TRUE(Until([&] { return Hud().CanZoom(); }, 1.0));
    EXPECT_NEAR(Now() - loaded, 2.5, 0.05);
    EXPECT_EQ(BoxSize(), game::GameOldCanvas::SMALL_SIZE);
    // The next question's automatic zoom: a press now makes the picture small at once.
    C().SelectAnswer(0);
    ASSERT_TRUE(UntilNextQuestionOrEnd());
    ASSERT_EQ(C().Round(), 1);
    Advance(0.5);
    EXPECT_EQ(BoxSize(), game::GameOldCanvas::ZOOMED_SIZE);
    Hud().UnzoomImage();
    Advance(0.25);
    EXPECT_EQ(BoxSize(), game::GameOldCanvas::SMALL_SIZE);
    EXPECT_FALSE(Hud().IsZoomed());
}

TEST_F(GameOldCanvasTest, AQuestionsPictureGoesOnceTheMatchIsPastIt) {
    // Pictures are held for the whole match from its start; each must go (and the driver's copy with it)
    // once its round is over, or a long match keeps every picture it showed.
    Start({Q(1, {"A", "B"}, 0, "emoji_724b3ac4.png"), Q(2, {"A", "B"}, 1, "emoji_d7c0a780.png"),
           Q(3, {"A", "B"}, 0), Q(4, {"A", "B"}, 1)});
    auto& questions = game::LevelManager::Instance()->Questions;
    std::weak_ptr<engine::Texture> first = questions[0].imageSprite->GetTexture();
    std::weak_ptr<engine::Texture> second = questions[1].imageSprite->GetTexture();
    const std::string firstPath = game::Question::ImageResourcePath("emoji_724b3ac4.png");
    ASSERT_TRUE(engine::Resources::IsLoaded<engine::Texture>(firstPath));

    C().SelectAnswer(0);
    ASSERT_TRUE(UntilNextQuestionOrEnd());
    ASSERT_EQ(C().Round(), 1);
    EXPECT_TRUE(first.expired()) << "the first round's picture is still held";
    EXPECT_FALSE(engine::Resources::IsLoaded<engine::Texture>(firstPath));
    EXPECT_FALSE(second.expired()) << "the shown question's picture went";
    EXPECT_EQ(Hud().questionImage->GetSprite()->GetTexture(), second.lock());

    C().SelectAnswer(1);
    ASSERT_TRUE(UntilNextQuestionOrEnd());
    ASSERT_EQ(C().Round(), 2);
    EXPECT_TRUE(second.expired()) << "a question without a picture keeps the one before";
}

TEST_F(GameOldCanvasTest, ThePraiseShowsTheSpeedBonusOnlyForFiftyGems) {
    Start(Plain(2));
    Hud().ShowFeedback("GREAT!", 50);
    EXPECT_EQ(Hud().feedbackLabel->Text(), "GREAT!");
    EXPECT_EQ(Hud().feedbackGemLabel->Text(), "+50");
    EXPECT_TRUE(Hud().speedBonusLabel->Owner().ActiveSelf());
    EXPECT_EQ(Hud().speedBonusLabel->Text(), "SPEED BONUS!");
    Hud().ShowFeedback("GREAT!", 25);
    EXPECT_EQ(Hud().feedbackGemLabel->Text(), "+25");
    EXPECT_FALSE(Hud().speedBonusLabel->Owner().ActiveSelf());
}

TEST_F(GameOldCanvasTest, OnlyTheOuterButtonsMoveOverTheirAreas) {
    struct Case {
        int answers;
        std::vector<int> unmoved;
    };
    for (const Case& c : {Case{2, {0, 1}}, Case{3, {1}}, Case{4, {2, 3}}}) {
        SCOPED_TRACE(std::to_string(c.answers) + " answers");
        std::vector<std::string> texts(c.answers, "Answer");
        Start({Q(1, texts, 0), Q(2, {"A", "B"}, 0)});
        ASSERT_EQ(C().AnswerSlots(), c.answers) << "the arena shows an area per answer";
        game::AnswersWrapper& layout = *Hud().CurrentAnswers();
        ASSERT_EQ(layout.Count(), c.answers);
        // The layout's own places: the same layout in a fresh HUD has them; here, compare with the unmoved
        // ones staying on the bottom rows (their anchored y is the row's) and the moved ones leaving them.
        for (int i = 0; i < c.answers; ++i) {
            bool unmoved = std::find(c.unmoved.begin(), c.unmoved.end(), i) != c.unmoved.end();
            float y = At(layout, i).y;
            bool onRow =
                std::abs(y - 150.0f) < 0.5f || std::abs(y - 190.0f) < 0.5f || std::abs(y - 340.0f) < 0.5f;
            EXPECT_EQ(onRow, unmoved) << "button " << i << " at y " << y;
        }
    }
}

TEST_F(GameOldCanvasTest, TheReactionListPopsItsChildrenInTurnAndClosesAfterTheirShrink) {
    Start(Plain(2));
    game::ReactController& reactions = *Hud().reactController;
    engine::GameObject& list = *reactions.reactList;
    ASSERT_EQ(list.ChildCount(), 6u);
    reactions.ToggleReactList();
    EXPECT_TRUE(list.ActiveSelf());
    Advance(0.05 * 6 + 0.25 + 0.05);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(list.Child(i)->GetTransform().LocalScale().x, 1.0f, 1e-3f);
    }
    reactions.ToggleReactList();
    Advance(0.5);
    EXPECT_TRUE(list.ActiveSelf());
    Advance(0.1);
    EXPECT_FALSE(list.ActiveSelf()) << "deactivated 0.55 s after closing";
    reactions.HandleReactClick(nullptr); // the player reacts; the list opens again
    EXPECT_TRUE(list.ActiveSelf());
}

TEST_F(GameOldCanvasTest, TheBackButtonHidesWhileAnAdShowsAndStaysHiddenOnceTheHudWasHidden) {
    Start({Q(1, {"A", "B", "C", "D"}, 1), Q(2, {"A", "B"}, 0)}, 3);
    engine::GameObject& back = Hud()._backButton->Owner();
    ASSERT_TRUE(Until([] { return game::AdService::Instance()->IsRewardedVideoAvailable(); }, 3.0));
    C().HandleJokerClick();
    ASSERT_TRUE(Until([] { return game::AdService::Instance()->IsAdOpened; }, 3.0));
    EXPECT_FALSE(back.ActiveSelf());
    sdk::TestAdOverlay::Showing()->Close();
    ASSERT_TRUE(Until([] { return sdk::TestAdOverlay::Showing() == nullptr; }, 2.0));
    EXPECT_TRUE(back.ActiveSelf());
    Hud().Hide();
    game::AdService::Instance()->IsAdOpenEvent.Invoke(false);
    EXPECT_FALSE(back.ActiveSelf());
}

// The match's debug lines keep their text ("enabled " + (questionType - 1) at every question, the camera's
// aspect when the buttons are placed, the bare index of every answer picked) and are written only while the
// log's debug level is on.
TEST_F(GameOldCanvasTest, TheDebugLinesAreWrittenOnlyAtTheDebugLevel) {
    struct DebugLevel {
        explicit DebugLevel(bool on) { engine::Log::SetDebug(on); }
        ~DebugLevel() { engine::Log::SetDebug(false); }
    };
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "debug level on" : "debug level off");
        DebugLevel level(on);
        testing_support::LogCapture log;
        Start({Q(1, {"A", "B", "C"}, 0), Q(2, {"A", "B"}, 0)}, 2);
        Player().SelectAnswer(1);
        const auto& lines = log.Lines();
        EXPECT_EQ(log.Contains("enabled 1"), on);
        EXPECT_EQ(log.Contains("Camera aspect "), on);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "1") > 0, on);
    }
}
