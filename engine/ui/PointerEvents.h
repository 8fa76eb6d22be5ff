// What the event system tells components about the pointer. A component takes part by also deriving from one
// of the handler interfaces below; the event system finds the handlers on the object under the pointer (or
// the nearest ancestor that has one) and calls every enabled one on that object in component order, so a
// button's click logic and a press-and-release scale effect on the same object both answer, in the order they
// were added.
//
// Positions are screen pixels, origin bottom-left (Input's space).
#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct PointerEvent {
    glm::vec2 position{0.0f};      // where the pointer is now
    glm::vec2 pressPosition{0.0f}; // where the press began
    glm::vec2 delta{0.0f};         // moved since the previous event of this press
    GameObject* target = nullptr;  // the object the event is sent to
    GameObject* hit = nullptr;     // what is under the pointer now (may be null, or a child of the target)
    glm::vec3 worldPoint{0.0f};    // for touches on 3D colliders: where the ray met it
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

// Sent to the object that took the press, when the pointer is released (wherever it is then) or when a drag
// takes over the press.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

// A press and a release on the same object, with no drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// A press that moved further than the drag threshold: the drag goes to the nearest object that handles drags
// (a scroll view), and a press held by a child (a cell's button) is released without a click.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

// The object that has the focus (an input field being edited). A press elsewhere moves or clears it.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

} // namespace engine
