#include "samples/SampleGalleryDirector.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Label.h"

#include <cmath>

namespace samples {

void SampleGalleryDirector::SetFraming(engine::Camera& view, const glm::vec3& middle, const glm::vec2& extent,
                                       float pitchDegrees) {
    camera = view;
    center = middle;
    size = extent;
    pitch = pitchDegrees;
    fittedAspect = 0.0f;
    FitCamera();
}

void SampleGalleryDirector::Show(int index) {
    showing = ((index % 4) + 4) % 4;
    elapsed = 0.0f;
    const std::string clip = CLIPS[static_cast<size_t>(showing)];
    for (const auto& handle : characters) {
        engine::Animator* animator = handle.Get();
        if (animator == nullptr) {
            continue;
        }
        animator->SetBool("Running", clip == "Running");
        if (clip != "Running") {
            // "Idle" brings a fallen character back up; "Fall" and "Cheer" are entered from any state.
            animator->SetTrigger(clip);
        }
    }
    UpdateTitle();
}

void SampleGalleryDirector::OnStart() {
    Show(showing);
}

void SampleGalleryDirector::OnUpdate() {
    float dt = engine::Time::DeltaTime();
    elapsed += dt;
    swayTime += dt;
    if (autoPlay && elapsed >= SECONDS[static_cast<size_t>(showing)]) {
        Show(showing + 1);
    }
    // Each hat turns gently to and fro about its front, a little out of step with its neighbour.
    for (size_t i = 0; i < stands.size(); ++i) {
        if (engine::GameObject* stand = stands[i].Get()) {
            float yaw = 180.0f + SWAY_DEGREES * std::sin(swayTime * 0.9f + static_cast<float>(i) * 0.7f);
            stand->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
        }
    }
}

void SampleGalleryDirector::OnLateUpdate() {
    FitCamera();
}

void SampleGalleryDirector::UpdateTitle() {
    engine::Label* label = title.Get();
    if (label == nullptr) {
        return;
    }
    std::string text;
    for (size_t i = 0; i < CLIPS.size(); ++i) {
        bool current = static_cast<int>(i) == showing;
        text += (i == 0 ? "" : "   ") + std::string(current ? "<color=#ffd23f>" : "<color=#ffffff8c>") +
                CLIPS[i] + "</color>";
    }
    label->SetText(text);
}

// The camera looks down `pitch` degrees at the layout's centre from the distance at which the layout's
// rectangle (upright to the view) just fits the frame, with a small margin, whatever the window's shape.
void SampleGalleryDirector::FitCamera() {
    engine::Camera* view = camera.Get();
    float aspect = engine::Screen::Aspect();
    if (view == nullptr || aspect <= 0.0f || aspect == fittedAspect) {
        return;
    }
    fittedAspect = aspect;
    constexpr float MARGIN = 1.03f;
    float halfTan = std::tan(glm::radians(view->FieldOfView()) * 0.5f);
    float distance = MARGIN * std::max(size.y * 0.5f / halfTan, size.x * 0.5f / (halfTan * aspect));
    float p = glm::radians(pitch);
    glm::vec3 forward(0.0f, -std::sin(p), std::cos(p));
    view->Owner().GetTransform().SetPosition(center - forward * distance);
    view->Owner().GetTransform().SetEulerAngles(glm::vec3(pitch, 0.0f, 0.0f));
    view->SetFarClip(distance + 40.0f);
}

} // namespace samples
