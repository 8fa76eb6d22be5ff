/*
 * Keeps a number inside a range and mirrors it in the anchors of a fill and a handle. Value
 * changes pass through SetValueWithoutNotify, which clamps and redraws; SetValue adds the event
 * when the stored number differs. Pointer input is turned into a fraction of the track and takes
 * the same path, but only while CanUse allows it.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamp(float v) const {
    // The range may be given backwards; std::clamp requires its low bound not to exceed its high
    // bound.
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    v = std::clamp(v, low, high);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float newValue) {
    value = Clamp(newValue);
    UpdateVisuals();
}

void Slider::SetValue(float newValue) {
    float before = value;
    SetValueWithoutNotify(newValue);
    // Compared after clamping, so asking for 5 on a 0..1 slider that already stands at 1 raises no
    // event.
    if (value != before) {
        onValueChanged.Invoke(value);
    }
}

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    // Puts the current value through the new limits, which can itself raise the event.
    SetValue(value);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    SetValue(value);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) {
        return 0.0f;
    }
    // Works for a backwards range too: from 10 to 0, a value of 4 gives 0.6.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * normalized);
}

// The parameter hides the field of the same name; the slider's number is not touched.
void Slider::SetDirection(SliderDirection value) {
    direction = value;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect = Handle<RectTransform>(rect);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect = Handle<RectTransform>(rect);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 min(0.0f), max(1.0f);
        // At 0.3 the fill spans 0..0.3 of its parent, or 0.7..1 when reversed.
        if (reversed) {
            min[axis] = 1.0f - n;
        } else {
            max[axis] = n;
        }
        fill->SetAnchors(min, max);
        fill->SetSizeDelta(glm::vec2(0.0f));
        fill->SetAnchoredPosition(glm::vec2(0.0f));
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 min(0.0f), max(1.0f);
        // Both anchors meet at one point along the axis, so the handle keeps its own length there,
        // while the zero size across makes it fill the parent's breadth.
        float at = reversed ? 1.0f - n : n;
        min[axis] = at;
        max[axis] = at;
        handle->SetAnchors(min, max);
        glm::vec2 size = handle->SizeDelta();
        size[1 - axis] = 0.0f;
        handle->SetSizeDelta(size);
        handle->SetAnchoredPosition(glm::vec2(0.0f));
    }
}

// Gates pointer input only; code can still call SetValue on a slider that is not interactable.
bool Slider::CanUse() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Resolve(Owner()).interactable;
}

void Slider::SetFromPointer(glm::vec2 screen) {
    // The track is the fill's parent (or the slider itself).
    RectTransform* track = nullptr;
    if (RectTransform* fill = fillRect.Get()) {
        track = fill->ParentRect();
    }
    if (track == nullptr) {
        track = Owner().GetComponent<RectTransform>();
    }
    glm::vec2 local;
    if (track == nullptr || !track->ScreenToLocal(screen, local)) {
        return;
    }
    Rect rect = track->LocalRect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    // A track without length has no fraction to compute and would divide by zero.
    if (rect.size[axis] <= 0.0f) {
        return;
    }
    float n = std::clamp((local[axis] - rect.min[axis]) / rect.size[axis], 0.0f, 1.0f);
    // Mirrors the flip in UpdateVisuals so the fill's end lands under the pointer: on a track from
    // -100 to 100, a press at 50 gives 0.75, or 0.25 when reversed.
    SetNormalizedValue(reversed ? 1.0f - n : n);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    if (CanUse()) {
        SetFromPointer(event.position);
    }
}

void Slider::OnBeginDrag(const PointerEvent& event) {
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (CanUse()) {
        SetFromPointer(event.position);
    }
}

} // namespace engine
