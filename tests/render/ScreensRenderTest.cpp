// Every screen of the game drawn in each of the six languages: the splash, the home screen, the alert, every
// other scene of the build list and the language picker. No label may need more room than its box (the texts
// shrink or wrap to fit). The pictures go to render-output/ScreensRender.* for a person to look at.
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

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace render_tests {
namespace {

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* at = object.Parent(); at != nullptr; at = at->Parent()) {
        path = at->Name() + "/" + path;
    }
    return path;
}

const char* const LANGUAGES[] = {"EN", "TR", "DE", "FR", "ES", "NL"};

class ScreensRender : public RenderFixture {
protected:
    void TearDown() override { RenderFixture::TearDown(); }
    int Scene() { return app->GetWorld().Scenes().ActiveSceneIndex(); }
    // Frames until `seconds` of the app's time went by (few frames when drawing is slow).
    void RunSeconds(double seconds) {
        double end = app->GetWorld().GetClock().RealTime() + seconds;
        RunFrames(2);
        while (app->GetWorld().GetClock().RealTime() < end) {
            app->RunFrame();
        }
    }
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
    void Check(const std::string& language, const std::string& screen) {
        Capture(language + "-" + screen);
        for (const std::string& overflow : Overflows()) {
            ADD_FAILURE() << language << " " << screen << ": " << overflow;
        }
    }
    game::LanguageModal& Picker() {
        auto* home = engine::GameObject::Find("HomeCanvas");
        auto* modal = home != nullptr ? home->GetComponentInChildren<game::LanguageModal>(true) : nullptr;
        EXPECT_NE(modal, nullptr);
        return *modal;
    }
};

// One run through every language: each is chosen in the picker, which restarts the game into the splash
// scene, as a player does it.
TEST_F(ScreensRender, EveryLabelFitsItsBoxInEveryLanguage) {
    engine::AppOptions options = app->Options();
    options.extra["reachability"] = "offline";
    game::GameBoot::Start(app->GetWorld(), options);
    const int home = static_cast<int>(game::GameScene::Home);

    for (int index = 0; index < 6; ++index) {
        const std::string language = LANGUAGES[index];
        ASSERT_TRUE(RunUntil([&] { return Scene() == static_cast<int>(game::GameScene::Splash); }, 10));
        RunFrames(2);
        Check(language, "splash");
        ASSERT_TRUE(RunUntil([&] { return Scene() == home; }, 600));
        RunSeconds(0.3);
        Check(language, "home");

        auto& alert = game::AlertManager::Instance();
        alert.ShowAlert(game::Localization::GetLine("connection_lost"),
                        game::Localization::GetLine("connection_waiting"), game::AlertIcon::Error);
        RunSeconds(0.6);
        Check(language, "alert");
        alert.ShowAlert(game::Localization::GetLine("rate_title"), game::Localization::GetLine("chest_hint"),
                        true);
        RunSeconds(0.6);
        Check(language, "alert-busy");
        alert.ForceDismiss();
        RunSeconds(0.6);

        // The other scenes as they come, and home again.
        for (int scene = home + 1; scene < app->GetWorld().Scenes().SceneCount(); ++scene) {
            app->GetWorld().Scenes().LoadScene(scene);
            ASSERT_TRUE(RunUntil([&] { return Scene() == scene; }, 10));
            RunSeconds(1.0);
            Check(language, app->GetWorld().ActiveScene().Name());
        }
        if (Scene() != home) {
            app->GetWorld().Scenes().LoadScene(home);
            ASSERT_TRUE(RunUntil([&] { return Scene() == home; }, 10));
            RunFrames(2);
        }

        game::LanguageModal& picker = Picker();
        picker.ToggleModal();
        RunSeconds(0.6);
        Check(language, "language");
        // The next language restarts the game; the last one closes the picker where it is.
        picker.SelectLanguage(index + 1 < 6 ? index + 1 : index);
        picker.ToggleModal();
        if (index + 1 < 6) {
            EXPECT_EQ(engine::Settings::GetString("language"), LANGUAGES[index + 1]);
        }
    }
}

} // namespace
} // namespace render_tests
