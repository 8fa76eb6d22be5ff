// The set every shop picture is taken on: one camera, a sun fixed relative to the camera (so every picture is
// lit from the same side, upper left, whatever it shows), bright ambient light, no fog, and a soft round
// shadow that the characters stand on. Frame() turns the camera to the front three-quarter view of the
// subject's kind and backs it off until the subject fills the picture with the margin below.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "tools/icons/IconJob.h"

#include <glm/glm.hpp>
#include <span>

namespace icons {

class IconStage {
public:
    // A long lens keeps the perspective gentle, as in a product shot.
    static constexpr float FIELD_OF_VIEW = 24.0f;
    // Characters: seen from a little above and from their right front, so they look a little towards the
    // picture's right; hats from higher up, to show their crowns.
    static constexpr float CHARACTER_PITCH = 10.0f;
    static constexpr float HAT_PITCH = 20.0f;
    static constexpr float YAW = 28.0f;
    // Share of the picture kept free on each side, outlines included; hats fill a little more of it.
    static constexpr float CHARACTER_MARGIN = 0.06f;
    static constexpr float HAT_MARGIN = 0.05f;
    static constexpr glm::vec4 AMBIENT{0.74f, 0.74f, 0.78f, 1.0f};
    static constexpr glm::vec4 SUN_COLOR{1.0f, 0.97f, 0.92f, 1.0f};
    static constexpr float SUN_INTENSITY = 0.36f;
    static constexpr glm::vec4 SHADOW_COLOR{0.17f, 0.18f, 0.29f, 0.22f};

    // Makes the camera, the sun and the shadow in the active scene.
    void Build();
    // Places the camera for a subject of `kind` made of `points`, with outlines reaching `outlineShare` of
    // the picture beyond them, and the shadow under a character; false when the points cannot be framed.
    bool Frame(std::span<const glm::vec3> points, IconKind kind, float outlineShare);
    void SetBackground(const glm::vec4& color);
    // The camera's rotation for a kind of subject.
    static glm::quat ViewRotation(IconKind kind);

private:
    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::GameObject> sun;
    engine::Handle<engine::GameObject> shadow;
};

} // namespace icons
