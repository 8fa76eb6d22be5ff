// A pressable control: while interactable it tints its target graphic when pressed, and a click (press and
// release on it, see EventSystem) calls its listeners. When not interactable, or inside a canvas group that
// is not, it shows the disabled tint and ignores presses; its graphic still takes the touch so nothing below
// reacts. Other components on the same object (a press-and-release scale effect) get the same pointer-down
// and pointer-up events from the event system, in component order.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

#include <functional>
#include <glm/glm.hpp>

namespace engine {

class Graphic;

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    static constexpr glm::vec4 NORMAL_TINT{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 PRESSED_TINT{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr glm::vec4 DISABLED_TINT{0.78f, 0.78f, 0.78f, 0.5f};

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Interactable, enabled and active, and every canvas group above allows interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }

    // The graphic that shows the tints: the first Graphic on this object unless set.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { target = Handle<Graphic>(graphic); }
    void SetTints(glm::vec4 normal, glm::vec4 pressedTint, glm::vec4 disabled);

    UiEvent<>& OnClick() { return onClick; }
    int AddClickListener(std::function<void()> listener) { return onClick.AddListener(std::move(listener)); }
    // Calls the listeners as a click would (when interactable).
    void Click();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnUpdate() override;
    // A frame only when the tint it keeps up to date is out of date.
    void DemandFrames(FrameDemand& demand) const override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec4 WantedTint() const;
    void ApplyTint();

    UiEvent<> onClick;
    Handle<Graphic> target;
    glm::vec4 normalTint = NORMAL_TINT;
    glm::vec4 pressedTint = PRESSED_TINT;
    glm::vec4 disabledTint = DISABLED_TINT;
    bool interactable = true;
    bool pressed = false;
};

} // namespace engine
