/*
 * Turns the window size and the canvas settings into one scale factor, and derives the root
 * rectangle, the root matrix and the screen conversions from it. In screen space the canvas origin
 * is the centre of the window. SyncRoot copies that mapping into the Transform, while a
 * world-space canvas takes its matrix from the Transform instead. Setters report each change to
 * the world, and creation and destruction join and leave the UI system's list.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Canvas::Changed(bool order) {
    World& world = Owner().GetWorld();
    // A new sort order changes the order of the canvases, so it is noted as a structure change and
    // not just as a UI change.
    if (order) {
        world.NoteStructureChange();
    } else {
        world.NoteUiChange();
    }
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    renderMode = mode;
    Changed();
    if (auto* rect = Owner().GetComponent<RectTransform>()) {
        rect->SyncTransform();
    }
}

float Canvas::ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchValue) {
    // The logarithms below need positive ratios, so a window or reference without area gets a
    // scale of 1.
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
        return 1.0f;
    }
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms lets opposite ratios cancel. A 2160 x 960 window against 1080 x 1920 has
    // ratios 2 and 0.5, logarithms 1 and -1, so match 0.5 gives 2^0 = 1, where a plain average
    // would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * glm::clamp(matchValue, 0.0f, 1.0f));
}

float Canvas::ScaleFactor() const {
    // A nested canvas asks the next canvas above, and so on up to the root, so its own render
    // mode, scale mode and reference resolution play no part here.
    if (!IsRootCanvas()) {
        const GameObject* parent = Owner().Parent();
        const Canvas* above = parent != nullptr ? parent->GetComponentInParent<Canvas>() : nullptr;
        return above != nullptr ? above->ScaleFactor() : 1.0f;
    }
    if (renderMode == CanvasRenderMode::WorldSpace) {
        return 1.0f;
    }
    glm::vec2 screen(Screen::Width(), Screen::Height());
    if (scaleMode == CanvasScaleMode::Expand && referenceResolution.x > 0.0f &&
        referenceResolution.y > 0.0f) {
        // The smaller ratio keeps the whole reference area inside the window. At 1536 x 2048
        // against 1080 x 1920 the ratios are about 1.42 and 1.07; the second wins and the canvas
        // becomes 1440 x 1920 units.
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    }
    return ComputeScaleFactor(screen, referenceResolution, match);
}

glm::vec2 Canvas::CanvasSize() const {
    if (IsRootCanvas()) {
        return RootRect().size;
    }
    const auto* rect = Owner().GetComponent<RectTransform>();
    return rect != nullptr ? rect->Size() : glm::vec2(0.0f);
}

bool Canvas::IsRootCanvas() const {
    const GameObject* parent = Owner().Parent();
    return parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // The walk goes on to the top of the hierarchy, so the last canvas found is the outermost;
    // with none above, the result is this canvas.
    for (GameObject* at = Owner().Parent(); at != nullptr; at = at->Parent()) {
        if (auto* canvas = at->GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    return root;
}

bool Canvas::IsVisible() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    for (const GameObject* at = Owner().Parent(); at != nullptr; at = at->Parent()) {
        if (const auto* canvas = at->GetComponent<Canvas>(); canvas != nullptr && !canvas->Enabled()) {
            return false;
        }
    }
    return true;
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
    float scale = ScaleFactor();
    glm::vec2 center(Screen::Width() * 0.5f, Screen::Height() * 0.5f);
    // The inverse of CanvasToScreen. In a 1080 x 1920 window at scale 2, pixel (640, 960) becomes
    // (50, 0).
    return (screen - center) / scale;
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const {
    glm::vec2 center(Screen::Width() * 0.5f, Screen::Height() * 0.5f);
    return canvasPoint * ScaleFactor() + center;
}

Rect Canvas::RootRect() const {
    if (renderMode == CanvasRenderMode::ScreenSpace) {
        glm::vec2 size = glm::vec2(Screen::Width(), Screen::Height()) / ScaleFactor();
        return Rect{-size * 0.5f, size};
    }
    const auto* rect = Owner().GetComponent<RectTransform>();
    glm::vec2 size = rect != nullptr ? rect->SizeDelta() : glm::vec2(0.0f);
    glm::vec2 pivot = rect != nullptr ? rect->Pivot() : glm::vec2(0.5f);
    // Places the pivot at the origin: a size of (200, 100) with pivot (0.5, 0) starts at (-100,
    // 0).
    return Rect{-pivot * size, size};
}

glm::mat4 Canvas::RootMatrix() const {
    if (renderMode == CanvasRenderMode::ScreenSpace) {
        float scale = ScaleFactor();
        glm::mat4 m =
            glm::translate(glm::mat4(1.0f), glm::vec3(Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0.0f));
        // glm multiplies on the right, so a point is scaled first and then moved to the window's
        // centre, as in CanvasToScreen. Depth stays unscaled.
        return glm::scale(m, glm::vec3(scale, scale, 1.0f));
    }
    return Owner().GetTransform().LocalToWorld();
}

void Canvas::SyncRoot() {
    Transform& transform = Owner().GetTransform();
    if (renderMode == CanvasRenderMode::ScreenSpace) {
        // The Transform mirrors the pixel mapping, so Transform::Position() of any element reads in pixels.
        float scale = ScaleFactor();
        glm::vec3 center(Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0.0f);
        // Each part is compared before it is written, so a canvas already in step with the window
        // leaves its Transform untouched.
        if (transform.Position() != center) {
            transform.SetPosition(center);
        }
        if (transform.LocalScale() != glm::vec3(scale, scale, 1.0f)) {
            transform.SetLocalScale(glm::vec3(scale, scale, 1.0f));
        }
        if (transform.LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
            transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        return;
    }
    if (faceCamera) {
        FaceTowardsCamera();
    }
}

Camera* Canvas::WorldCamera() const {
    if (Camera* camera = worldCamera.Get()) {
        return camera;
    }
    // Looked up on each call and not stored, so a canvas without its own camera follows a change
    // of main camera.
    return Camera::Main();
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera = Handle<Camera>(camera);
    Changed();
}

void Canvas::FaceTowardsCamera() {
    const Camera* camera = WorldCamera();
    if (camera == nullptr) {
        return;
    }
    // Parallel to the view plane (not turned towards the eye), so every label reads straight across the
    // frame.
    glm::quat rotation = camera->Owner().GetTransform().Rotation();
    Transform& transform = Owner().GetTransform();
    if (transform.Rotation() != rotation) {
        transform.SetRotation(rotation);
    }
}

void Canvas::OnCreate() {
    // The RectTransform is added first, so the object has one by the time the canvas is announced.
    if (Owner().GetComponent<RectTransform>() == nullptr) {
        Owner().AddComponent<RectTransform>();
    }
    RectTransform::Announce(*this, true);
    creationIndex = UiSystem::Current().Register(*this);
    Owner().GetWorld().Service<EventSystem>(); // touches are routed from the first canvas on
}

void Canvas::OnDestroy() {
    RectTransform::Announce(*this, false);
    // The UI system is looked up, not requested as a service, and may be absent; then there is no
    // list to leave.
    if (auto* system = Owner().GetWorld().FindService<UiSystem>()) {
        system->Unregister(*this);
    }
}

} // namespace engine
