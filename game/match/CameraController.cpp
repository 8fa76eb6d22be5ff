#include "game/match/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "game/match/PlayerController.h"

namespace game {

void CameraController::OnCreate() {
    Frame();
}

void CameraController::Frame() {
    auto* camera = Owner().GetComponent<engine::Camera>();
    if (camera == nullptr) {
        camera = engine::Camera::Main();
    }
    if (camera == nullptr) {
        return;
    }
    const float aspect = camera->Aspect();
    const float t = Elevation(aspect);
    cameraElevation = t;
    aspectRatio = aspect;
    camera->SetFieldOfView(fovStart + t * (fovEnd - fovStart));
    camera->GetTransform().SetPosition(cameraStart + t * (cameraEnd - cameraStart));
}

void CameraController::FocusToPlayer() {
    PlayerController* player = PlayerController::Current();
    if (player == nullptr) {
        return;
    }
    auto& tweens = engine::TweenManager::Current();
    tweens.Move(GetTransform(), player->GetTransform().Position() + glm::vec3(0.0f, 1.5f, -3.5f), 2.0f)
        .SetEase(engine::Ease::InOutQuad);
    tweens.Rotate(GetTransform(), glm::vec3(20.0f, 0.0f, 0.0f), 1.0f);
}

} // namespace game
