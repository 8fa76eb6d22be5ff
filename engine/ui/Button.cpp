/*
 * Keeps a graphic's tint equal to what the button's own flags and the canvas groups above it call
 * for. Setters and pointer events change the flags and apply the tint at once, and OnUpdate
 * applies it again. DemandFrames compares the graphic's tint with that same wanted value.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::SetInteractable(bool value) {
    interactable = value;
    // A press does not survive being switched off: switched on again under a held finger, the
    // button shows its normal tint.
    if (!interactable) {
        pressed = false;
    }
    ApplyTint();
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Resolve(Owner()).interactable;
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* graphic = target.Get()) {
        return graphic;
    }
    return Owner().GetComponent<Graphic>();
}

void Button::SetTints(glm::vec4 normal, glm::vec4 pressedValue, glm::vec4 disabled) {
    normalTint = normal;
    pressedTint = pressedValue;
    disabledTint = disabled;
    ApplyTint();
}

void Button::Click() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

void Button::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) {
        pressed = true;
        ApplyTint();
    }
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEvent&) {
    // A listener may delete this button, so the handle is tested before a member is used again.
    Handle<Button> self(this);
    Click();
    if (self) {
        ApplyTint();
    }
}

void Button::OnUpdate() {
    ApplyTint();
} // canvas groups above may have changed

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    pressed = false;
    if (Graphic* graphic = TargetGraphic()) {
        graphic->SetTint(normalTint);
    }
}

glm::vec4 Button::WantedTint() const {
    // A group can turn interaction off while pressed is still true, so the disabled tint is chosen
    // first.
    bool usable = interactable && CanvasGroup::Resolve(Owner()).interactable;
    return !usable ? disabledTint : pressed ? pressedTint : normalTint;
}

void Button::ApplyTint() {
    if (Graphic* graphic = TargetGraphic()) {
        graphic->SetTint(WantedTint());
    }
}

void Button::DemandFrames(FrameDemand& demand) const {
    if (const Graphic* graphic = TargetGraphic(); graphic != nullptr && graphic->Tint() != WantedTint()) {
        demand.Now("a button's tint");
    }
}

} // namespace engine
