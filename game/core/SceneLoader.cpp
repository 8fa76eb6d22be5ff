#include "game/core/SceneLoader.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ZipManager.h"
#include "game/core/GameScene.h"
#include "game/core/ScenePreloads.h"

#include <algorithm>

namespace game {

int SceneLoader::DownloadProgress() const {
    if (zipManager) {
        return zipManager->progress;
    }
    // This splash's downloader gave way to the one of an earlier run of the splash (a language change), whose
    // step is long over; with none at all there is nothing to wait for.
    return ZipManager::HasInstance() ? ZipManager::Instance().progress : 1;
}

float SceneLoader::LoadingProgress() const {
    float scene = asyncLoad ? asyncLoad->Progress() : 0.0f;
    return std::min(scene / engine::SceneLoad::HOLD_PROGRESS, 1.0f) * 0.6f + DownloadProgress() * 0.4f;
}

void SceneLoader::OnStart() {
    StartRoutine(LoadHome());
}

engine::Routine SceneLoader::LoadHome() {
    // Home's models are read on the load's worker while the bar fills (the first frame draws the splash
    // alone).
    asyncLoad = engine::World::Current().Scenes().LoadSceneAsync(
        static_cast<int>(GameScene::Home), ScenePreloads::Models(ScenePreloads::HomeModels()));
    if (!asyncLoad) {
        co_return;
    }
    asyncLoad->SetAllowActivation(false);
    while (asyncLoad->Progress() < engine::SceneLoad::HOLD_PROGRESS) {
        co_await engine::NextFrame{};
    }
    co_await engine::WaitUntil{[this] { return LoadingProgress() >= 1.0f; }};
    co_await engine::WaitSeconds{1.0f};
    asyncLoad->SetAllowActivation(true);
}

void SceneLoader::OnUpdate() {
    engine::RectTransform* fill = loadingBarFill.Get();
    if (fill == nullptr) {
        return;
    }
    // The fill's right-edge offset moves; its left edge stays where it is.
    glm::vec2 pivot = fill->Pivot();
    glm::vec2 size = fill->SizeDelta();
    glm::vec2 offsetMin = fill->AnchoredPosition() - size * pivot;
    glm::vec2 offsetMax = fill->AnchoredPosition() + size * (glm::vec2(1.0f) - pivot);
    glm::vec2 target(-(BAR_WIDTH - BAR_WIDTH * LoadingProgress()), offsetMax.y);
    float t = std::clamp(engine::Time::DeltaTime() * 10.0f, 0.0f, 1.0f);
    glm::vec2 next = offsetMax + (target - offsetMax) * t;
    glm::vec2 newSize = next - offsetMin;
    fill->SetSizeDelta(newSize);
    fill->SetAnchoredPosition(offsetMin + newSize * pivot);
}

} // namespace game
