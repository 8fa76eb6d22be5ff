// The match draws its scenery after the arena, the cast and the devices (MatchView::SCENERY_QUEUE), so the
// scenery's pixels behind them are rejected by the depth test rather than shaded and covered. Order alone
// must not change the picture: in each theme, at the first question, the frame drawn with the scenery in its
// queue is the very frame drawn with the scenery back among the other opaque draws, pixel for pixel (a tie
// in depth between the scenery and something in front would show here). Both go to render-output/.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "game/content/LevelManager.h"
#include "game/content/ThemeObject.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/match/AssetManager.h"
#include "game/match/GameController.h"
#include "game/match/MatchView.h"
#include "game/scenes/SceneBuilders.h"
#include "game/services/AdService.h"
#include "game/ui/Localization.h"
#include "tests/render/RenderFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace render_tests {
namespace {

class MatchDrawOrderRender : public RenderFixture, public ::testing::WithParamInterface<int> {
protected:
    MatchDrawOrderRender() { windowSize = "540x1170"; }

    void Boot(int theme) {
        engine::World& world = app->GetWorld();
        {
            engine::World::BuildScope scope(world);
            engine::GameObject::Create("GameManager").AddComponent<game::GameManager>();
            engine::GameObject::Create("LevelManager").AddComponent<game::LevelManager>();
            engine::GameObject::Create("AssetManager").AddComponent<game::AssetManager>();
            engine::GameObject::Create("AdService").AddComponent<game::AdService>().rewardedAndroid = "unit";
        }
        game::GameManager::SetLanguage("en");
        game::Localization::UseLanguage("en");
        world.Scenes().SetBuildList(game::SceneBuilders::BuildList());
        RunFrames(2);
        auto* levels = game::LevelManager::Instance();
        while (levels->IsLoadingImages()) {
            RunFrames(1);
        }
        game::GameManager::GameData().CurrentLevel = 1;
        game::Question q;
        q.id = 1;
        q.title = "Which famous tower in Paris was finished in 1889 for a world's fair?";
        q.answers = {"Eiffel Tower", "Big Ben"};
        q.correctAnswer = 0;
        levels->Questions = {q};
        levels->Tournament.questiontype = 1;
        levels->activeTheme = game::ThemeObject::Load(theme);
        world.Scenes().LoadScene(static_cast<int>(game::GameScene::Game));
        RunFrames(2);
    }
    // The same moment drawn again: no step in between, so only the draw order can make a difference.
    engine::Image Redraw() {
        renderer->RenderFrame();
        return renderer->ReadPixels();
    }
    static size_t Differing(const engine::Image& a, const engine::Image& b) {
        size_t differing = 0;
        for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
            differing += a.rgba[i] != b.rgba[i] ? 1 : 0;
        }
        return differing;
    }
};

TEST_P(MatchDrawOrderRender, TheSceneryDrawnLastLeavesThePictureAsItWas) {
    Boot(GetParam());
    const auto theme = game::ThemeObject::Load(GetParam());
    ASSERT_TRUE(theme.has_value());
    const double end = engine::Time::GameTime() + 30.0;
    while (!(game::GameManager::GameController() != nullptr &&
             game::GameManager::GameController()->AcceptsAnswers())) {
        ASSERT_LT(engine::Time::GameTime(), end) << "the first question did not come up";
        RunFrames(1);
    }
    RunFrames(60); // the HUD's pop-ins settle

    // The scenery is the one combined renderer named after the theme.
    engine::SkinnedMeshRenderer* scenery = nullptr;
    for (engine::Renderable* renderable : app->GetWorld().Service<engine::RenderRegistry>().Renderables()) {
        auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(renderable);
        if (skinned != nullptr && skinned->GetMesh() &&
            skinned->GetMesh()->Name == theme->name + "Combined") {
            scenery = skinned;
        }
    }
    ASSERT_NE(scenery, nullptr) << theme->name;
    std::vector<int> queues;
    for (size_t m = 0; m < scenery->MaterialCount(); ++m) {
        queues.push_back(scenery->SharedMaterial(m)->GetRenderQueue());
    }
    ASSERT_TRUE(std::find(queues.begin(), queues.end(), game::MatchView::SCENERY_QUEUE) != queues.end())
        << theme->name << ": the scenery is drawn among the others";

    Redraw(); // pictures drawn for the first time are read at their upload
    const engine::Image last = Redraw();
    for (size_t m = 0; m < scenery->MaterialCount(); ++m) {
        if (queues[m] == game::MatchView::SCENERY_QUEUE) {
            scenery->GetMaterial(m).SetRenderQueue(engine::RenderQueue::GEOMETRY);
        }
    }
    const engine::Image among = Redraw();
    scenery->SetEnabled(false);
    const engine::Image without = Redraw();
    scenery->SetEnabled(true);
    for (size_t m = 0; m < scenery->MaterialCount(); ++m) {
        scenery->GetMaterial(m).SetRenderQueue(queues[m]);
    }
    engine::ImageCodec::WritePng(outputDir / ("MatchDrawOrderRender-" + theme->name + "-last.png"), last);
    engine::ImageCodec::WritePng(outputDir / ("MatchDrawOrderRender-" + theme->name + "-among.png"), among);

    ASSERT_EQ(last.rgba.size(), among.rgba.size());
    EXPECT_GT(Differing(without, last), last.rgba.size() / 100)
        << theme->name << ": the scenery is in the picture";
    EXPECT_EQ(Differing(last, among), 0u) << theme->name << ": drawing the scenery last changed the picture";
}

INSTANTIATE_TEST_SUITE_P(Themes, MatchDrawOrderRender, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Theme" + std::to_string(info.param);
                         });

} // namespace
} // namespace render_tests
