// A scrolling view: its content rectangle moves inside a viewport when dragged, keeps gliding after the
// finger lets go (inertia, slowing by DecelerationRate per second) and springs back when pulled past an edge
// (elastic) or stops at the edges (clamped). Taps still reach the cells: the event system only hands the
// press to the scroll view once the finger has moved past the drag threshold. Put a RectMask on the viewport
// to clip the content. Time is real time (it scrolls in a paused game too).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

enum class ScrollMovement { Elastic, Clamped };

class ScrollRect : public Component, public DragHandler {
public:
    RectTransform* Content() const { return content.Get(); }
    void SetContent(RectTransform* rect) { content = Handle<RectTransform>(rect); }
    // The visible window; this object's rectangle unless set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* rect) { viewport = Handle<RectTransform>(rect); }

    bool Horizontal() const { return horizontal; }
    bool Vertical() const { return vertical; }
    void SetAxes(bool horizontalScroll, bool verticalScroll);
    ScrollMovement Movement() const { return movement; }
    void SetMovement(ScrollMovement value) { movement = value; }
    bool Inertia() const { return inertia; }
    void SetInertia(bool value) { inertia = value; }
    float DecelerationRate() const { return decelerationRate; }
    void SetDecelerationRate(float value) { decelerationRate = value; }
    float Elasticity() const { return elasticity; }
    void SetElasticity(float seconds) { elasticity = seconds; }

    // Canvas units per second of the content.
    glm::vec2 Velocity() const { return velocity; }
    void SetVelocity(glm::vec2 value) { velocity = value; }
    void StopMovement() { velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return dragging; }
    // How far the content is scrolled, 0..1 per axis (vertical: 1 = top).
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 value);

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    // Frames while it is dragged, glides or springs back.
    void DemandFrames(FrameDemand& demand) const override {
        if (dragging || velocity != glm::vec2(0.0f) || Overshoot() != glm::vec2(0.0f)) {
            demand.Now("a scroll view moves");
        }
    }
    void OnLateUpdate() override;

    // The content's box and the viewport's box, both in the viewport's local space.
    void Bounds(glm::vec2& contentMin, glm::vec2& contentMax, glm::vec2& viewMin, glm::vec2& viewMax) const;

private:
    // How far the content must move (per axis) to be back inside the limits.
    glm::vec2 Overshoot(glm::vec2 extraMove = glm::vec2(0.0f)) const;
    bool ViewportLocal(glm::vec2 screen, glm::vec2& local) const;
    void MoveContentBy(glm::vec2 delta);

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movement = ScrollMovement::Elastic;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float elasticity = 0.1f;
    glm::vec2 velocity{0.0f};
    glm::vec2 springVelocity{0.0f};
    bool dragging = false;
    glm::vec2 dragStartPointer{0.0f};
    glm::vec2 dragStartContent{0.0f};
    glm::vec2 lastContentPosition{0.0f};
};

} // namespace engine
