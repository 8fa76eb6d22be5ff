#include "game/match/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "game/match/PlayerController.h"

#include <algorithm>
#include <cmath>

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
    tweens.Move(GetTransform(), player->GetTransform().Position() + WINNER_OFFSET, 2.0f)
        .SetEase(engine::Ease::InOutQuad);
    tweens.Rotate(GetTransform(), glm::vec3(WINNER_PITCH, 0.0f, 0.0f), 1.0f);
}

CameraController::Sight CameraController::Reach(const engine::Bounds& ground) const {
    Sight sight;
    const auto* camera = Owner().GetComponent<engine::Camera>();
    const glm::vec3 forward = GetTransform().Forward();
    // Only a camera that looks straight ahead and down, unrolled, as the match's does.
    const glm::vec3 right = GetTransform().Right();
    if (camera == nullptr || ground.Empty() || std::abs(forward.x) > 1e-3f || std::abs(right.y) > 1e-3f ||
        forward.z <= 0.0f) {
        return sight;
    }
    const float pitch = glm::degrees(std::atan2(-forward.y, forward.z));
    sight.everything = false;
    sight.lowestPitch = std::min(pitch, WINNER_PITCH);
    sight.highestPitch = std::max(pitch, WINNER_PITCH);
    sight.farClip = camera->FarClip();
    auto framed = [this](float aspect) {
        return cameraStart + Elevation(aspect) * (cameraEnd - cameraStart);
    };
    float halfHeight = 0.0f;
    float halfWidth = 0.0f;
    for (float aspect : {MIN_ASPECT, MAX_ASPECT}) {
        const float fov = fovStart + Elevation(aspect) * (fovEnd - fovStart);
        const float half = glm::radians(fov * 0.5f);
        halfHeight = std::max(halfHeight, glm::degrees(half));
        halfWidth = std::max(halfWidth, glm::degrees(std::atan(std::tan(half) * aspect)));
    }
    sight.halfHeight = halfHeight;
    sight.halfWidth = halfWidth;

    // Samples of (1 - s) x framed(aspect) + s x (winner + WINNER_OFFSET): the framed line, the move, its end;
    // a rough set first, which rules most pieces out (or in) quickly.
    const glm::vec3 size = ground.Size();
    auto sample = [&](int aspects, int grounds, int steps, std::vector<glm::vec3>& eyes) {
        float longest = 0.0f;
        for (int a = 0; a < aspects; ++a) {
            const glm::vec3 from = framed(MIN_ASPECT + (MAX_ASPECT - MIN_ASPECT) * a / (aspects - 1));
            for (int gx = 0; gx < grounds; ++gx) {
                for (int gz = 0; gz < grounds; ++gz) {
                    const glm::vec3 winner(ground.min.x + size.x * gx / (grounds - 1), ground.Center().y,
                                           ground.min.z + size.z * gz / (grounds - 1));
                    const glm::vec3 to = winner + WINNER_OFFSET;
                    longest = std::max(longest, glm::distance(from, to));
                    for (int k = 0; k < steps; ++k) {
                        const float s = static_cast<float>(k) / (steps - 1);
                        eyes.push_back(from + s * (to - from));
                    }
                }
            }
        }
        // Half a step of each sampled quantity, added up: the furthest any true place lies from a sample.
        const float aspectStep = glm::distance(framed(MIN_ASPECT), framed(MAX_ASPECT)) / (aspects - 1);
        const float groundStep = glm::length(glm::vec2(size.x, size.z)) / (grounds - 1);
        return 0.5f * (aspectStep + groundStep + size.y + longest / (steps - 1));
    };
    // The tween's places are blends of a framed place and a winner's: inside the hull of the extremes.
    sight.corners = {framed(MIN_ASPECT), framed(MAX_ASPECT)};
    for (int k = 0; k < 8; ++k) {
        sight.corners.push_back(glm::vec3((k & 1) ? ground.max.x : ground.min.x,
                                          (k & 2) ? ground.max.y : ground.min.y,
                                          (k & 4) ? ground.max.z : ground.min.z) +
                                WINNER_OFFSET);
    }
    sight.roughSpacing = sample(3, 2, 4, sight.roughEyes);
    sight.spacing = sample(7, 3, 9, sight.eyes);
    return sight;
}

bool CameraController::Sight::Sees(const std::vector<glm::vec3>& from, float apart, const glm::vec3& centre,
                                   float radius) const {
    constexpr float MARGIN = 2.0f; // degrees, for rounding and the outline's few pixels
    const float reach = radius + apart;
    for (const glm::vec3& eye : from) {
        const glm::vec3 v = centre - eye;
        const float distance = glm::length(v);
        if (distance <= reach * 1.05f) {
            return true; // the camera may pass through it
        }
        if (distance - reach > farClip) {
            continue;
        }
        const float spread = glm::degrees(std::asin(reach / distance)) + MARGIN;
        // Sideways: the angle off the camera's upright plane (no turn of the camera changes it).
        const float aside = glm::degrees(std::atan2(std::abs(v.x), std::sqrt(v.y * v.y + v.z * v.z)));
        if (aside - spread > halfWidth) {
            continue;
        }
        // Up and down, in that plane: a sphere off to the side spans more of it.
        const float slant = std::max(std::cos(glm::radians(std::max(aside - spread, 0.0f))), 0.2f);
        const float below = glm::degrees(std::atan2(-v.y, v.z));
        const float upDown = spread / slant;
        if (below + upDown >= lowestPitch - halfHeight && below - upDown <= highestPitch + halfHeight) {
            return true;
        }
    }
    return false;
}

bool CameraController::Sight::MightSee(const glm::vec3& centre, float radius) const {
    // The rough samples with their wider margin see a superset of what the fine ones see.
    return everything ||
           (Sees(roughEyes, roughSpacing, centre, radius) && Sees(eyes, spacing, centre, radius));
}
} // namespace game
