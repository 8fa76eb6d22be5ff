// A drawing layer of UI: the root of a tree of RectTransforms, drawn over the 3D scene (screen space) or
// standing in it (world space, e.g. a contestant's name facing the camera). Screen-space canvases are laid
// out against a reference resolution (1080 x 1920 by default) scaled to the window: the scale blends, in log
// space, between fitting the width (match 0) and fitting the height (match 1), so a 9:19.5 phone gets a
// taller canvas and a 3:4 tablet a wider one, with every size in reference units. Expand instead scales so
// that the whole reference area fits the window (the canvas grows in the window's longer direction): nothing
// laid out for 1080 x 1920 overlaps on any shape.
//
// Disabling the component hides the whole canvas and stops it taking touches (its components keep running).
// Canvases draw in ascending sort order; equal orders draw in creation order. A Canvas below another one (a
// nested canvas) shares its root's scale; disabling it hides its subtree. Owned by its game object; the
// UiSystem keeps a weak list of every canvas.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace engine {

class Camera;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
enum class CanvasScaleMode { MatchWidthOrHeight, Expand };

class Canvas final : public Component {
public:
    static constexpr glm::vec2 REFERENCE_RESOLUTION{1080.0f, 1920.0f};

    CanvasRenderMode GetRenderMode() const { return renderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    int SortOrder() const { return sortOrder; }
    void SetSortOrder(int value) {
        sortOrder = value;
        Changed(true);
    }
    glm::vec2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(glm::vec2 value) {
        referenceResolution = value;
        Changed();
    }
    // 0 fits the reference width to the window, 1 the height; values between blend.
    float MatchWidthOrHeight() const { return match; }
    void SetMatchWidthOrHeight(float value) {
        match = glm::clamp(value, 0.0f, 1.0f);
        Changed();
    }
    CanvasScaleMode ScaleMode() const { return scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) {
        scaleMode = mode;
        Changed();
    }

    // World space: the camera that sees it (for facing and touches); null means the main camera.
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    // World space: turn to face the camera every frame (a name label above a contestant).
    bool FaceCamera() const { return faceCamera; }
    void SetFaceCamera(bool value) {
        faceCamera = value;
        Changed();
    }

    // Screen pixels per canvas unit (1 for world-space canvases).
    float ScaleFactor() const;
    static float ComputeScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);
    // The root rectangle's size in canvas units.
    glm::vec2 CanvasSize() const;

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // Enabled, active, and no enclosing canvas disabled.
    bool IsVisible() const;
    // Order among canvases of equal sort order (creation order).
    unsigned long long CreationIndex() const { return creationIndex; }

    // Screen pixels (origin bottom-left) to the root rectangle's space, for screen-space canvases.
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;

    void OnCreate() override;
    void OnDestroy() override;

    // For RectTransform: the root's rectangle and its matrix to the world; and keeping the Transform in step.
    Rect RootRect() const;
    glm::mat4 RootMatrix() const;
    void SyncRoot();

private:
    void FaceTowardsCamera();
    // Tells the UI system its layout (and, for `order`, its canvas list) is out of date.
    void Changed(bool order = false);

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    int sortOrder = 0;
    glm::vec2 referenceResolution = REFERENCE_RESOLUTION;
    float match = 0.0f;
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    bool faceCamera = false;
    Handle<Camera> worldCamera;
    unsigned long long creationIndex = 0;
};

} // namespace engine
