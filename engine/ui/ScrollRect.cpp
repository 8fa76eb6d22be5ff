/*
 * Moves a content rectangle by changing its anchored position, from drag events and from a
 * per-frame step. Bounds puts content and viewport into one space, and Overshoot turns the two
 * boxes into the correction that brings the content back to its limits; dragging, springing and
 * clamping all build on it. While a drag lasts, OnDrag places the content and OnLateUpdate only
 * measures its speed. After OnEndDrag that measured velocity feeds the glide or the spring.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A critically damped spring towards `target` (the elastic return to the edge).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps the division below finite when the elasticity is set to zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // A cheap approximation of exp(-x): at x = 0.5 it gives about 0.606.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step has reached or passed the target, from either side.
    if ((target - current > 0.0f) == (output > target)) {
        output = target; // never overshoot the edge
        speed = 0.0f;
    }
    return output;
}

// How far an over-pull of `stretch` shows: less and less the further it goes.
float RubberDelta(float stretch, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // The result approaches viewSize but never reaches it: in a view of 200, a pull of 100 shows
    // as about 43 and a pull of 1000 as about 147.
    return (1.0f - 1.0f / (std::abs(stretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (stretch < 0.0f ? -1.0f : 1.0f);
}

} // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* rect = viewport.Get()) {
        return rect;
    }
    return Owner().GetComponent<RectTransform>();
}

void ScrollRect::SetAxes(bool horizontalScroll, bool verticalScroll) {
    horizontal = horizontalScroll;
    vertical = verticalScroll;
}

// Without a viewport or content all four corners are zero, so Overshoot reports no correction and
// nothing counts as hidden.
void ScrollRect::Bounds(glm::vec2& contentMin, glm::vec2& contentMax, glm::vec2& viewMin,
                        glm::vec2& viewMax) const {
    RectTransform* view = Viewport();
    RectTransform* moving = content.Get();
    if (view == nullptr || moving == nullptr) {
        contentMin = contentMax = viewMin = viewMax = glm::vec2(0.0f);
        return;
    }
    Rect viewRect = view->LocalRect();
    viewMin = viewRect.min;
    viewMax = viewRect.Max();
    // Going through world space lets the content be scaled or rotated against the viewport; the
    // four transformed corners are then wrapped in an axis-aligned box.
    glm::mat4 toView = glm::inverse(view->LocalToWorld()) * moving->LocalToWorld();
    Rect rect = moving->LocalRect();
    contentMin = glm::vec2(1.0e9f);
    contentMax = glm::vec2(-1.0e9f);
    const glm::vec2 corners[4] = {
        rect.min, {rect.Max().x, rect.min.y}, rect.Max(), {rect.min.x, rect.Max().y}};
    for (const auto& corner : corners) {
        glm::vec2 p = glm::vec2(toView * glm::vec4(corner, 0.0f, 1.0f));
        contentMin = glm::min(contentMin, p);
        contentMax = glm::max(contentMax, p);
    }
}

// Tests the content as if it had already moved by extraMove, so callers can check a position
// before writing it. With a view of 0..100 and content at -150..50 on the vertical axis, the top
// edge is 50 short and the offset is +50. A switched-off axis yields 0.
glm::vec2 ScrollRect::Overshoot(glm::vec2 extraMove) const {
    glm::vec2 cMin, cMax, vMin, vMax;
    Bounds(cMin, cMax, vMin, vMax);
    cMin += extraMove;
    cMax += extraMove;
    glm::vec2 offset(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
            continue;
        }
        if (cMax[axis] - cMin[axis] <= vMax[axis] - vMin[axis]) {
            // Content smaller than the view: it rests at the top (vertical) or the left (horizontal).
            offset[axis] = axis == 1 ? vMax[axis] - cMax[axis] : vMin[axis] - cMin[axis];
        } else if (cMin[axis] > vMin[axis]) {
            offset[axis] = vMin[axis] - cMin[axis];
        } else if (cMax[axis] < vMax[axis]) {
            offset[axis] = vMax[axis] - cMax[axis];
        }
    }
    return offset;
}

bool ScrollRect::ViewportLocal(glm::vec2 screen, glm::vec2& local) const {
    RectTransform* view = Viewport();
    return view != nullptr && view->ScreenToLocal(screen, local);
}

void ScrollRect::MoveContentBy(glm::vec2 delta) {
    if (RectTransform* moving = content.Get()) {
        moving->SetAnchoredPosition(moving->AnchoredPosition() + delta);
    }
}

// Records where the pointer and the content start, and stops any glide. If the pointer can't be
// mapped into the viewport, the drag does not start here.
void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    RectTransform* moving = content.Get();
    if (moving == nullptr || !ViewportLocal(event.position, dragStartPointer)) {
        return;
    }
    dragging = true;
    velocity = glm::vec2(0.0f);
    springVelocity = glm::vec2(0.0f);
    dragStartContent = moving->AnchoredPosition();
    lastContentPosition = dragStartContent;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    RectTransform* moving = content.Get();
    glm::vec2 local;
    if (!dragging || moving == nullptr || !ViewportLocal(event.position, local)) {
        return;
    }
    // Measured from the start of the drag, not from the last event, so the limits and the rubber
    // effect don't accumulate errors.
    glm::vec2 delta = local - dragStartPointer;
    if (!horizontal) {
        delta.x = 0.0f;
    }
    if (!vertical) {
        delta.y = 0.0f;
    }
    glm::vec2 target = dragStartContent + delta;
    // Bounds sees the content where it is now, so Overshoot gets the difference to the target, not
    // the target itself.
    glm::vec2 offset = Overshoot(target - moving->AnchoredPosition());
    target += offset;
    if (movement == ScrollMovement::Elastic) {
        glm::vec2 cMin, cMax, vMin, vMax;
        Bounds(cMin, cMax, vMin, vMax);
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                // Adding the offset put the target exactly on the edge; this gives back a damped
                // part of the pull, as the offset points opposite to it.
                target[axis] -= RubberDelta(offset[axis], vMax[axis] - vMin[axis]);
            }
        }
    }
    moving->SetAnchoredPosition(target);
}

// The velocity is kept, so the glide starts at the speed last measured in OnLateUpdate.
void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging = false;
}

void ScrollRect::OnLateUpdate() {
    RectTransform* moving = content.Get();
    float dt = Time::UnscaledDeltaTime();
    // A zero time step would also divide by zero in the speed measurement below.
    if (moving == nullptr || dt <= 0.0f) {
        return;
    }
    glm::vec2 position = moving->AnchoredPosition();
    if (!dragging) {
        glm::vec2 offset = Overshoot();
        for (int axis = 0; axis < 2; ++axis) {
            if (movement == ScrollMovement::Elastic && offset[axis] != 0.0f) {
                // The spring starts from the glide's velocity, so content that flies past an edge
                // slows down smoothly before it returns.
                float speed = velocity[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                // Speeds under one unit per second are cut to zero, as DemandFrames asks for
                // frames while any velocity is left.
                velocity[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // The power makes the slowing independent of the frame rate: at a rate of 0.135, a
                // speed of 1000 falls to 135 after one second, however many frames that took.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[axis]) < 1.0f) {
                    velocity[axis] = 0.0f;
                }
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0.0f;
            }
        }
        if (!horizontal) {
            velocity.x = 0.0f;
        }
        if (!vertical) {
            velocity.y = 0.0f;
        }
        if (position != moving->AnchoredPosition()) {
            if (movement == ScrollMovement::Clamped) {
                position += Overshoot(position - moving->AnchoredPosition());
            }
            moving->SetAnchoredPosition(position);
        }
    } else if (inertia) {
        // Blending over several frames evens out jerky input, with a weight of about 0.17 at 60
        // frames per second and 1 from 0.1 s upwards. A finger held still measures 0, so the
        // velocity fades before release.
        glm::vec2 measured = (position - lastContentPosition) / dt;
        velocity = glm::mix(velocity, measured, std::min(1.0f, dt * 10.0f));
    }
    // Read back after the write above, so the next measurement starts from the position really
    // set.
    lastContentPosition = moving->AnchoredPosition();
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    glm::vec2 cMin, cMax, vMin, vMax;
    Bounds(cMin, cMax, vMin, vMax);
    // An axis with nothing hidden reports its resting place: left (0) or top (1).
    glm::vec2 out(0.0f, 1.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = (cMax[axis] - cMin[axis]) - (vMax[axis] - vMin[axis]);
        if (hidden > 0.0f) {
            out[axis] = std::clamp((vMin[axis] - cMin[axis]) / hidden, 0.0f, 1.0f);
        }
    }
    return out;
}

// The inverse of NormalizedPosition; it ignores the axis switches and ends any glide. With a view
// of 0..100, content at -100..100 and a value of 0.25, the content's lower edge must go to -25, a
// move of +75.
void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    glm::vec2 cMin, cMax, vMin, vMax;
    Bounds(cMin, cMax, vMin, vMax);
    glm::vec2 move(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = (cMax[axis] - cMin[axis]) - (vMax[axis] - vMin[axis]);
        if (hidden > 0.0f) {
            move[axis] = (vMin[axis] - std::clamp(value[axis], 0.0f, 1.0f) * hidden) - cMin[axis];
        }
    }
    MoveContentBy(move);
    velocity = glm::vec2(0.0f);
}

} // namespace engine
