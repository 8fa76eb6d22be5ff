// Every screen of the game drawn in each of the six languages: the splash, the home screen, the language picker
// and the alert, then every other scene of the build list. No label may need more room than its box (the texts
// shrink or wrap to fit). The pictures go to render-output/ScreensRender.* for a person to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameScene.h"
#include "game/scenes/GameBoot.h"
#include "game/ui/AlertManager.h"
#include "game/ui/LanguageModal.h"
#include "game/ui/Localization.h"
#include "tests/render/RenderFixture.h"

namespace render_tests {
namespace {

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* at = object.Parent(); at != nullptr; at = at->Parent()) {
        path = at->Name() + "/" + path;
    }
    return path;
}

class ScreensRender : public RenderFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void Boot() {
        game::GameManager::ResetForTesting();
        game::Localization::ResetForTesting();
        engine::Settings::SetString("language", GetParam());
        engine::AppOptions options = app->Options();
        options.extra["reachability"] = "offline";
        game::GameBoot::Start(app->GetWorld(), options);
    }
    void TearDown() override {
        game::GameManager::ResetForTesting();
        RenderFixture::TearDown();
    }
    int Scene() { return app->GetWorld().Scenes().ActiveSceneIndex(); }
    bool RunUntil(const std::function<bool()>& condition, int maxFrames) {
        for (int i = 0; i < maxFrames && !condition(); ++i) {
            app->RunFrame();
        }
        return condition();
    }

    // Every label drawn now whose text needs more room than its box, with what it needs.
    std::vector<std::string> Overflows() {
        engine::UiSystem::Current().Layout();
        std::vector<std::string> found;
        for (engine::Canvas* canvas : engine::UiSystem::Current().RootCanvases()) {
            if (!canvas->IsVisible()) {
                continue;
            }
            for (engine::Label* label : canvas->Owner().GetComponentsInChildren<engine::Label>()) {
                glm::vec2 box = label->GetRectTransform().Size();
                glm::vec2 needed = label->Layout().Size();
                if (needed.x > box.x + 0.5f || needed.y > box.y + 0.5f) {
                    found.push_back(PathOf(label->Owner()) + " \"" + label->Text() + "\" needs " +
                                    std::to_string(needed.x) + " x " + std::to_string(needed.y) + " in " +
                                    std::to_string(box.x) + " x " + std::to_string(box.y));
                }
            }
        }
        return found;
    }
    void Check(const std::string& screen) {
        Capture(std::string(GetParam()) + "-" + screen);
        for (const std::string& overflow : Overflows()) {
            ADD_FAILURE() << GetParam() << " " << screen << ": " << overflow;
        }
    }
};

TEST_P(ScreensRender, EveryLabelFitsItsBox) {
    Boot();
    ASSERT_TRUE(RunUntil([&] { return Scene() == static_cast<int>(game::GameScene::Splash); }, 10));
    RunFrames(5);
    Check("splash");

    ASSERT_TRUE(RunUntil([&] { return Scene() == static_cast<int>(game::GameScene::Home); }, 600));
    RunFrames(30);
    Check("home");

    auto* picker = engine::GameObject::Find("HomeCanvas/LanguageModal");
    ASSERT_EQ(picker, nullptr); // closed: not found among active objects
    auto* home = engine::GameObject::Find("HomeCanvas");
    ASSERT_NE(home, nullptr);
    auto* modal = home->GetComponentInChildren<game::LanguageModal>(true);
    ASSERT_NE(modal, nullptr);
    modal->ToggleModal();
    RunFrames(40);
    Check("language");
    modal->ToggleModal();
    RunFrames(10);

    auto& alert = game::AlertManager::Instance();
    alert.ShowAlert(game::Localization::GetLine("connection_lost"), game::Localization::GetLine("connection_waiting"),
                    game::AlertIcon::Error);
    RunFrames(40);
    Check("alert");
    alert.ShowAlert(game::Localization::GetLine("rate_title"), game::Localization::GetLine("chest_hint"), true);
    RunFrames(40);
    Check("alert-busy");
    alert.ForceDismiss();
    RunFrames(40);

    // The other scenes as they come.
    int count = app->GetWorld().Scenes().SceneCount();
    for (int index = static_cast<int>(game::GameScene::Home) + 1; index < count; ++index) {
        app->GetWorld().Scenes().LoadScene(index);
        ASSERT_TRUE(RunUntil([&] { return Scene() == index; }, 10));
        RunFrames(60);
        Check(app->GetWorld().ActiveScene().Name());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensRender, ::testing::Values("EN", "TR", "DE", "FR", "ES", "NL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
} // namespace render_tests
