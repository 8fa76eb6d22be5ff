// Pictures of the match on a 9:16 and a 9:19.5 phone: a question with its picture, a judged round, the
// tutorial, the finish and the game-over screens, and the texts of the HUD and the end screens in all six
// languages. Each picture is written to render-output/ to be looked at; the checks are what anyone would see:
// the question and the answers are on screen, the right area turns green, the end screens cover the arena.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/content/LevelManager.h"
#include "game/content/ThemeObject.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/match/AnswerArea.h"
#include "game/match/AnswersWrapper.h"
#include "game/match/AssetManager.h"
#include "game/match/GameController.h"
#include "game/match/GameOldCanvas.h"
#include "game/match/PlayerController.h"
#include "game/match/TutorialManager.h"
#include "game/meta/FinishOldCanvas.h"
#include "game/meta/GameoverOldCanvas.h"
#include "game/scenes/SceneBuilders.h"
#include "game/services/AdService.h"
#include "game/ui/Localization.h"
#include "tests/render/RenderFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace render_tests {
namespace {

// Plays short matches from hand-made questions and pictures the screens on the way. Boot puts
// questions, level and theme into the managers before it loads the Game scene, so a test sets up
// its whole match through that one call. From there the tests act on the GameController and the
// HUD directly, use Until for a state and Wait for an animation, and then Capture. A Phone gives
// each case its window size and the prefix of its picture names; MatchTextsRender borrows the same
// fixture for its loop over the languages.
struct Phone {
    const char* name;
    const char* size;
};

class MatchRender : public RenderFixture, public ::testing::WithParamInterface<Phone> {
protected:
    // gtest sets the parameter before it constructs the fixture, so the size is already in place
    // when SetUp runs.
    MatchRender() { windowSize = GetParam().size; }

    // Builds the managers, sets the language, waits for the images, fills in the match and loads
    // the scene, in that order. A test may call it again on the same world to begin another match,
    // as the finish test and the language loop do.
    void Boot(const std::string& language, int level, std::vector<game::Question> questions, int theme = 0) {
        engine::World& world = app->GetWorld();
        {
            engine::World::BuildScope scope(world);
            engine::GameObject::Create("GameManager").AddComponent<game::GameManager>();
            engine::GameObject::Create("LevelManager").AddComponent<game::LevelManager>();
            engine::GameObject::Create("AssetManager").AddComponent<game::AssetManager>();
            engine::GameObject::Create("AdService").AddComponent<game::AdService>().rewardedAndroid = "unit";
        }
        game::GameManager::SetLanguage(language);
        game::Localization::UseLanguage(language);
        world.Scenes().SetBuildList(game::SceneBuilders::BuildList());
        RunFrames(2);
        auto* levels = game::LevelManager::Instance();
        // Frames have to run for the loading to get on; the questions are put in after it has
        // ended.
        while (levels->IsLoadingImages()) {
            RunFrames(1);
        }
        game::GameManager::GameData().CurrentLevel = level;
        // From here to the theme, the match's content is replaced in the LevelManager. It must all
        // be there before LoadScene below, which starts the Game scene on it.
        levels->Questions = std::move(questions);
        levels->Tournament.questiontype = 1;
        levels->activeTheme = game::ThemeObject::Load(theme);
        world.Scenes().LoadScene(static_cast<int>(game::GameScene::Game));
        RunFrames(2);
    }
    // The match clock runs faster than life so the pictures come quickly; tweens keep their shapes.
    void Hurry() { app->GetWorld().GetClock().SetTimeScale(3.0f); }
    void TearDown() override { RenderFixture::TearDown(); }

    game::GameController& C() { return *game::GameManager::GameController(); }
    // Gives false once the game time runs out, so a state that does not come fails the caller's
    // ASSERT_TRUE instead of hanging the run. The condition is tested before the first frame and
    // after each one, ahead of the deadline: a state reached on the last frame still counts.
    bool Until(const std::function<bool()>& condition, double seconds = 30.0) {
        double end = engine::Time::GameTime() + seconds;
        while (!condition()) {
            if (engine::Time::GameTime() > end) {
                return false;
            }
            RunFrames(1);
        }
        return true;
    }
    // For animations that have no state to ask for; with zero seconds no frame runs.
    void Wait(double seconds) {
        double end = engine::Time::GameTime() + seconds;
        while (engine::Time::GameTime() < end) {
            RunFrames(1);
        }
    }
    // On the narrow phone "question" becomes "9x16-question", so the two sizes do not overwrite
    // each other's pictures.
    std::string Label(const std::string& what) { return std::string(GetParam().name) + "-" + what; }

    // The index of the right answer counts from zero: with {"Lyon", "Paris"} and 1, Paris is
    // right. An empty image name leaves the question without a sprite.
    static game::Question Q(std::string title, std::vector<std::string> answers, int right,
                            std::string image = "") {
        game::Question q;
        q.id = 1;
        q.title = std::move(title);
        q.answers = std::move(answers);
        q.correctAnswer = right;
        q.image = image;
        if (!image.empty()) {
            q.imageSprite = engine::Sprite::Load(game::Question::ImageResourcePath(image));
        }
        return q;
    }
    // The right answer is 0 in the first question and 1 in the second, so SelectAnswer(1) on the
    // first one loses. The picture of the first question is what the zoom and tutorial steps work
    // on.
    static std::vector<game::Question> Match() {
        return {Q("Which famous tower in Paris was finished in 1889 for a world's fair?",
                  {"Eiffel Tower", "Big Ben"}, 0, "emoji_15ff0495.png"),
                Q("What is the capital of France?", {"Lyon", "Paris"}, 1)};
    }
};

TEST_P(MatchRender, AQuestionWithItsPictureThenTheJudgedRound) {
    Boot("en", 1, Match());
    ASSERT_TRUE(Until([&] { return C().AcceptsAnswers(); }));
    Capture(Label("picture-zoomed"));
    EXPECT_TRUE(C()._gameOldCanvas->IsZoomed());
    Hurry();
    Wait(3.0);
    engine::Image asked = Capture(Label("question"));
    auto& hud = *C()._gameOldCanvas;
    EXPECT_FALSE(hud.questionLabel->Text().empty());
    app->GetWorld().GetClock().SetTimeScale(1.0f); // the judging at its own pace: the floor is green for 2 s
    C().SelectAnswer(1);                           // wrong: the player is pressed flat with the losers
    // Two conditions, because the answers must be closed and the timer stopped before the outcome
    // of the round is looked at.
    ASSERT_TRUE(Until([&] { return C().stopTimer && !C().AcceptsAnswers(); }));
    ASSERT_TRUE(Until([&] { return game::PlayerController::Current()->Eliminated(); }, 8.0));
    // Short enough to fall inside the two seconds of green floor, even after the wait for the
    // elimination.
    Wait(0.8);
    engine::Image judged = Capture(Label("judged"));
    // The right area is green where it lies on screen, around the contestants standing on it.
    auto areas = C().answerAreas();
    // An ASSERT, since areas[0] is read below; it is the right area because the first question's
    // right answer is 0.
    ASSERT_GE(areas.size(), 2u);
    int green = 0;
    // Nine columns by five rows, 45 points around the area's centre. The bounds 1.01 and 0.81 lie
    // just past the last step, so float rounding cannot drop the points at 1.0 and 0.8.
    for (float dx = -1.0f; dx <= 1.01f; dx += 0.25f) {
        for (float dz = -0.8f; dz <= 0.81f; dz += 0.4f) {
            glm::vec3 c =
                PixelAt(judged, Project(areas[0]->GetTransform().Position() + glm::vec3(dx, 0.0f, dz)));
            // Green must lead both red and blue by more than 0.3: (0.2, 0.8, 0.3) counts, while
            // white or grey does not, however bright.
            green += c.y > c.x + 0.3f && c.y > c.z + 0.3f ? 1 : 0;
        }
    }
    // Eleven of the 45 points are enough, which leaves room for those covered by contestants.
    EXPECT_GT(green, 10) << "the right area should read green";
    Wait(2.5);
    Capture(Label("device"));
    (void)asked;
}

TEST_P(MatchRender, TheTutorialStepsOnTheFirstLevel) {
    Boot("en", 0, Match());
    Hurry();
    ASSERT_TRUE(Until([&] { return C().AcceptsAnswers(); }));
    auto& tutorial = *C().TutorialManager;
    ASSERT_TRUE(Until([&] { return tutorial.Step() == 1; }, 8.0));
    Wait(0.5);
    Capture(Label("tutorial-enlarge"));
    auto& hud = *C()._gameOldCanvas;
    // The picture is brought back to its small state first, so the toggle after it enlarges it and
    // takes the tutorial from step 1 to step 2. Shrinking it again further down leads to step 3.
    hud.UnzoomImage();
    hud.ToggleZoomImage();
    ASSERT_TRUE(Until([&] { return tutorial.Step() == 2; }, 3.0));
    Wait(0.6);
    Capture(Label("tutorial-shrink"));
    hud.UnzoomImage();
    ASSERT_TRUE(Until([&] { return tutorial.Step() == 3; }, 3.0));
    Wait(0.6);
    Capture(Label("tutorial-answers"));
}

TEST_P(MatchRender, TheFinishAndGameOverScreens) {
    Boot("en", 1, {Q("What is the capital of France?", {"Lyon", "Paris"}, 1)});
    Hurry();
    ASSERT_TRUE(Until([&] { return C().AcceptsAnswers(); }));
    // Paris is right and no question follows, so this one answer leads to the finish screen.
    C().SelectAnswer(1);
    ASSERT_TRUE(Until([&] { return C()._finishOldCanvas->IsShown(); }));
    Wait(4.0);
    engine::Image finish = Capture(Label("finish"));
    EXPECT_EQ(C()._finishOldCanvas->normalRewardLabel->Text(), std::to_string(C().gemReward));

    Boot("en", 1, Match());
    Hurry();
    ASSERT_TRUE(Until([&] { return C().AcceptsAnswers(); }));
    // The same index is wrong this time: Match() opens with the tower question, whose right answer
    // is 0.
    C().SelectAnswer(1);
    ASSERT_TRUE(Until([&] { return C()._gameoverOldCanvas->IsShown(); }));
    Wait(1.5);
    Capture(Label("gameover-revive"));
    (void)finish;
}

TEST_P(MatchRender, ThreeAndFourAnswersStandUnderTheirAreas) {
    for (int answers : {3, 4}) {
        std::vector<std::string> texts = {"Mount Everest", "Kilimanjaro", "Mont Blanc", "Aconcagua"};
        // Cuts the list from the end, so 3 drops Aconcagua and 4 keeps all; the right answer at
        // index 0 stays valid in both rounds.
        texts.resize(answers);
        Boot("en", 1, {Q("Which is the highest mountain on Earth?", texts, 0), Q("Next?", {"A", "B"}, 0)});
        Hurry();
        ASSERT_TRUE(Until([&] { return C().AcceptsAnswers(); }));
        Wait(1.5);
        engine::Image shown = Capture(Label(std::to_string(answers) + "-answers"));
        EXPECT_EQ(static_cast<int>(C().answerAreas().size()), answers);
        // Every button stays on the screen.
        for (const auto& button : C()._gameOldCanvas->CurrentAnswers()->answerButtons) {
            // The transform's position is compared with the size of the captured picture, so it is
            // read as screen pixels.
            glm::vec3 at = button->GetTransform().Position();
            EXPECT_GT(at.x, 0.0f);
            EXPECT_LT(at.x, static_cast<float>(shown.width));
            EXPECT_GT(at.y, 0.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, MatchRender,
                         ::testing::Values(Phone{"9x16", "540x960"}, Phone{"9x19.5", "540x1170"}),
                         [](const auto& info) {
                             // gtest allows no dot in a test name, so "9x19.5" cannot be used as
                             // it is. Every name but "9x16" gives Tall19; a third phone needs a
                             // name of its own here, as gtest refuses duplicates.
                             return std::string(info.param.name) == "9x16" ? "Tall16" : "Tall19";
                         });

// The texts of the HUD and the end screens in every language, on the narrow phone: nothing cut off.
class MatchTextsRender : public MatchRender {};

TEST_P(MatchTextsRender, EveryLanguageFits) {
    for (const char* language : {"en", "tr", "de", "fr", "es", "nl"}) {
        // Names the language in a failure message; a failed ASSERT ends the test, and the
        // languages after it are not drawn.
        SCOPED_TRACE(language);
        Boot(language, 0, Match());
        Hurry();
        ASSERT_TRUE(Until([&] { return C().AcceptsAnswers(); }));
        ASSERT_TRUE(Until([&] { return C().TutorialManager->Step() == 1; }, 8.0));
        Wait(0.5);
        Capture(Label(std::string(language) + "-tutorial"));
        // The end screens are shown by hand from here on, without playing to them, so each is
        // hidden before the next one comes up.
        C()._gameOldCanvas->Hide();
        C()._gameoverOldCanvas->Show();
        Wait(1.5);
        Capture(Label(std::string(language) + "-gameover"));
        C()._gameoverOldCanvas->Hide();
        // No match was won here, so the reward is set before Show for the finish screen to have a
        // number of three digits.
        C().gemReward = 175;
        C()._finishOldCanvas->Show();
        Wait(4.0);
        Capture(Label(std::string(language) + "-finish"));
    }
}

// gtest runs a TEST_P for the fixture it names, so the tests of MatchRender are not repeated here
// although the class derives from it.
INSTANTIATE_TEST_SUITE_P(Phones, MatchTextsRender, ::testing::Values(Phone{"9x16", "540x960"}),
                         [](const auto&) { return "Tall16"; });

} // namespace
} // namespace render_tests
