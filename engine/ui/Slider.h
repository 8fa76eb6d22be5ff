// A value between a minimum and a maximum, shown by a fill rectangle that spans that share of the slider (and
// an optional handle at its end), set by pressing or dragging on the slider when interactable. Also the plain
// progress bar of the chest room: a non-interactable slider whose value is tweened.
// The fill and handle are RectTransforms below the slider whose anchors it writes; their parent's rectangle
// is the track the value maps onto.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public PointerDownHandler, public DragHandler {
public:
    float Value() const { return value; }
    // Clamped (and rounded with WholeNumbers); raises OnValueChanged when it changed.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool whole);
    // 0..1 along the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    SliderDirection Direction() const { return direction; }
    void SetDirection(SliderDirection value);
    RectTransform* FillRect() const { return fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }

    UiEvent<float>& OnValueChanged() { return onValueChanged; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override {}

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 screen);
    bool CanUse() const;

    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    UiEvent<float> onValueChanged;
};

} // namespace engine
