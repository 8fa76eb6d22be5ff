/*
 * Sets up a headless world with the app's managers and runs matches in it frame by frame. SetUp
 * waits for the level images, then Start hands a question list to the level manager and loads the
 * Game scene, replacing the match before it. The accessors look up the controller, and the bots
 * and HUD through it, on each call, so they follow the latest match. Waits are measured in game
 * time, and the story file is read back to see what was judged.
 */
#include "tests/game/match/GameMatchFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "game/content/LevelManager.h"
#include "game/content/ThemeObject.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/match/AssetManager.h"
#include "game/match/MatchStory.h"
#include "game/meta/FinishOldCanvas.h"
#include "game/meta/GameoverOldCanvas.h"
#include "game/scenes/SceneBuilders.h"
#include "game/services/AdService.h"
#include "sdk/config/SdkConfig.h"

#include <fstream>

namespace match_tests {

void GameMatchFixture::SetUp() {
    sdk::SdkConfig::Instance().Configure(nullptr);
    // Both ad settings are in place before AdService is created below.
    sdk::SdkConfig::Instance().Set("adLoadDelaySeconds", 0.0);
    sdk::SdkConfig::Instance().Set("adFillRate", 1.0);
    // Seeded before any manager exists; a test that wants another draw reseeds before calling
    // Start.
    engine::Random::Seed(seed);
    storyFile = (world.DataDir() / "story.jsonl").string();
    game::MatchStory::Configure(storyFile, false);
    {
        engine::World::BuildScope scope(world.World());
        engine::GameObject::Create("GameManager").AddComponent<game::GameManager>();
        engine::GameObject::Create("LevelManager").AddComponent<game::LevelManager>();
        engine::GameObject::Create("AssetManager").AddComponent<game::AssetManager>();
        auto& ads = engine::GameObject::Create("AdService").AddComponent<game::AdService>();
        ads.rewardedAndroid = "rewarded-test-unit";
    }
    world.World().Scenes().SetBuildList(game::SceneBuilders::BuildList());
    ASSERT_TRUE(world.StepUntil([] { return !game::LevelManager::Instance()->IsLoadingImages(); }, 120));
    game::GameManager::GameData().CurrentLevel = 1; // past the tutorial unless a test wants it
}

void GameMatchFixture::TearDown() {
    game::MatchStory::Configure("", false);
}

game::Question GameMatchFixture::Q(int id, std::vector<std::string> answers, int right,
                                   const std::string& image) {
    game::Question q;
    q.id = id;
    q.title = "Question " + std::to_string(id) + "?";
    q.answers = std::move(answers);
    q.correctAnswer = right;
    q.image = image;
    // Without an image the sprite keeps its default; with one it is loaded here, before the match
    // starts.
    if (!image.empty()) {
        q.imageSprite = engine::Sprite::Load(game::Question::ImageResourcePath(image));
    }
    return q;
}

// Ids run from 100 and the right answer cycles through the slots: with two answers it is 0, 1, 0,
// 1. `answers` must be at least 1, as it is the divisor.
std::vector<game::Question> GameMatchFixture::Plain(int count, int answers) {
    std::vector<game::Question> list;
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> texts;
        for (int a = 0; a < answers; ++a) {
            texts.push_back("Answer " + std::string(1, static_cast<char>('A' + a)));
        }
        list.push_back(Q(100 + i, texts, i % answers));
    }
    return list;
}

void GameMatchFixture::Start(std::vector<game::Question> questions, int questionType, int theme,
                             bool launch) {
    auto* levels = game::LevelManager::Instance();
    levels->Questions = std::move(questions);
    levels->Tournament.questiontype = questionType;
    if (theme >= 0) {
        levels->activeTheme = game::ThemeObject::Load(theme);
    }
    // A second Start in one test finds the previous controller still registered. Waiting for this
    // handle to clear as well keeps the wait from ending on the old match.
    engine::Handle<game::GameController> old(game::GameManager::GameController());
    world.World().Scenes().LoadScene(static_cast<int>(game::GameScene::Game));
    ASSERT_TRUE(world.StepUntil([&] { return !old && game::GameManager::GameController() != nullptr; }, 10));
    if (launch) {
        ASSERT_TRUE(Until([this] { return C().AcceptsAnswers(); }, 10.0));
    }
}

// Valid only once Start has brought up a controller, since the pointer is not checked.
game::GameController& GameMatchFixture::C() {
    return *game::GameManager::GameController();
}
game::AIManager& GameMatchFixture::Bots() {
    return *C().AIManager;
}
game::PlayerController& GameMatchFixture::Player() {
    return *game::PlayerController::Current();
}
game::GameOldCanvas& GameMatchFixture::Hud() {
    return *C()._gameOldCanvas;
}
double GameMatchFixture::Now() const {
    return engine::Time::GameTime();
}

void GameMatchFixture::Advance(double seconds) {
    // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost
    // one frame too many.
    const double end = Now() + seconds - 1e-6;
    while (Now() < end) {
        world.Step();
    }
}

// The condition is tested before the first step, so one that already holds costs no frame, and
// once more after the last step before giving up.
bool GameMatchFixture::Until(const std::function<bool()>& condition, double seconds) {
    const double end = Now() + seconds;
    while (!condition()) {
        if (Now() >= end) {
            return false;
        }
        world.Step();
    }
    return true;
}

bool GameMatchFixture::GameoverShown() {
    auto* screen = C()._gameoverOldCanvas.Get();
    return screen != nullptr && screen->canvas->Enabled();
}

bool GameMatchFixture::FinishShown() {
    auto* screen = C()._finishOldCanvas.Get();
    return screen != nullptr && screen->canvas->Enabled();
}

bool GameMatchFixture::UntilNextQuestionOrEnd() {
    // Taken before stepping: the current round may still accept answers, so only a higher number
    // proves that the next question is up.
    int round = C().Round();
    return Until(
        [&] { return GameoverShown() || FinishShown() || (C().Round() > round && C().AcceptsAnswers()); });
}

std::vector<nlohmann::json> GameMatchFixture::Story() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(storyFile);
    for (std::string line; std::getline(in, line);) {
        // A line that is not valid JSON throws here and fails the test.
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

} // namespace match_tests
