/*
 * Shows the current theme's environment in the home scene and swings one camera between a home
 * view and a map view. OnCreate must run before the first toggle, since it records the view that
 * the swing home returns to. ToggleMapView flips mapState, swaps the two canvases and hands the
 * target view to MoveCamera, while OnLateUpdate keeps the labels over their blocks.
 */
#include "game/meta/OldMapController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ThemeEnvironment.h"
#include "game/core/GameManager.h"
#include "game/core/SceneMaster.h"
#include "game/meta/HomeOldCanvas.h"
#include "game/meta/MapOldCanvas.h"

namespace game {

void OldMapController::OnCreate() {
    if (mainCamera) {
        engine::Transform& camera = mainCamera->GetTransform();
        cameraInitialPos = camera.Position();
        cameraInitialEuler = camera.LocalEulerAngles();
        cameraInitialFov = mainCamera->FieldOfView();
    }
    mapState = 0;
}

// Fills an empty theme slot through buildEnvironment and keeps the result there for later calls.
// An index outside the list, or a builder that returns null, ends at the error below: with three
// slots, theme 3 is logged and nothing is activated.
void OldMapController::Initialize(engine::Transform* /*player*/) {
    int theme = GameManager::CurrentTheme();
    if (theme >= 0 && theme < static_cast<int>(themeEnvironments.size()) && !themeEnvironments[theme] &&
        buildEnvironment) {
        themeEnvironments[theme] = buildEnvironment(theme);
    }
    if (theme < 0 || theme >= static_cast<int>(themeEnvironments.size()) || !themeEnvironments[theme]) {
        engine::Log::Error("Failed to show the home environment '" + std::to_string(theme) +
                           "': there is none.");
        return;
    }
    themeEnvironments[theme]->Owner().SetActive(true);
}

void OldMapController::OnLateUpdate() {
    if (!mainCamera) {
        return;
    }
    // Blocks and labels are paired by index and the shorter list sets the limit, so 10 blocks with
    // 8 labels give 8 pairs.
    size_t count = std::min(levelBlocks.size(), levelTexts.size());
    for (size_t i = 0; i < count; ++i) {
        if (!levelBlocks[i] || !levelTexts[i]) {
            continue;
        }
        glm::vec3 point = levelBlocks[i]->GetTransform().Position() + glm::vec3(0.0f, LABEL_RISE, 0.0f);
        glm::vec3 screen = mainCamera->WorldToScreenPoint(point);
        // A label whose block is behind the camera would mirror onto the screen: it goes off instead.
        levelTexts[i]->Owner().SetActive(screen.z > 0.0f);
        levelTexts[i]->SetScreenPosition(glm::vec2(screen));
    }
}

void OldMapController::MoveCamera(const glm::vec3& position, const glm::vec3& euler, float fov,
                                  float seconds) {
    if (!mainCamera) {
        return;
    }
    auto& tweens = engine::TweenManager::Current();
    engine::Transform& camera = mainCamera->GetTransform();
    // The transform and the camera are separate tween targets, so both are cleared; otherwise a
    // toggle during a swing would leave old and new tweens writing the same values.
    tweens.KillAll(&camera);
    tweens.KillAll(mainCamera.Get());
    tweens.Move(camera, position, seconds);
    tweens.Rotate(camera, euler, seconds);
    tweens.To(*mainCamera, &engine::Camera::FieldOfView, &engine::Camera::SetFieldOfView, fov, seconds);
}

void OldMapController::ToggleMapView() {
    if (mapState == 0) {
        MoveCamera({0.0f, MAP_HEIGHT, targetZ}, MAP_EULER, MAP_FOV, TO_MAP_SECONDS);
        // Flipped at the start of the swing, not at its end, so a second call on the way out
        // already turns the camera back.
        mapState = 1;
        if (_homeOldCanvas) {
            _homeOldCanvas->Hide();
        }
        if (_mapOldCanvas) {
            _mapOldCanvas->Show();
        }
        return;
    }
    mapState = 0;
    MoveCamera(cameraInitialPos, cameraInitialEuler, cameraInitialFov, TO_HOME_SECONDS);
    if (_homeOldCanvas) {
        _homeOldCanvas->Show();
    }
    if (_mapOldCanvas) {
        _mapOldCanvas->Hide();
    }
}

void OldMapController::ChangeTheme(int theme) {
    GameManager::GameData().CurrentTheme = theme;
    SceneMaster::LoadScene(GameScene::Home);
}

} // namespace game
