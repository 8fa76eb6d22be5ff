// Routes the one pointer (mouse or first finger) to the UI and the 3D scene. Each frame, before the OnUpdate
// hooks, it reads Input's press, moves and release and:
//   * finds what is under the pointer: the top-most graphic that takes touches on a visible screen-space
//   canvas
//     (highest sort order first, children over parents, later siblings over earlier ones), honouring inactive
//     objects, disabled canvases, canvas groups that do not block touches and the clip rectangles of masks;
//     then world-space canvases and 3D colliders, nearest first, along the main camera's ray;
//   * sends pointer-down to the nearest object at or above the hit that handles presses, pointer-up to the
//   same
//     object at release, and a click only when the release is over that object again and no drag took over;
//   * starts a drag on the nearest drag handler once the pointer moved past the drag threshold, releasing the
//     press without a click (a scroll view scrolls, the cell under the finger does not click);
//   * moves the focus (SelectHandler) to the pressed object or clears it.
// Non-interactable buttons still take the touch (they are on top) but do not react; see Button.
// Tests and whole-game runs can feed it directly (PointerDown/Move/Up, Tap) instead of through Input.
// Owned by the World (World::Service<EventSystem>()); it holds handles only.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/WorldService.h"
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace engine {

class Canvas;
class Collider;
class GameObject;
class Graphic;

class EventSystem final : public WorldService {
public:
    static EventSystem& Current();

    struct Hit {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;   // a UI hit
        Collider* collider = nullptr; // a 3D hit
        glm::vec3 worldPoint{0.0f};
    };

    // What a touch at this screen point would land on.
    std::optional<Hit> Raycast(glm::vec2 screen) const;
    // The top-most UI graphic under the point (null when the UI would let the touch through).
    Graphic* RaycastUi(glm::vec2 screen) const;
    // The top-most touch target within one canvas, or null.
    static Graphic* RaycastCanvas(Canvas& canvas, glm::vec2 screen);
    bool IsPointerOverUi(glm::vec2 screen) const { return RaycastUi(screen) != nullptr; }

    void PointerDown(glm::vec2 screen);
    void PointerMove(glm::vec2 screen);
    void PointerUp(glm::vec2 screen);
    // A press and release at one point.
    void Tap(glm::vec2 screen);
    // A tap at the centre of a UI element (its rectangle on the screen), for whole-game tests.
    bool TapObject(GameObject& object);
    // The same for the active object at a path ("HomeCanvas/Play"); false when there is none.
    bool TapPath(std::string_view path);

    bool IsPressed() const { return pressed; }
    bool IsDragging() const { return dragging; }
    GameObject* PressTarget() const { return pressTarget.Get(); }
    GameObject* Selected() const { return selected.Get(); }
    void SetSelected(GameObject* object);

    // How far (pixels) a press must move before it becomes a drag: 2 % of the frame's shorter side.
    static float DragThreshold();

    // Whether it reads Input each frame (on by default).
    bool ReadsInput() const { return readsInput; }
    void SetReadsInput(bool value) { readsInput = value; }

    void Tick(FramePhase phase) override;

private:
    PointerEvent MakeEvent(glm::vec2 screen, GameObject* target, const std::optional<Hit>& hit) const;

    Handle<GameObject> pressTarget;
    Handle<GameObject> dragTarget;
    Handle<GameObject> selected;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    glm::vec3 pressWorldPoint{0.0f};
    bool pressed = false;
    bool dragging = false;
    bool clickEligible = false;
    bool readsInput = true;
    bool pressFromInput = false; // the current press came from Input (not fed directly)
};

} // namespace engine
